// The image path of an area-scan camera pipeline: the region of interest cut
// by the image buffer, the colour phase of the Bayer stage and the dynamic
// bit shift of the output format. Pure computations over a profile of the
// pipeline's limits; the applet writes the results.
#pragma once

#include <cstdint>
#include <optional>

namespace kelo::features {

struct GeometryProfile {
    uint32_t maxLineEnd = 16384;  // X offset + width
    uint32_t maxFrameEnd = 65535; // Y offset + height
    uint32_t minSensorWidth = 32;
    uint32_t maxSensorWidth = 16384;
    uint32_t minWidth = 32;
    uint32_t minHeight = 4;
    uint32_t horizontalStep = 8; // width and X offset are multiples of it (-7080)
    uint32_t verticalStep = 1;   // height and Y offset are multiples of it (-7080)
    // The design's buffer takes only the window, one value at a time (no
    // sensor width, mirror or pixel format).
    bool windowOnly = false;
};

enum VantagePoint : int32_t { kTopLeft = 0, kTopRight = 1 };

// Bits per component and packed flag of a CoaXPress pixel-format code; an
// unknown code leaves both outputs as they were.
void pixelFormatBitDepth(int32_t code, uint32_t& bits, bool& packed);

// A Bayer pixel-format code: its bit width and the pattern code (0 GB, 1 BG,
// 2 RG, 3 GR). Anything else is thrown as -2075.
struct BayerFormat {
    uint32_t bits;
    int32_t patternCode;
};
BayerFormat decodeBayerPixelFormat(int32_t code);

// The seven values of the image buffer, in the order they are written.
struct ImageBufferValues {
    uint32_t sensorWidth; // line length the buffer mirrors around
    uint32_t xMirror;
    uint32_t pixelFormat; // bits per component, not the format code
    uint32_t xLength;
    uint32_t xOffset;
    uint32_t yLength;
    uint32_t yOffset;
};
ImageBufferValues imageBufferValues(uint32_t sensorWidth, int32_t vantagePoint, uint32_t xOffset, uint32_t width,
                                    uint32_t yOffset, uint32_t height, uint32_t bits);

// The phase of the first pixel for pattern code 0-3 in the window; a mirror
// reverses the line, which swaps the horizontal neighbours of the pattern.
// Any other pattern passes unchanged.
int32_t bayerPhase(int32_t pattern, int32_t vantagePoint, uint32_t sensorWidth, uint32_t width, uint32_t xOffset,
                   uint32_t yOffset);

// The shift of the output format's dynamic shifter for a bit alignment (0
// right, 1 left, 2 custom). A shift outside 0 .. maxBits - 1 is -6000, an
// unknown alignment -2031; with negativeLeftAligned a left-aligned shift
// below zero stands.
int32_t dynamicShift(int32_t customShift, int32_t bitAlignment, int32_t bits, int32_t maxBits, int32_t pipelineBits,
                     bool negativeLeftAligned = false);

// Bits per colour component of an output-format code, for the custom shift's
// bound.
std::optional<uint32_t> outputFormatBitsPerComponent(int32_t formatCode);

// Largest X offset for the window: mirrored windows stay inside the sensor.
uint32_t xOffsetLimit(const GeometryProfile& profile, int32_t vantagePoint, uint32_t sensorWidth, uint32_t width);

// a - b, 0 when b is larger: bounds never wrap.
constexpr uint32_t remainingAbove(uint64_t a, uint64_t b) {
    return a > b ? static_cast<uint32_t>(a - b > UINT32_MAX ? UINT32_MAX : a - b) : 0;
}

} // namespace kelo::features
