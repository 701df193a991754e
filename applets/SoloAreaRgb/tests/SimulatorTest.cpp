// The camera simulator in groups of 8 pixels over a line of up to 131088
// pixels, and the pixel frequencies that give a repeat pattern.
#include "SoloAreaRgbFixture.h"

#include <CaseTables.h>

namespace kelo::soloareargb::test {
namespace {

class SimulatorTest : public SoloAreaRgbTest {
  protected:
    void SetUp() override {
        SoloAreaRgbTest::SetUp();
        start();
        ASSERT_EQ(set(FG_CAMERASIMULATOR_SELECT_MODE, 0), 0);
        writes();
    }
};

TEST_F(SimulatorTest, WidthsRoundToGroupsOfEight) {
    EXPECT_EQ(set(FG_CAMERASIMULATOR_WIDTH, 1001), 0);
    EXPECT_EQ(writes(),
              (Lines{camera("CameraSimulator_Size_ImageWidth=126"), camera("CameraSimulator_LineGap_Number=126")}));
    EXPECT_EQ(getInt(FG_CAMERASIMULATOR_WIDTH, 0), 1008);
    EXPECT_EQ(cache().cameraSimulator().FG_CAMERASIMULATOR_WIDTH, 1001);
    EXPECT_EQ(set(FG_CAMERASIMULATOR_WIDTH, 0), -6000);
    EXPECT_EQ(set(FG_CAMERASIMULATOR_WIDTH, 131089), -6000);
    EXPECT_EQ(set(FG_CAMERASIMULATOR_WIDTH, 131088), 0);
    EXPECT_EQ(node(FG_CAMERASIMULATOR_LINE_GAP)->v.u32.max, 0u);
    ASSERT_EQ(set(FG_CAMERASIMULATOR_WIDTH, 1024), 0);
    // A gap of 1 counts as 8.
    ASSERT_EQ(set(FG_CAMERASIMULATOR_LINE_GAP, 1), 0);
    EXPECT_EQ(getInt(FG_CAMERASIMULATOR_LINE_GAP, 0), 8);
    EXPECT_EQ(set(FG_CAMERASIMULATOR_WIDTH, 131081), -6000);
    EXPECT_EQ(set(FG_CAMERASIMULATOR_WIDTH, 131080), 0);
    // The frame rate in force does not fit a line that long.
    EXPECT_EQ(set(FG_CAMERASIMULATOR_SELECT_MODE, 2), -6000);
    // Outside the pixel-frequency mode no gap is left.
    ASSERT_EQ(set(FG_CAMERASIMULATOR_WIDTH, 1024), 0);
    ASSERT_EQ(set(FG_CAMERASIMULATOR_SELECT_MODE, 2), 0);
    EXPECT_EQ(getInt(FG_CAMERASIMULATOR_LINE_GAP, 0), 0);
    EXPECT_EQ(set(FG_CAMERASIMULATOR_LINE_GAP, 8), -6000);
}

// 8 pixels a clock over 2000 clocks: 100 MHz gives 200 active clocks, one
// in ten. A frequency that gives no active clock, or more than the 2000 a
// sequence holds, has no repeat pattern and is refused.
TEST_F(SimulatorTest, PixelFrequenciesNeedARepeatPattern) {
    const kelo::features::test::PixelFrequencyCase cases[] = {
        {100.0, 0, 200, 10, 100.0}, {0.25, 0, 1, 2000, 0.5},    {1000.0, 0, 2000, 1, 1000.0}, {0.2, -6000, 0, 0, 0.0},
        {1000.5, -6000, 0, 0, 0.0}, {4000.0, -6000, 0, 0, 0.0}, {-0.1, -6000, 0, 0, 0.0},
    };
    for (const auto& c : cases) {
        if (!kelo::features::test::expectPixelFrequency(*started, 0, c)) {
            continue;
        }
        EXPECT_EQ(getInt(FG_CAMERASIMULATOR_ACTIVE, 0), c.active);
        EXPECT_EQ(getInt(FG_CAMERASIMULATOR_PASSIVE, 0), 2000 - c.active);
    }
    EXPECT_DOUBLE_EQ(getDouble(FG_CAMERASIMULATOR_PIXEL_FREQUENCY, 0), 1000.0);
    ASSERT_EQ(set(FG_CAMERASIMULATOR_SELECT_MODE, 1), 0);
    EXPECT_EQ(getDouble(FG_CAMERASIMULATOR_PIXEL_FREQUENCY, 0), 999.9999999999999);
}

} // namespace
} // namespace kelo::soloareargb::test
