// Coefficients from black and gray reference images (real TIFF files made
// by the TIFF tools), each case checked byte by byte against the buffers the
// design received, and the FG_SHADING_* settings that steer them.
#include "ShadingTestSupport.h"

#include "kelo/fg_applet.h"
#include "kelo/testing/TiffTools.h"

#include <cmath>
#include <limits>
#include <map>

namespace kelo::shading::testing {
namespace {

namespace pixio = kelo::sim::pixio;

size_t cellAt(int32_t x, int32_t y) {
    return static_cast<size_t>(y) * static_cast<size_t>(kSmall.bytesPerLine) + static_cast<size_t>(x);
}

// Expected buffers: the reset content with the bytes the case names.
std::vector<uint8_t> buffer(uint8_t fill, const std::map<std::pair<int32_t, int32_t>, uint8_t>& bytes) {
    std::vector<uint8_t> result = filledBuffer(kSmall, fill);
    for (const auto& [xy, value] : bytes)
        result[cellAt(xy.first, xy.second)] = value;
    return result;
}

using AutomaticShading = ShadingTest;

// Gray 3 x 2: 255 100 50 / 0 200 255, with and without a black image.
TEST_F(AutomaticShading, GainBytesForEachCorrectionMode) {
    const std::string gray = makeImage("gray.tif", std::vector<uint8_t>{255, 100, 50, 0, 200, 255}, 3, 2);
    const std::string black = makeImage("black.tif", std::vector<uint8_t>{10, 100, 60}, 3, 1);
    const struct {
        const char* name;
        int32_t mode;
        double normalizationBefore;
        bool withBlack;
        std::vector<uint8_t> gains; // pixels (0,0) (1,0) (2,0) (0,1) (1,1) (2,1)
        double normalizationAfter;
    } cases[] = {
        // The largest difference is full scale: gain 255 / g.
        {"maximum value", kMaxValue, 0.0, false, {64, 163, 255, 255, 82, 64}, 255.0},
        {"maximum range", kMaxRange, 255.0, false, {64, 163, 255, 255, 82, 64}, 255.0},
        // Mean 860 / 6 = 143.33 of 255.
        {"mean value", kMeanValue, 0.0, false, {36, 92, 183, 255, 46, 36}, 860.0 / 6},
        {"custom value", kCustomValue, 100.0, false, {25, 64, 128, 255, 32, 25}, 100.0},
        // A zero target over a zero difference is not a number: gain 255.
        {"custom zero", kCustomValue, 0.0, false, {0, 0, 0, 255, 0, 0}, 0.0},
        // Black first line 10 100 60: the ratio at (1,0) divides by zero and
        // the one at (2,0) is negative; both give the largest gain.
        {"maximum range less black", kMaxRange, 255.0, true, {67, 255, 255, 255, 82, 64}, 255.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingDesign design(kSmall);
        ShadingEngine engine(design, kSmall);
        ASSERT_EQ(engine.setGainCorrectionMode(c.mode), 0);
        if (c.mode == kCustomValue) {
            ASSERT_EQ(engine.setGainNormalizationValue(c.normalizationBefore), 0);
        }
        EXPECT_EQ(engine.gainNormalizationValue(), c.normalizationBefore);
        ASSERT_EQ(engine.setGrayFileName(gray.c_str()), 0);
        ASSERT_EQ(engine.setBlackFileName(c.withBlack ? black.c_str() : ""), 0);
        ASSERT_EQ(engine.setApplySettings(kDma, 1), 0);
        EXPECT_NEAR(engine.gainNormalizationValue(), c.normalizationAfter, 1e-9);
        EXPECT_EQ(design.received[kGainBuffer], buffer(kUnitGain, {{{0, 0}, c.gains[0]},
                                                                   {{1, 0}, c.gains[1]},
                                                                   {{2, 0}, c.gains[2]},
                                                                   {{0, 1}, c.gains[3]},
                                                                   {{1, 1}, c.gains[4]},
                                                                   {{2, 1}, c.gains[5]}}));
        EXPECT_EQ(design.received[kOffsetBuffer],
                  c.withBlack ? buffer(0, {{{0, 0}, 10}, {{1, 0}, 100}, {{2, 0}, 60}}) : filledBuffer(kSmall, 0));
        EXPECT_EQ(design.loadFailure, "");
    }
}

// Offsets are the black image on the 8-bit scale, never above 254; a
// pixel is marked dead (255) only when the dead-pixel enable is on and the
// gray image covers it: black above the threshold or gray more than the
// threshold below full scale, each at its own depth.
TEST_F(AutomaticShading, OffsetsAndDeadPixelsAtEightAndSixteenBits) {
    const uint16_t t16 = 10 * 257; // the threshold 10 at 16 bits
    const std::string black8 = makeImage("black8.tif", std::vector<uint8_t>{11, 10, 0, 0, 255, 254}, 6, 1);
    const std::string gray8 = makeImage("gray8.tif", std::vector<uint8_t>{255, 255, 244, 245, 255, 255}, 6, 1);
    const std::string black16 =
        makeImage("black16.tif", std::vector<uint16_t>{t16 + 1, t16, 0, 0, 65535, 32767, 127, 128}, 8, 1);
    const std::string gray16 =
        makeImage("gray16.tif", std::vector<uint16_t>{65535, 65535, 245 * 257 - 1, 245 * 257}, 4, 1);
    // The 16-bit gray image also as big-endian tiles, as a camera tool may
    // write it.
    const std::string gray16Tiled = recode(gray16, "gray16-be-tiled.tif", {"-B", "-t", "-w", "16", "-l", "16"});
    const struct {
        const char* name;
        std::string black, gray;
        int32_t deadPixelEnable;
        std::vector<uint8_t> offsets; // line 0
    } cases[] = {
        {"8 on 8", black8, gray8, 1, {255, 10, 255, 0, 255, 255}},
        {"8 on 8, replacement off", black8, gray8, 0, {11, 10, 0, 0, 254, 254}},
        {"8 alone", black8, "", 1, {11, 10, 0, 0, 254, 254}},
        {"16 on 16", black16, gray16Tiled, 1, {255, 10, 255, 0, 254, 128, 0, 1}},
        {"16 on 16, replacement off", black16, gray16, 0, {10, 10, 0, 0, 254, 128, 0, 1}},
        {"16 on 8", black16, gray8, 1, {255, 10, 255, 0, 255, 255, 0, 1}},
        {"8 on 16", black8, gray16, 1, {255, 10, 255, 0, 254, 254}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingDesign design(kSmall);
        ShadingEngine engine(design, kSmall);
        ASSERT_EQ(engine.setDeadPixelThreshold(10), 0);
        ASSERT_EQ(engine.setDeadPixelInterpolationEnable(kDma, c.deadPixelEnable), 0);
        ASSERT_EQ(engine.setBlackFileName(c.black.c_str()), 0);
        ASSERT_EQ(engine.setGrayFileName(c.gray.c_str()), 0);
        ASSERT_EQ(engine.setApplySettings(kDma, 1), 0);
        std::map<std::pair<int32_t, int32_t>, uint8_t> bytes;
        for (size_t x = 0; x < c.offsets.size(); ++x)
            bytes[{static_cast<int32_t>(x), 0}] = c.offsets[x];
        EXPECT_EQ(design.received[kOffsetBuffer], buffer(0, bytes));
        if (c.gray.empty()) {
            EXPECT_EQ(design.received[kGainBuffer], filledBuffer(kSmall, kUnitGain));
        }
    }
}

// Only the part of an image that the buffers hold enters them; the
// statistics still cover the whole gray image.
TEST_F(AutomaticShading, ImagesLargerThanTheBuffersAreCut) {
    constexpr int32_t kWidth = 12, kHeight = 8; // the buffers hold 10 x 6
    std::vector<uint8_t> black(kWidth * kHeight, 3), gray(kWidth * kHeight, 131);
    black[11] = 200;                // outside: column 11
    black[7 * kWidth] = 200;        // outside: line 7
    gray[kWidth * kHeight - 1] = 0; // outside, but lowers the mean
    ASSERT_EQ(engine_.setBlackFileName(makeImage("black.tif", black, kWidth, kHeight).c_str()), 0);
    ASSERT_EQ(engine_.setGrayFileName(makeImage("gray.tif", gray, kWidth, kHeight).c_str()), 0);
    ASSERT_EQ(engine_.setGainCorrectionMode(kMeanValue), 0);
    ASSERT_EQ(engine_.setApplySettings(kDma, 1), 0);
    EXPECT_EQ(design_.received[kOffsetBuffer], filledBuffer(kSmall, 3));
    // Differences of 128 / 255 at 93 pixels, -69 / 255 at the two bright
    // black ones and -3 / 255 at the dark gray one: a mean of 11763 / 96 =
    // 122.53 of 255, and gain 122.53 / 128 * 64 + 0.5 = 61.8 inside.
    EXPECT_NEAR(engine_.gainNormalizationValue(), 11763.0 / 96, 1e-9);
    EXPECT_EQ(design_.received[kGainBuffer], filledBuffer(kSmall, 61));
}

// A refused apply changes neither buffer nor the design: the buffers are
// seen through a handle whose access write does not reset them.
TEST_F(AutomaticShading, RefusedApplyChangesNothing) {
    ShadingHandle* handle = engine_.createHandle(0);
    ASSERT_NE(handle, nullptr);
    const std::string gray = makeImage("gray.tif", std::vector<uint8_t>{200, 100}, 2, 1);
    const std::string brightBlack = makeImage("bright.tif", std::vector<uint8_t>{250, 250}, 2, 1);
    const std::string rgb = file("rgb.tif");
    kelo::testing::writeRawSamples(rgb + ".raw", std::vector<uint8_t>(12, 7));
    kelo::testing::runTool(
        {kelo::testing::kRaw2Tiff, "-w", "2", "-l", "2", "-b", "3", "-d", "byte", "-p", "rgb", rgb + ".raw", rgb});
    ASSERT_EQ(engine_.setGrayFileName(gray.c_str()), 0);
    ASSERT_EQ(engine_.setBlackFileName(makeImage("black.tif", std::vector<uint8_t>{4, 5}, 2, 1).c_str()), 0);
    ASSERT_EQ(engine_.setGainCorrectionMode(kMeanValue), 0);
    ASSERT_EQ(engine_.setApplySettings(kDma, 1), 0);
    const std::vector<uint8_t> offsets = design_.received[kOffsetBuffer];
    const std::vector<uint8_t> gains = design_.received[kGainBuffer];
    const double normalization = engine_.gainNormalizationValue();
    ASSERT_EQ(offsets[cellAt(1, 0)], 5);

    const struct {
        const char* name;
        std::string black, gray;
        uint64_t failLoad;
        int32_t result;
    } cases[] = {
        // Black above gray on average: a negative normalization value.
        {"normalization out of range", brightBlack, gray, 0, FG_ERROR_VALUE_RANGE},
        {"black missing", file("missing.tif"), gray, 0, FG_ERROR_FILE_MISSING},
        {"gray missing", brightBlack, file("missing.tif"), 0, FG_ERROR_FILE_MISSING},
        {"black fails to load", brightBlack, gray, 1, FG_ERROR_FILE_MISSING},
        {"gray fails to load after black", brightBlack, gray, 2, FG_ERROR_FILE_MISSING},
        {"three samples per pixel", rgb, gray, 0, FG_ERROR_FILE_MISSING},
        {"not an image", file("rgb.tif.raw"), "", 0, FG_ERROR_FILE_MISSING},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        design_.journal.clear();
        ASSERT_EQ(engine_.setBlackFileName(c.black.c_str()), 0);
        ASSERT_EQ(engine_.setGrayFileName(c.gray.c_str()), 0);
        pixio::reset();
        pixio::failNthLoad(c.failLoad);
        EXPECT_EQ(engine_.setApplySettings(kDma, 1), c.result);
        pixio::reset();
        pixio::failNthLoad(c.failLoad);
        EXPECT_EQ(engine_.setEnable(kDma, 1), c.result);
        EXPECT_EQ(engine_.enable(), 0);
        EXPECT_EQ(design_.journal, std::vector<std::string>{});
        EXPECT_EQ(pixio::outstandingImages(), 0u);
        EXPECT_EQ(engine_.gainNormalizationValue(), normalization);
    }
    pixio::reset();
    ASSERT_EQ(engine_.getAccess(handle), 0);
    ASSERT_EQ(engine_.freeAccess(handle), 0);
    EXPECT_EQ(design_.received[kOffsetBuffer], offsets);
    EXPECT_EQ(design_.received[kGainBuffer], gains);
}

TEST_F(AutomaticShading, EnableSelectsThePathAndAppliesFirst) {
    // No image named: switching on selects the shaded path and touches no
    // coefficient.
    EXPECT_EQ(engine_.setEnable(kDma, 1), 0);
    EXPECT_EQ(engine_.setEnable(kDma, 0), 0);
    EXPECT_EQ(design_.journal, (std::vector<std::string>{"path shaded", "path unshaded"}));
    EXPECT_EQ(engine_.applySettings(kDma), 0);
    EXPECT_EQ(engine_.setApplySettings(kDma, 1), 0);
    EXPECT_EQ(design_.journal.size(), 2u);

    design_.journal.clear();
    ASSERT_EQ(engine_.setGrayFileName(makeImage("gray.tif", std::vector<uint8_t>{255}, 1, 1).c_str()), 0);
    EXPECT_EQ(engine_.setEnable(kDma, 1), 0);
    EXPECT_EQ(engine_.enable(), 1);
    EXPECT_EQ(design_.journal, (std::vector<std::string>{"name 0/0", "name 0/1", "load 0", "name 1/0", "name 1/1",
                                                         "load 1", "path shaded"}));
    // Switching off writes no coefficients.
    design_.journal.clear();
    EXPECT_EQ(engine_.setEnable(kDma, 0), 0);
    EXPECT_EQ(design_.journal, std::vector<std::string>{"path unshaded"});

    // A refused write restores the cached value.
    ASSERT_EQ(engine_.setEnable(kDma, 1), 0);
    design_.failNthCall(1, -4711);
    EXPECT_EQ(engine_.setEnable(kDma, 0), -4711);
    EXPECT_EQ(engine_.enable(), 1);
    ASSERT_EQ(engine_.setEnable(kDma, 0), 0);
    design_.failNthCall(7, -4712); // the path, after the coefficients
    EXPECT_EQ(engine_.setEnable(kDma, 1), -4712);
    EXPECT_EQ(engine_.enable(), 0);
    ASSERT_EQ(engine_.setDeadPixelInterpolationEnable(kDma, 1), 0);
    design_.failNthCall(1, -4713);
    EXPECT_EQ(engine_.setDeadPixelInterpolationEnable(kDma, 0), -4713);
    EXPECT_EQ(engine_.deadPixelInterpolationEnable(), 1);
    EXPECT_EQ(design_.journal.back(), "replacement 0");
}

TEST_F(AutomaticShading, SettersRefuseValuesOutsideTheirRowsAndKeepTheOldOne) {
    ASSERT_EQ(engine_.setBlackFileName("black.tif"), 0);
    ASSERT_EQ(engine_.setGrayFileName("gray.tif"), 0);
    ASSERT_EQ(engine_.setDeadPixelThreshold(17), 0);
    ASSERT_EQ(engine_.setGainCorrectionMode(kCustomValue), 0);
    ASSERT_EQ(engine_.setGainNormalizationValue(99.5), 0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const std::string tooLong(kMaxFileNameLength + 1, 'n');
    const std::string longest(kMaxFileNameLength, 'n');
    for (const int32_t v : {-1, 2, 1 << 30}) {
        EXPECT_EQ(engine_.setEnable(kDma, v), FG_ERROR_VALUE_RANGE);
        EXPECT_EQ(engine_.setDeadPixelInterpolationEnable(kDma, v), FG_ERROR_VALUE_RANGE);
        EXPECT_EQ(engine_.setApplySettings(kDma, v), FG_ERROR_VALUE_RANGE);
    }
    EXPECT_EQ(engine_.setApplySettings(kDma, 0), FG_ERROR_VALUE_RANGE);
    for (const int32_t v : {-1, 4})
        EXPECT_EQ(engine_.setGainCorrectionMode(v), FG_ERROR_VALUE_RANGE);
    for (const double v : {-0.001, 255.001, nan, infinity, -infinity})
        EXPECT_EQ(engine_.setGainNormalizationValue(v), FG_ERROR_VALUE_RANGE);
    for (const uint32_t v : {256u, 0xFFFFFFFFu})
        EXPECT_EQ(engine_.setDeadPixelThreshold(v), FG_ERROR_VALUE_RANGE);
    EXPECT_EQ(engine_.setBlackFileName(nullptr), FG_ERROR_VALUE_RANGE);
    EXPECT_EQ(engine_.setGrayFileName(tooLong.c_str()), FG_ERROR_VALUE_RANGE);
    EXPECT_EQ(design_.journal, std::vector<std::string>{});

    EXPECT_EQ(engine_.enable(), 0);
    EXPECT_EQ(engine_.deadPixelInterpolationEnable(), 0);
    EXPECT_EQ(engine_.applySettingsValue(), 1);
    EXPECT_EQ(engine_.gainCorrectionMode(), kCustomValue);
    EXPECT_EQ(engine_.gainNormalizationValue(), 99.5);
    EXPECT_EQ(engine_.deadPixelThreshold(), 17u);
    EXPECT_EQ(engine_.blackFileName(), "black.tif");
    EXPECT_EQ(engine_.grayFileName(), "gray.tif");
    EXPECT_EQ(engine_.setGrayFileName(longest.c_str()), 0);
    EXPECT_EQ(engine_.grayFileName(), longest);
    EXPECT_EQ(engine_.setDeadPixelThreshold(255), 0);
    EXPECT_EQ(engine_.setGainNormalizationValue(255.0), 0);
    EXPECT_EQ(engine_.setGainNormalizationValue(0.0), 0);
}

// The mode fixes the normalization value, except the custom one, which
// keeps it and is the only one that lets the user write it.
TEST_F(AutomaticShading, GainModeFixesTheNormalizationValue) {
    EXPECT_EQ(engine_.gainCorrectionMode(), kMaxValue);
    EXPECT_EQ(engine_.gainNormalizationValue(), 255.0);
    const struct {
        int32_t mode;
        double value;
        bool writable;
    } steps[] = {
        {kCustomValue, 255.0, true}, {kMaxRange, 255.0, false}, {kMeanValue, 0.0, false},
        {kCustomValue, 0.0, true},   {kMaxValue, 0.0, false},   {kMaxRange, 255.0, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.mode);
        ASSERT_EQ(engine_.setGainCorrectionMode(s.mode), 0);
        EXPECT_EQ(engine_.gainNormalizationValue(), s.value);
        EXPECT_EQ(engine_.gainNormalizationWritable(), s.writable);
    }
    EXPECT_EQ(design_.journal, std::vector<std::string>{});
}

// The value an apply would leave is measured from the images as they are,
// without touching the design or the current value; the current value goes
// with the gains the design holds, so a failed write keeps it.
TEST_F(AutomaticShading, NormalizationValueFollowsTheGainsInTheDesign) {
    const std::string bright = makeImage("bright.tif", std::vector<uint8_t>{200, 100}, 2, 1);
    const std::string dim = makeImage("dim.tif", std::vector<uint8_t>{100, 50}, 2, 1);
    EXPECT_EQ(engine_.gainNormalizationValueAfterApply(), 255.0); // no image named
    ASSERT_EQ(engine_.setGrayFileName(bright.c_str()), 0);
    EXPECT_NEAR(engine_.gainNormalizationValueAfterApply(), 200.0, 1e-9);
    EXPECT_EQ(engine_.gainNormalizationValue(), 255.0);
    ASSERT_EQ(engine_.setApplySettings(kDma, 1), 0);
    EXPECT_NEAR(engine_.gainNormalizationValue(), 200.0, 1e-9);
    const double applied = engine_.gainNormalizationValue();

    ASSERT_EQ(engine_.setGrayFileName(dim.c_str()), 0);
    design_.journal.clear();
    EXPECT_NEAR(engine_.gainNormalizationValueAfterApply(), 100.0, 1e-9);
    EXPECT_EQ(design_.journal, std::vector<std::string>{});
    EXPECT_EQ(pixio::outstandingImages(), 0u);
    design_.failNthCall(6, -4714); // the gains' load
    EXPECT_EQ(engine_.setApplySettings(kDma, 1), -4714);
    EXPECT_EQ(engine_.gainNormalizationValue(), applied);

    // The modes that do not measure, and an apply that would fail, give the
    // current value.
    ASSERT_EQ(engine_.setBlackFileName(file("missing.tif").c_str()), 0);
    EXPECT_EQ(engine_.gainNormalizationValueAfterApply(), applied);
    ASSERT_EQ(engine_.setBlackFileName(""), 0);
    ASSERT_EQ(engine_.setGainCorrectionMode(kCustomValue), 0);
    ASSERT_EQ(engine_.setGainNormalizationValue(17.25), 0);
    EXPECT_EQ(engine_.gainNormalizationValueAfterApply(), 17.25);
    ASSERT_EQ(engine_.setGainCorrectionMode(kMaxRange), 0);
    EXPECT_EQ(engine_.gainNormalizationValueAfterApply(), 255.0);
    ASSERT_EQ(engine_.setGainCorrectionMode(kMeanValue), 0);
    EXPECT_NEAR(engine_.gainNormalizationValueAfterApply(), 75.0, 1e-9);
}

} // namespace
} // namespace kelo::shading::testing
