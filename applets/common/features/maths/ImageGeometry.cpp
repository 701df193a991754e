/*
 * Decodes pixel-format codes into bit widths and Bayer patterns. For a window on the sensor, it
 * derives the image buffer's values, the Bayer phase and the output shifter's shift. The functions
 * share no state: bad input is thrown as an int32_t error code, or the outputs are left unchanged.
 */
#include <features/maths/ImageGeometry.h>

#include <kelo/fg_applet.h>

namespace kelo::features {

void pixelFormatBitDepth(int32_t code, uint32_t& bits, bool& packed) {
    constexpr uint32_t kBitsOfLowNibble[] = {0, 8, 10, 12, 14, 16};
    // The high byte is the family and the low byte indexes 8..16 bits. For Bayer, the low byte's
    // upper nibble is the order and its lower nibble the width; for example, 0x0312 gives 10 bits,
    // unpacked.
    const int32_t family = code >> 8;
    const int32_t low = code & 0xFF;
    if (family == 0x01 && low >= 1 && low <= 5) { // mono 8 .. 16
        bits = kBitsOfLowNibble[low];
        packed = false;
    } else if (family == 0x03 && (low >> 4) >= 1 && (low >> 4) <= 4 && (low & 0xF) >= 1 && (low & 0xF) <= 4) {
        bits = kBitsOfLowNibble[low & 0xF]; // Bayer GR, RG, GB, BG of 8 .. 14
        packed = false;
    } else if ((family == 0x04 || family == 0x05) && low >= 1 && low <= 5) { // RGB, RGBA
        bits = kBitsOfLowNibble[low];
        packed = true;
    }
}

BayerFormat decodeBayerPixelFormat(int32_t code) {
    constexpr uint32_t kBits[] = {0, 8, 10, 12, 14, 16};
    // Index 0 is never used because order 0 is refused. For example, 0x0341 gives order 4, which
    // is pattern 1, and width 1, which is 8 bits.
    constexpr int32_t kPatternOfOrder[] = {-1, 3, 2, 0, 1}; // GR, RG, GB, BG
    const int32_t order = (code >> 4) & 0xF;
    const int32_t width = code & 0xF;
    if (((code >> 8) & 0xFF) != 3 || width < 1 || width > 5 || order < 1 || order > 4) {
        throw int32_t{FG_ERROR_INVALID_FORMAT};
    }
    return {kBits[width], kPatternOfOrder[order]};
}

ImageBufferValues imageBufferValues(uint32_t sensorWidth, int32_t vantagePoint, uint32_t xOffset, uint32_t width,
                                    uint32_t yOffset, uint32_t height, uint32_t bits) {
    const bool mirrored = vantagePoint == kTopRight;
    const uint64_t lineEnd = uint64_t{xOffset} + width;
    // A mirrored window writes the sensor width as the line length and sets the mirror flag.
    // Otherwise the line length is xOffset + width, clamped to UINT32_MAX.
    return {mirrored ? sensorWidth : static_cast<uint32_t>(lineEnd > UINT32_MAX ? UINT32_MAX : lineEnd),
            mirrored ? 1u : 0u,
            bits,
            width,
            xOffset,
            height,
            yOffset};
}

int32_t bayerPhase(int32_t pattern, int32_t vantagePoint, uint32_t sensorWidth, uint32_t width, uint32_t xOffset,
                   uint32_t yOffset) {
    if (pattern < 0 || pattern > 3) {
        return pattern;
    }
    const bool mirrored = vantagePoint == kTopRight;
    // Only the parity matters, so unsigned wrap-around gives the right bit.
    const uint32_t x = (mirrored ? sensorWidth - width - xOffset : xOffset) & 1u;
    const uint32_t y = yOffset & 1u;
    const int32_t p = mirrored ? pattern ^ 1 : pattern;
    // For example, pattern 0, not mirrored, with xOffset 1 and yOffset 1 gives 0 ^ 1 ^ 2 = 3.
    return p ^ static_cast<int32_t>(x) ^ static_cast<int32_t>(2 * y);
}

int32_t dynamicShift(int32_t customShift, int32_t bitAlignment, int32_t bits, int32_t maxBits, int32_t pipelineBits,
                     bool negativeLeftAligned) {
    int64_t shift = 0;
    switch (bitAlignment) {
    case 0:
        // A right-aligned shift drops to the narrower of the format's and the pipeline's width;
        // for example, maxBits 16 and 10 bits give 6.
        shift = int64_t{maxBits} - (bits < pipelineBits ? bits : pipelineBits);
        break;
    case 1:
        shift = int64_t{maxBits} - bits;
        break;
    case 2:
        // A custom alignment adds the caller's shift to the left-aligned one.
        shift = int64_t{customShift} + maxBits - bits;
        break;
    default:
        throw int32_t{FG_ERROR_LIBRARY};
    }
    // The shifter takes 0 .. maxBits - 1 in every mode; a format wider than
    // the pipeline would otherwise be written as a negative shift.
    // A design whose shifter takes signed shifts pads the narrower left-aligned
    // output instead (a stored configuration may hold such a format).
    if (negativeLeftAligned && bitAlignment == 1 && shift < 0 && shift >= INT32_MIN) {
        return static_cast<int32_t>(shift);
    }
    if (shift < 0 || shift >= maxBits) {
        throw int32_t{FG_ERROR_VALUE_RANGE};
    }
    return static_cast<int32_t>(shift);
}

std::optional<uint32_t> outputFormatBitsPerComponent(int32_t formatCode) {
    // Codes outside this list give no width.
    switch (formatCode) {
    case 2:
    case 3:
    case 50:
        return 8;
    case 5:
    case 21:
        return 10;
    case 7:
    case 22:
        return 12;
    case 9:
    case 23:
        return 14;
    case 1:
    case 6:
        return 16;
    case 4:
    case 20:
        return 32;
    case 8:
        return 1;
    default:
        return std::nullopt;
    }
}

uint32_t xOffsetLimit(const GeometryProfile& profile, int32_t vantagePoint, uint32_t sensorWidth, uint32_t width) {
    // For example, mirrored with a 1024-pixel sensor and a width of 1000 allows offsets up to 24;
    // a window that is not mirrored is bounded by maxLineEnd - width.
    return vantagePoint == kTopRight ? remainingAbove(sensorWidth, width) : remainingAbove(profile.maxLineEnd, width);
}

} // namespace kelo::features
