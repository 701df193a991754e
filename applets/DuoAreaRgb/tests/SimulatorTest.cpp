// The camera simulator of each camera in groups of 8 pixels: widths rounded
// to the group, the 61440 pixel line, pixel frequencies that give a repeat
// pattern, and the frame-rate ceiling the pixel-rate bound sets.
#include "DuoAreaRgbFixture.h"

#include <CaseTables.h>

namespace kelo::duoareargb::test {
namespace {

// Starts the applet in each test's set-up, so every test here begins on a started applet with both
// camera simulators at hand.
class RgbSimulatorTest : public DuoAreaRgbTest {
  protected:
    void SetUp() override {
        DuoAreaRgbTest::SetUp();
        start();
    }
};

TEST_F(RgbSimulatorTest, WidthsRoundToGroupsOfEight) {
    for (uint32_t dma : {0u, 1u}) {
        ASSERT_EQ(setInt(FG_CAMERASIMULATOR_SELECT_MODE, 0, dma), 0);
        writes();
        // Widths are rounded up to whole groups of 8: 1001 / 8 = 125.125 becomes 126 groups, so
        // the design gets 126 and the width reads back as 1008, while the cache keeps the 1001
        // that was asked for.
        EXPECT_EQ(setInt(FG_CAMERASIMULATOR_WIDTH, 1001, dma), 0);
        EXPECT_EQ(writes(), (Lines{qv(dma, "CameraSimulator_Size_ImageWidth=126"),
                                   qv(dma, "CameraSimulator_LineGap_Number=126")}));
        EXPECT_EQ(getInt(FG_CAMERASIMULATOR_WIDTH, dma), 1008);
        EXPECT_EQ(cache(static_cast<int32_t>(dma)).cameraSimulator().FG_CAMERASIMULATOR_WIDTH, 1001);
        // 61440 pixels is the longest line: 61441 is refused, 61440 is taken, and at 61440 no room
        // is left for a gap, so the gap's maximum drops to 0.
        EXPECT_EQ(setInt(FG_CAMERASIMULATOR_WIDTH, 61441, dma), -6000);
        EXPECT_EQ(setInt(FG_CAMERASIMULATOR_WIDTH, 61440, dma), 0);
        EXPECT_EQ(node(static_cast<int32_t>(dma), FG_CAMERASIMULATOR_LINE_GAP)->v.u32.max, 0u);
        ASSERT_EQ(setInt(FG_CAMERASIMULATOR_WIDTH, 1024, dma), 0);
        // A gap of 5 counts as 8.
        ASSERT_EQ(setInt(FG_CAMERASIMULATOR_LINE_GAP, 5, dma), 0);
        // With the gap counted as 8 the width may reach only 61440 - 8 = 61432; 61433 rounds up to
        // 61440 and with the gap overflows the line.
        EXPECT_EQ(setInt(FG_CAMERASIMULATOR_WIDTH, 61433, dma), -6000);
        EXPECT_EQ(setInt(FG_CAMERASIMULATOR_WIDTH, 61432, dma), 0);
    }
}

TEST_F(RgbSimulatorTest, PixelFrequenciesNeedARepeatPattern) {
    const kelo::features::test::PixelFrequencyCase cases[] = {
        {40.0, 0, 80, 25, 40.0}, {0.3, 0, 1, 2000, 0.5},     {1000.0, 0, 2000, 1, 1000.0},
        {0.1, -6000, 0, 0, 0.0}, {1500.0, -6000, 0, 0, 0.0}, {4000.5, -6000, 0, 0, 0.0},
    };
    for (uint32_t dma : {0u, 1u}) {
        ASSERT_EQ(setInt(FG_CAMERASIMULATOR_SELECT_MODE, 0, dma), 0);
        for (const auto& c : cases) {
            kelo::features::test::expectPixelFrequency(*started, dma, c);
        }
        // After switching to mode 1 the frequency reads back exactly the bound that the next test
        // finds as the node's maximum.
        ASSERT_EQ(setInt(FG_CAMERASIMULATOR_SELECT_MODE, 1, dma), 0);
        EXPECT_EQ(getDouble(FG_CAMERASIMULATOR_PIXEL_FREQUENCY, dma), 999.9999999999999);
    }
}

TEST_F(RgbSimulatorTest, FrameRateStopsAtThePixelRateBound) {
    // 1024 lines of 1024 + 8 pixels at just below 1e9 pixels a second.
    const double ceiling = 999999999.9999999 / (1024.0 * 1032.0);
    for (uint32_t dma : {0u, 1u}) {
        EXPECT_NEAR(node(static_cast<int32_t>(dma), FG_CAMERASIMULATOR_PIXEL_FREQUENCY)->v.dbl.max, 999.9999999999999,
                    0.0);
        EXPECT_EQ(setDouble(FG_CAMERASIMULATOR_FRAMERATE, ceiling * 1.000001, dma), -6000);
        EXPECT_EQ(setDouble(FG_CAMERASIMULATOR_FRAMERATE, 0.09, dma), -6000);
        // Empties the journal so that the next read holds only the writes of the accepted rate.
        writes();
        ASSERT_EQ(setDouble(FG_CAMERASIMULATOR_FRAMERATE, 10.0, dma), 0);
        const Lines lines = writes();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], qv(dma, "CameraSimulator_PixelFrequency_SequenceLength_ImageWidth=12207"));
        // The rate reads back near 10.0000256 rather than exactly 10.
        EXPECT_NEAR(getDouble(FG_CAMERASIMULATOR_FRAMERATE, dma), 10.0000256, 1e-6);
        // A height change publishes the ceiling, which is accepted.
        ASSERT_EQ(setInt(FG_CAMERASIMULATOR_HEIGHT, 1024, dma), 0);
        // The published maximum is the ceiling: 999999999.9999999 / (1024 * 1032) =
        // 999999999.9999999 / 1056768 ≈ 946.2814922480619.
        EXPECT_NEAR(node(static_cast<int32_t>(dma), FG_CAMERASIMULATOR_FRAMERATE)->v.dbl.max, 946.2814922480619, 1e-9);
        EXPECT_EQ(setDouble(FG_CAMERASIMULATOR_FRAMERATE, ceiling, dma), 0);
    }
}

} // namespace
} // namespace kelo::duoareargb::test
