// The coefficients from tables against the per-pixel expressions they
// replace, written out here as the engine computed them pixel by pixel: on
// random sample pairs at 8 and 16 bits, and through whole applies of random
// reference images of every depth pairing in every gain mode.
#include "ShadingTestSupport.h"

#include "CoefficientMath.h"

#include "kelo/fg_applet.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace kelo::shading::testing {
namespace {

// ---- the per-pixel expressions ----------------------------------------------------

struct Reference {
    // A reference image as plain numbers: samples are stored row by row, `width` × `height` of
    // them, and each lies in 0..maxSample().
    int width = 0;
    int height = 0;
    int bits = 8;
    std::vector<uint32_t> samples;

    // The full-scale sample for the depth: 255 at 8 bits and 65535 at 16 bits.
    uint32_t maxSample() const { return (1u << bits) - 1u; }
    // Only the upper bounds are checked, because every caller passes non-negative coordinates.
    bool covers(int64_t x, int64_t y) const { return x < width && y < height; }
    uint32_t sample(int64_t x, int64_t y) const { return samples[static_cast<size_t>(y * width + x)]; }
    // Scales a sample into 0..1. For example, 128 at 8 bits gives 128/255 ≈ 0.502.
    double normalized(int64_t x, int64_t y) const {
        return static_cast<double>(sample(x, y)) / static_cast<double>(maxSample());
    }
};

// Gray minus black where the black image reaches the pixel. Beyond the black image's extent the
// gray value stands alone, so the result lies in -1..1.
double differenceAt(const Reference* black, const Reference& gray, int64_t x, int64_t y) {
    double d = gray.normalized(x, y);
    if (black != nullptr && black->covers(x, y)) {
        d -= black->normalized(x, y);
    }
    return d;
}

// The maximum and the mean are taken over the whole gray image, not only the part the buffers
// hold. Because the maximum starts at 0.0, an image whose differences are all negative gives 0.
// kMaxRange gives 1.0. Any other mode reads normalizationValue on a 0..255 scale, so 187.5 becomes
// about 0.735.
double targetOf(const Reference* black, const Reference& gray, int32_t mode, double normalizationValue) {
    switch (mode) {
    case kMaxValue: {
        double largest = 0.0;
        for (int64_t y = 0; y < gray.height; ++y)
            for (int64_t x = 0; x < gray.width; ++x)
                largest = std::max(largest, differenceAt(black, gray, x, y));
        return largest;
    }
    case kMeanValue: {
        double sum = 0.0;
        for (int64_t y = 0; y < gray.height; ++y)
            for (int64_t x = 0; x < gray.width; ++x)
                sum += differenceAt(black, gray, x, y);
        return sum / (static_cast<double>(gray.width) * static_cast<double>(gray.height));
    }
    case kMaxRange:
        return 1.0;
    default:
        return normalizationValue / 255.0;
    }
}

// An 8-bit sample is used as it is. A 16-bit sample is divided by 256 and rounded half up: 300
// gives 1.67, which truncates to 1, and 65535 gives 256. Both are then capped at 254, so a
// computed offset never reaches 255.
uint8_t offsetAt(uint32_t sample, int bits) {
    const uint32_t value = bits == 8 ? sample : static_cast<uint32_t>(sample / 256.0 + 0.5);
    return static_cast<uint8_t>(std::min<uint32_t>(value, 254));
}

// Compares in integers scaled by 255 instead of dividing. Black is dead above threshold/255 of
// full scale; gray is dead below (255 − threshold)/255. With threshold 40 at 8 bits, a black
// sample of 41 or a gray sample of 214 is dead. Threshold 255 marks nothing, and threshold 0 marks
// any black above 0 or any gray below full scale.
bool deadAt(const Reference& black, const Reference& gray, int64_t x, int64_t y, uint32_t threshold) {
    const uint64_t blackSample = black.sample(x, y);
    const uint64_t graySample = gray.sample(x, y);
    return blackSample * 255u > uint64_t{threshold} * black.maxSample() ||
           graySample * 255u < uint64_t{255u - threshold} * gray.maxSample();
}

// The gain is fixed point with 64 as 1.0, and the +0.5 rounds. For example, target 0.5 over
// difference 0.25 gives 128.5, stored as 128. Values in (-1, 0) truncate to 0. Everything else out
// of range becomes 255, including the infinity from a zero difference and the NaN from 0/0, for
// which both comparisons are false.
uint8_t gainAt(double target, double difference) {
    const double t = target / difference * 64.0 + 0.5;
    return t > -1.0 && t < 256.0 ? static_cast<uint8_t>(t) : uint8_t{255};
}

// Both buffers hold geometry.lines × bytesPerLine bytes, indexed y·bytesPerLine + x.
struct Buffers {
    std::vector<uint8_t> offsets;
    std::vector<uint8_t> gains;
};

// Starts from the reset buffers, with offset 0 and gain kUnitGain. Only pixels inside both a
// reference and the buffer are overwritten: larger references are cropped, and smaller ones leave
// the reset values in place. The dead mark also needs the gray image to reach the pixel.
Buffers coefficientsOf(const Reference* black, const Reference* gray, const Geometry& geometry, bool markDeadPixels,
                       uint32_t threshold, double target) {
    Buffers out{filledBuffer(geometry, 0), filledBuffer(geometry, kUnitGain)};
    const int64_t pitch = geometry.bytesPerLine;
    if (black != nullptr) {
        for (int64_t y = 0; y < std::min<int64_t>(black->height, geometry.lines); ++y)
            for (int64_t x = 0; x < std::min<int64_t>(black->width, pitch); ++x) {
                uint8_t& offset = out.offsets[static_cast<size_t>(y * pitch + x)];
                offset = offsetAt(black->sample(x, y), black->bits);
                if (markDeadPixels && gray != nullptr && gray->covers(x, y) && deadAt(*black, *gray, x, y, threshold)) {
                    offset = kDeadPixelOffset;
                }
            }
    }
    // Gains beyond the black image's extent use the gray value alone, through differenceAt.
    if (gray != nullptr) {
        for (int64_t y = 0; y < std::min<int64_t>(gray->height, geometry.lines); ++y)
            for (int64_t x = 0; x < std::min<int64_t>(gray->width, pitch); ++x)
                out.gains[static_cast<size_t>(y * pitch + x)] = gainAt(target, differenceAt(black, *gray, x, y));
    }
    return out;
}

// Samples spread over the whole range, with runs at both ends and around
// the thresholds that mark dead pixels.
Reference randomReference(std::mt19937& random, int width, int height, int bits) {
    Reference image{width, height, bits, {}};
    const uint32_t top = image.maxSample();
    std::uniform_int_distribution<uint32_t> any(0, top);
    std::uniform_int_distribution<int> kind(0, 9);
    for (int i = 0; i < width * height; ++i) {
        switch (kind(random)) {
        case 0:
            image.samples.push_back(0);
            break;
        case 1:
            image.samples.push_back(top);
            break;
        case 2:
            // The second draw from `kind` supplies the 0..9 step above the threshold level.
            image.samples.push_back(std::min(top, top / 255 * 40 + static_cast<uint32_t>(kind(random))));
            break;
        default:
            image.samples.push_back(any(random));
            break;
        }
    }
    return image;
}

// ---- pairs of samples ----------------------------------------------------------------

TEST(CoefficientTables, EveryTableEntryIsThePerPixelExpression) {
    // A fixed seed makes every failure reproducible.
    std::mt19937 random(20240611);
    for (const auto& [blackBits, grayBits] : {std::pair{8, 8}, {16, 16}, {8, 16}, {16, 8}}) {
        for (const uint32_t threshold : {0u, 40u, 255u}) {
            for (const double target : {0.0, 0.37, 1.0, 200.0 / 255.0}) {
                SCOPED_TRACE(::testing::Message()
                             << blackBits << "/" << grayBits << " threshold " << threshold << " target " << target);
                detail::CoefficientTables tables(blackBits, grayBits, threshold);
                tables.setTarget(target);
                // Only the 8/8 pairing is expected to build pair tables.
                EXPECT_EQ(tables.pairTables(), blackBits == 8 && grayBits == 8);
                std::uniform_int_distribution<uint32_t> blackSample(0, (1u << blackBits) - 1);
                std::uniform_int_distribution<uint32_t> graySample(0, (1u << grayBits) - 1);
                // Pair 0 forces black to 0 and pair 1 forces gray to full scale, so both edges are
                // always exercised.
                for (int pair = 0; pair < 300; ++pair) {
                    // One pixel: the black sample at (0, 0), the gray one
                    // at (0, 0), and the gray one alone at (1, 0).
                    const uint32_t b = pair == 0 ? 0 : blackSample(random);
                    const uint32_t g = pair == 1 ? (1u << grayBits) - 1 : graySample(random);
                    const Reference black{1, 1, blackBits, {b}};
                    // Gray is two pixels wide against black's one, so (1, 0) lies outside black.
                    // differenceAt then uses gray alone there, which is the case grayOnlyGain is
                    // compared against.
                    const Reference gray{2, 1, grayBits, {g, g}};
                    ASSERT_EQ(tables.offset(b), offsetAt(b, blackBits)) << b;
                    ASSERT_EQ(tables.markedOffset(b, g),
                              deadAt(black, gray, 0, 0, threshold) ? kDeadPixelOffset : offsetAt(b, blackBits))
                        << b << " " << g;
                    ASSERT_EQ(tables.gain(b, g), gainAt(target, differenceAt(&black, gray, 0, 0))) << b << " " << g;
                    ASSERT_EQ(tables.grayOnlyGain(g), gainAt(target, differenceAt(&black, gray, 1, 0))) << g;
                }
            }
        }
    }
}

// ---- whole applies -----------------------------------------------------------------

class CoefficientTablesApply : public ShadingTest {
  protected:
    // Narrows the samples to 8 or 16 bits for the file. randomReference keeps every sample within
    // the depth's range.
    std::string written(const std::string& name, const Reference& image) {
        if (image.bits == 8) {
            return makeImage(name, std::vector<uint8_t>(image.samples.begin(), image.samples.end()), image.width,
                             image.height);
        }
        return makeImage(name, std::vector<uint16_t>(image.samples.begin(), image.samples.end()), image.width,
                         image.height);
    }
};

// Images that cover the buffers in part (gray wider and black taller than
// the other, both within and beyond the buffer's lines and columns), every
// gain mode, dead-pixel marking on: the buffers the design receives and the
// normalization value the apply leaves are those of the per-pixel
// expressions, byte for byte and bit for bit.
TEST_F(CoefficientTablesApply, BuffersAreThoseOfThePerPixelExpressions) {
    // The nine lines and 24 columns are small enough that every shape below reaches past the
    // buffer in some direction, except the third, which matches it exactly.
    const Geometry geometry{.lines = 9, .bytesPerLine = 24};
    std::mt19937 random(7);
    // Rows give the depth pair followed by the black and gray extents. The first has black taller
    // and gray wider. The second has black wider and gray taller. The fourth has a small black
    // image.
    const struct {
        int blackBits, grayBits;
        int blackWidth, blackHeight, grayWidth, grayHeight;
    } shapes[] = {
        {8, 8, 17, 11, 26, 7},
        {16, 16, 30, 5, 13, 12},
        {8, 16, 24, 9, 24, 9},
        {16, 8, 5, 3, 31, 10},
    };
    for (const auto& shape : shapes) {
        const Reference black = randomReference(random, shape.blackWidth, shape.blackHeight, shape.blackBits);
        const Reference gray = randomReference(random, shape.grayWidth, shape.grayHeight, shape.grayBits);
        const std::string blackFile = written("black.tif", black);
        const std::string grayFile = written("gray.tif", gray);
        for (const int32_t mode : {kMaxValue, kMeanValue, kMaxRange, kCustomValue}) {
            SCOPED_TRACE(::testing::Message() << shape.blackBits << "/" << shape.grayBits << " mode " << mode);
            // A fresh design and engine for each mode, so no buffer or setting carries over from
            // the previous mode.
            RecordingDesign design(geometry);
            ShadingEngine engine(design, geometry);
            const uint32_t threshold = 40;
            ASSERT_EQ(engine.setBlackFileName(blackFile.c_str()), 0);
            ASSERT_EQ(engine.setGrayFileName(grayFile.c_str()), 0);
            ASSERT_EQ(engine.setGainCorrectionMode(mode), 0);
            // The same 187.5 goes into targetOf, so the expected target is 187.5/255.
            if (mode == kCustomValue) {
                ASSERT_EQ(engine.setGainNormalizationValue(187.5), 0);
            }
            ASSERT_EQ(engine.setDeadPixelThreshold(threshold), 0);
            ASSERT_EQ(engine.setDeadPixelInterpolationEnable(kDma, 1), 0);
            const double target = targetOf(&black, gray, mode, 187.5);
            // In the two data-driven modes, the value is expected before setApplySettings runs,
            // and it must equal target·255 exactly.
            if (mode == kMaxValue || mode == kMeanValue) {
                EXPECT_EQ(engine.gainNormalizationValueAfterApply(), target * 255.0);
            }
            ASSERT_EQ(engine.setApplySettings(kDma, 1), 0);
            // Dead-pixel marking is on here, matching setDeadPixelInterpolationEnable, with the
            // same threshold of 40.
            const Buffers expected = coefficientsOf(&black, &gray, geometry, true, threshold, target);
            EXPECT_EQ(design.received[kOffsetBuffer], expected.offsets);
            EXPECT_EQ(design.received[kGainBuffer], expected.gains);
            if (mode != kMaxRange) {
                EXPECT_EQ(engine.gainNormalizationValue(), target * 255.0);
            }
            EXPECT_EQ(design.loadFailure, "");
        }
    }
}

// One image alone: the other buffer keeps its reset value everywhere.
TEST_F(CoefficientTablesApply, OneImageAloneLeavesTheOtherBufferReset) {
    // The 7×8 images fit the 12 columns but lose three of their eight lines to the 5-line buffer.
    const Geometry geometry{.lines = 5, .bytesPerLine = 12};
    std::mt19937 random(11);
    for (const int bits : {8, 16}) {
        const Reference image = randomReference(random, 7, 8, bits);
        const std::string file = written("image.tif", image);
        for (const bool asBlack : {true, false}) {
            SCOPED_TRACE(::testing::Message() << bits << (asBlack ? " black" : " gray"));
            RecordingDesign design(geometry);
            ShadingEngine engine(design, geometry);
            ASSERT_EQ(asBlack ? engine.setBlackFileName(file.c_str()) : engine.setGrayFileName(file.c_str()), 0);
            ASSERT_EQ(engine.setApplySettings(kDma, 1), 0);
            // With black alone the target is never used, because there is no gray. With gray
            // alone, the expected target is the max-value one even though no mode was set.
            const double target = asBlack ? 0.0 : targetOf(nullptr, image, kMaxValue, 0);
            const Buffers expected =
                coefficientsOf(asBlack ? &image : nullptr, asBlack ? nullptr : &image, geometry, false, 0, target);
            EXPECT_EQ(design.received[kOffsetBuffer], expected.offsets);
            EXPECT_EQ(design.received[kGainBuffer], expected.gains);
        }
    }
}

} // namespace
} // namespace kelo::shading::testing
