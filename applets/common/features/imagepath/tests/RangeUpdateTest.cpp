// The bounds of dependent parameters in the parameter-info tree after the
// setters they depend on. Values are never clamped into a new range.
#include "ModuleTest.h"

namespace kelo::features::test {
namespace {

using RangeUpdateTest = ModuleTest;

TEST_P(RangeUpdateTest, GeometryBoundsFollowTheWindowOnTheirPortOnly) {
    // On port 0 the bound read next is 16384 minus the 96 just set; on a second camera the last
    // port keeps a different bound, so the setter reaches only its own port.
    ASSERT_EQ(set(300, 96, 0), 0);
    EXPECT_EQ(node(0, 100)->v.u32.max, 16288u);
    if (cameras() > 1) {
        EXPECT_NE(node(last(), 100)->v.u32.max, 16288u);
    }
    ASSERT_EQ(set(400, 35, 0), 0);
    // 65500 plus the 35 just set is 65535.
    EXPECT_EQ(node(0, 200)->v.u32.max, 65500u);

    ASSERT_EQ(set(300, 0, last()), 0);
    ASSERT_EQ(set(200220, 2048, last()), 0);
    EXPECT_EQ(node(last(), 300)->v.u32.max, 15360u);
    ASSERT_EQ(set(300112, 1, last()), 0);
    EXPECT_EQ(node(last(), 300)->v.u32.max, 1024u);
    ASSERT_EQ(set(200, 1000, last()), 0);
    EXPECT_EQ(node(last(), 400)->v.u32.max, 64535u);
}

TEST_P(RangeUpdateTest, ANewBoundBelowTheValueLeavesTheValue) {
    ASSERT_EQ(set(100, 2048, 0), 0);
    ASSERT_EQ(set(300, 8, 0), 0);
    // Here the bound and the value set at 300 add up to 16384: 16376 + 8, then 2048 + 14336.
    EXPECT_EQ(node(0, 100)->v.u32.max, 16376u);
    ASSERT_EQ(set(300, 14336, 0), 0);
    EXPECT_EQ(node(0, 100)->v.u32.max, 2048u);
    // The bound has dropped to exactly the stored 2048, and the stored value is read back
    // unchanged rather than clamped.
    EXPECT_EQ(getInt(100, 0), 2048);
}

TEST_P(RangeUpdateTest, CustomShiftBoundFollowsTheFormat) {
    // Each pixel format maps to its own bound; streaming the format into the assertion names the
    // case that failed.
    for (const auto& [format, maximum] : {std::pair{2, 7u}, {5, 9u}, {7, 11u}, {9, 13u}, {6, 15u}}) {
        ASSERT_EQ(set(700, format, 0), 0) << format;
        EXPECT_EQ(node(0, 200396)->v.u32.max, maximum) << format;
    }
}

TEST_P(RangeUpdateTest, SimulatorBoundsFollowSizesAndMode) {
    ASSERT_EQ(set(200328, 0, 0), 0); // pixel frequency
    ASSERT_EQ(set(30102, 1020, 0), 0);
    // The divisor 1032 is 12 more than the width of 1020 set above.
    EXPECT_DOUBLE_EQ(node(0, 200329)->v.dbl.max, 1.5e9 / 1032);
    EXPECT_DOUBLE_EQ(node(0, 200352)->v.dbl.max, 1.5e9 / (1032.0 * 1024));
    ASSERT_EQ(set(30105, 120, 0), 0);
    EXPECT_EQ(node(0, 30102)->v.u32.max, 28560u);
    ASSERT_EQ(set(200322, 1000, 0), 0);
    EXPECT_EQ(node(0, 200325)->v.u32.max, 64536u);
    EXPECT_EQ(getInt(30105, 0), 120);

    ASSERT_EQ(set(200328, 1, 0), 0); // line rate: no gaps in the line
    EXPECT_EQ(getInt(30105, 0), 0);
    ASSERT_EQ(set(200329, 1250000.0, 0), 0);
    EXPECT_EQ(node(0, 30102)->v.u32.max, 1188u);
    EXPECT_EQ(node(0, 200325)->v.u32.max, 0u);
    EXPECT_EQ(node(0, 30105)->access, PI_ACCESS_RO);
    EXPECT_EQ(node(0, 200329)->access, PI_ACCESS_RW);

    ASSERT_EQ(set(200328, 2, 0), 0); // frame rate: no gaps at all
    EXPECT_EQ(node(0, 30105)->v.u32.max, 0u);
    EXPECT_EQ(node(0, 200325)->v.u32.max, 0u);
    EXPECT_EQ(node(0, 200352)->access, PI_ACCESS_RW);
    EXPECT_EQ(node(0, 200325)->access, PI_ACCESS_RO);
}

TEST_P(RangeUpdateTest, SimulatorWritesAndRates) {
    ASSERT_EQ(set(200328, 0, last()), 0);
    // Drains the writes recorded so far, so the next comparison sees only those caused by the
    // width setter.
    writes();
    ASSERT_EQ(set(30102, 1000, last()), 0);
    EXPECT_EQ(writes(), (std::vector<std::string>{camera(last(), "CameraSimulator_Size_ImageWidth=84"),
                                                  camera(last(), "CameraSimulator_LineGap_Number=84")}));
    // A width of 1000 is read back as 1008, the next multiple of 12.
    EXPECT_EQ(getInt(30102, last()), 1008);
    ASSERT_EQ(set(30106, 1500.0, last()), 0);
    EXPECT_EQ(writes(), (std::vector<std::string>{
                            camera(last(), "CameraSimulator_PixelFrequency_ActivePixel_Number=2000"),
                            camera(last(), "CameraSimulator_PixelFrequency_RepeatPat_Divisor=1"),
                            camera(last(), "CameraSimulator_PixelFrequency_SequenceLength_ImageWidth=2000")}));
    EXPECT_DOUBLE_EQ(getDouble(30106, last()), 1500.0);
    EXPECT_DOUBLE_EQ(getDouble(200329, last()), 1500e6 / 1008);
    ASSERT_EQ(set(30106, 40.0, last()), 0);
    EXPECT_EQ(writes()[1], camera(last(), "CameraSimulator_PixelFrequency_RepeatPat_Divisor=37"));
    EXPECT_EQ(getInt(30101, last()), 53);
    EXPECT_EQ(getInt(30100, last()), 1947);

    // In the rate modes the active and passive counts read 0.
    ASSERT_EQ(set(200328, 2, last()), 0);
    int32_t active = 99;
    // The value is preset to 99 so that reading 0 shows the getter really wrote it.
    ASSERT_EQ(started->get(30101, &active, last(), FG_TYPE_INT32), 0);
    EXPECT_EQ(active, 0);
    EXPECT_DOUBLE_EQ(getDouble(30106, last()), 1500.0);
    // 12 / (1008 × 8e-9) is about 1.49e6.
    EXPECT_DOUBLE_EQ(getDouble(200329, last()), 12 / (1008 * 8e-9));

    // Widths are rounded up to 12 pixels and bounded by the line length.
    ASSERT_EQ(set(200328, 0, last()), 0);
    ASSERT_EQ(set(30105, 0, last()), 0);
    EXPECT_EQ(set(30102, 28680, last()), 0);
    // The width already fills the 28680 allowed, so no room remains for even 12.
    EXPECT_EQ(set(30105, 12, last()), FG_ERROR_VALUE_RANGE);
    ASSERT_EQ(set(200322, 65535, last()), 0);
    EXPECT_EQ(set(200325, 1, last()), 0);
    EXPECT_EQ(set(200325, 2, last()), FG_ERROR_VALUE_RANGE);
}

KELO_ON_EVERY_LAYOUT(RangeUpdateTest);

} // namespace
} // namespace kelo::features::test
