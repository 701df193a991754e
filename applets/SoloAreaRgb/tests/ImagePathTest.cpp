// The image path as the board's journal sees it: the window on an 8-pixel
// step up to 10912 pixels, its mirror, the five RGB pixel formats and the
// five colour output formats with their trash switches and shift.
#include "SoloAreaRgbFixture.h"

#include <CaseTables.h>

namespace kelo::soloareargb::test {
namespace {

using Set = kelo::features::test::IdValue;
// The writes of the last set.
using Case = kelo::features::test::SetAfterCase<Lines>;

Lines buffer(int sensor, int mirror, int bits, int width, int xOffset, int height, int yOffset) {
    return {
        camera("Buffer_0_SensorWidth=" + std::to_string(sensor)), camera("Buffer_0_XMirror=" + std::to_string(mirror)),
        camera("Buffer_0_PixelFormat=" + std::to_string(bits)),   camera("Buffer_0_XLength=" + std::to_string(width)),
        camera("Buffer_0_XOffset=" + std::to_string(xOffset)),    camera("Buffer_0_YLength=" + std::to_string(height)),
        camera("Buffer_0_YOffset=" + std::to_string(yOffset))};
}

Lines operator+(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// From a fresh start: a 1024 x 1024 window at 0/0 of a 1024 pixel sensor,
// RGB8, seen from the top left.
const Case kGeometry[] = {
    {"width up to the line end", {}, {FG_WIDTH, 10912}, 0, buffer(10912, 0, 8, 10912, 0, 1024, 0)},
    {"width past the line end", {}, {FG_WIDTH, 10913}, -6000, {}},
    // The range comes before the step.
    {"width off the step", {}, {FG_WIDTH, 100}, -7080, {}},
    {"width below the minimum", {}, {FG_WIDTH, 24}, -6000, {}},
    {"x offset up to the line end", {}, {FG_XOFFSET, 9888}, 0, buffer(10912, 0, 8, 1024, 9888, 1024, 0)},
    {"x offset past the line end", {}, {FG_XOFFSET, 9896}, -6000, {}},
    {"x offset off the step", {}, {FG_XOFFSET, 12}, -7080, {}},
    {"height from one line", {}, {FG_HEIGHT, 1}, 0, buffer(1024, 0, 8, 1024, 0, 1, 0)},
    {"sensor width below the minimum", {}, {FG_SENSORWIDTH, 31}, -6000, {}},
    {"sensor width past the maximum", {}, {FG_SENSORWIDTH, 10913}, -6000, {}},
    {"sensor width at the maximum", {}, {FG_SENSORWIDTH, 10912}, 0, buffer(1024, 0, 8, 1024, 0, 1024, 0)},
    {"mirror", {{FG_SENSORWIDTH, 2048}}, {FG_VANTAGEPOINT, 1}, 0, buffer(2048, 1, 8, 1024, 0, 1024, 0)},
    {"mirror of a window past the sensor",
     {{FG_SENSORWIDTH, 2048}, {FG_XOFFSET, 1032}},
     {FG_VANTAGEPOINT, 1},
     -6000,
     {}},
    {"mirrored x offset inside the sensor",
     {{FG_SENSORWIDTH, 2048}, {FG_VANTAGEPOINT, 1}},
     {FG_XOFFSET, 1024},
     0,
     buffer(2048, 1, 8, 1024, 1024, 1024, 0)},
    {"mirrored x offset past the sensor",
     {{FG_SENSORWIDTH, 2048}, {FG_VANTAGEPOINT, 1}},
     {FG_XOFFSET, 1032},
     -6000,
     {}},
    // The window setters keep the mirror in force (the sensor width stays the
    // line the buffer mirrors around).
    {"the mirror is kept by a width",
     {{FG_SENSORWIDTH, 2048}, {FG_VANTAGEPOINT, 1}},
     {FG_WIDTH, 512},
     0,
     buffer(2048, 1, 8, 512, 0, 1024, 0)},
    {"the mirror is kept by a pixel format",
     {{FG_SENSORWIDTH, 2048}, {FG_VANTAGEPOINT, 1}},
     {FG_PIXELFORMAT, 1028},
     0,
     Lines{camera("Buffer_0_PixelFormat=14")} + buffer(2048, 1, 14, 1024, 0, 1024, 0)},
    // A mirrored sensor narrower than the window would mirror outside it.
    {"mirrored sensor narrower than the window",
     {{FG_SENSORWIDTH, 2048}, {FG_VANTAGEPOINT, 1}, {FG_XOFFSET, 1024}},
     {FG_SENSORWIDTH, 2040},
     -6000,
     {}},
    {"unmirrored sensor narrower than the window",
     {{FG_XOFFSET, 1024}},
     {FG_SENSORWIDTH, 1024},
     0,
     buffer(2048, 0, 8, 1024, 1024, 1024, 0)},
    {"RGB10",
     {},
     {FG_PIXELFORMAT, 1026},
     0,
     Lines{camera("Buffer_0_PixelFormat=10")} + buffer(1024, 0, 10, 1024, 0, 1024, 0)},
    {"RGB16",
     {},
     {FG_PIXELFORMAT, 1029},
     0,
     Lines{camera("Buffer_0_PixelFormat=16")} + buffer(1024, 0, 16, 1024, 0, 1024, 0)},
    {"no RGB format below RGB8", {}, {FG_PIXELFORMAT, 1024}, -6000, {}},
    {"a Bayer format is not offered", {}, {FG_PIXELFORMAT, 785}, -6000, {}},
};

using ImagePathTest = SoloAreaRgbTest;

TEST_F(ImagePathTest, GeometryCases) {
    for (const Case& c : kGeometry) {
        start();
        for (const Set& before : c.before) {
            ASSERT_EQ(set(before.id, before.value), 0) << c.what;
        }
        writes();
        const kelo::features::ProcessCache previous = cache();
        EXPECT_EQ(set(c.set.id, c.set.value), c.result) << c.what;
        EXPECT_EQ(writes(), c.writes) << c.what;
        if (c.result != 0) {
            EXPECT_EQ(cache().imagePath().FG_WIDTH, previous.imagePath().FG_WIDTH) << c.what;
            EXPECT_EQ(cache().imagePath().FG_XOFFSET, previous.imagePath().FG_XOFFSET) << c.what;
            EXPECT_EQ(cache().imagePath().FG_SENSORWIDTH, previous.imagePath().FG_SENSORWIDTH) << c.what;
            EXPECT_EQ(cache().imagePath().FG_VANTAGEPOINT, previous.imagePath().FG_VANTAGEPOINT) << c.what;
            EXPECT_EQ(cache().imagePath().FG_PIXELFORMAT, previous.imagePath().FG_PIXELFORMAT) << c.what;
        }
        started.reset();
    }
}

TEST_F(ImagePathTest, DependentBoundsFollowTheWindow) {
    start();
    ASSERT_EQ(set(FG_XOFFSET, 8), 0);
    EXPECT_EQ(node(FG_WIDTH)->v.u32.max, 10904u);
    EXPECT_EQ(node(FG_XOFFSET)->v.u32.max, 10880u);
    ASSERT_EQ(set(FG_XOFFSET, 0), 0);
    ASSERT_EQ(set(FG_SENSORWIDTH, 2048), 0);
    ASSERT_EQ(set(FG_VANTAGEPOINT, 1), 0);
    EXPECT_EQ(node(FG_XOFFSET)->v.u32.max, 1024u);
    ASSERT_EQ(set(FG_HEIGHT, 1000), 0);
    EXPECT_EQ(node(FG_YOFFSET)->v.u32.max, 64535u);
    ASSERT_EQ(set(FG_PIXELFORMAT, 1026), 0);
    EXPECT_EQ(node(FG_SENSORWIDTH)->v.u32.max, 10912u);
    EXPECT_EQ(getInt(FG_PIXELDEPTH, 0), 16);
}

// The design's inputs: COL24, COL30, COL36 and COL42 with a trash switch
// each, COL48 without, at most 16 bits.
Lines output(int selected, int shift) {
    Lines lines;
    for (int i = 0; i < 4; ++i) {
        lines.push_back(camera("OutputFormat_Convert" + std::to_string(i) +
                               "_VirtualTrash_EnableTrash_Value=" + (i == selected ? "0" : "1")));
    }
    lines.push_back(camera("OutputFormat_DynamicShift_Shift_Value=" + std::to_string(shift)));
    lines.push_back(camera("OutputFormat_FG_FORMAT_SelectSource=" + std::to_string(selected)));
    return lines;
}

TEST_F(ImagePathTest, FormatsAlignmentsAndCustomShifts) {
    const struct {
        int32_t alignment;
        int32_t customShift; // set under the format, in the custom mode only
        int32_t format;
        int32_t result;
        int selected;
        int shift;
    } cases[] = {
        {1, 0, 2, 0, 0, 8},   {1, 0, 5, 0, 1, 6},   {1, 0, 7, 0, 2, 4},     {1, 0, 9, 0, 3, 2},
        {1, 0, 6, 0, 4, 0},   {0, 0, 9, 0, 3, 2},   {0, 0, 6, 0, 4, 0},     {2, 7, 2, 0, 0, 15},
        {2, 13, 9, 0, 3, 15}, {2, 15, 6, 0, 4, 15}, {1, 0, 3, -6000, 0, 0},
    };
    for (const auto& c : cases) {
        start();
        ASSERT_EQ(set(FG_BITALIGNMENT, c.alignment), 0);
        if (c.alignment == 2) {
            ASSERT_EQ(set(FG_FORMAT, c.format), 0);
            ASSERT_EQ(set(FG_CUSTOM_BIT_SHIFT_RIGHT, c.customShift), 0);
        }
        writes();
        const std::string what = "alignment " + std::to_string(c.alignment) + " format " + std::to_string(c.format);
        EXPECT_EQ(set(FG_FORMAT, c.format), c.result) << what;
        EXPECT_EQ(writes(), c.result == 0 ? output(c.selected, c.shift) : Lines{}) << what;
        started.reset();
    }
    start();
    ASSERT_EQ(set(FG_FORMAT, 9), 0);
    EXPECT_EQ(node(FG_CUSTOM_BIT_SHIFT_RIGHT)->v.u32.max, 13u);
    EXPECT_EQ(set(FG_CUSTOM_BIT_SHIFT_RIGHT, 14), -6000);
}

// A format no input of the design carries is refused before any trash
// switch is written, so the converters keep the format in force.
TEST_F(ImagePathTest, AFormatTheDesignLacksWritesNothing) {
    startPatched("FG_FORMAT_Input2 text \"FG_COL36\"", "FG_FORMAT_Input2 text \"FG_RGBX48\"");
    EXPECT_EQ(set(FG_FORMAT, 7), -6000);
    EXPECT_EQ(writes(), Lines{});
    EXPECT_EQ(getInt(FG_FORMAT, 0), 2);
    EXPECT_EQ(set(FG_FORMAT, 9), 0);
    EXPECT_EQ(writes(), output(3, 2));
}

TEST_F(ImagePathTest, SensorWidthAsksTheLinkFirst) {
    start();
    kelo::sim::failNthSdkCall(kelo::sim::sdkCallCount() + 1, -77);
    EXPECT_EQ(set(FG_SENSORWIDTH, 2048), -77);
    EXPECT_EQ(getInt(FG_SENSORWIDTH, 0), 1024);
    EXPECT_EQ(writes(), Lines{});
}

} // namespace
} // namespace kelo::soloareargb::test
