// The window of one line-scan camera over four links around its limits and
// steps, the sensor width that waits for the link, the line exposure under
// the period, and the simulator in its 8-pixel unit.
#include "SoloLineRgbFixture.h"

#include <limits>

namespace kelo::sololinergb::test {
namespace {

using ImagePathTest = SoloLineRgbTest;

// Each row is set from the start values (sensor width, width 1024, offsets 0).
TEST_F(ImagePathTest, TheWindowAroundItsLimitsAndSteps) {
    const SetCase rows[] = {
        {FG_SENSORWIDTH, 31, -6000},    {FG_SENSORWIDTH, 32, 0}, {FG_SENSORWIDTH, 10912, 0},
        {FG_SENSORWIDTH, 10913, -6000}, {FG_WIDTH, 31, -6000},   {FG_WIDTH, 32, 0},
        {FG_WIDTH, 1004, -7080},        {FG_WIDTH, 10912, 0},    {FG_WIDTH, 10920, -6000},
        {FG_XOFFSET, 4, -7080},         {FG_XOFFSET, 9888, 0},   {FG_XOFFSET, 9896, -6000},
        {FG_HEIGHT, 0, -6000},          {FG_HEIGHT, 1, 0},       {FG_HEIGHT, 65535, 0},
        {FG_HEIGHT, 65536, -6000},      {FG_YOFFSET, 65535, 0},  {FG_YOFFSET, 65536, -6000},
        {FG_VANTAGEPOINT, 2, -6000},    {FG_VANTAGEPOINT, 1, 0},
    };
    expectEachSetFromAFreshStart(rows);
}

// A mirrored line stays inside the sensor, and the x offset's maximum
// follows the vantage point.
TEST_F(ImagePathTest, AMirroredLineStaysInsideTheSensor) {
    start();
    ASSERT_EQ(set(FG_WIDTH, 1000), 0);
    ASSERT_EQ(set(FG_XOFFSET, 96), 0);
    EXPECT_EQ(set(FG_VANTAGEPOINT, 1), -6000);
    EXPECT_EQ(getInt(FG_VANTAGEPOINT, 0), 0);
    ASSERT_EQ(set(FG_SENSORWIDTH, 4096), 0);
    writes();
    ASSERT_EQ(set(FG_VANTAGEPOINT, 1), 0);
    EXPECT_EQ(writes(), (Lines{camera("Buffer_0_SensorWidth=4096"), camera("Buffer_0_XMirror=1"),
                               camera("Buffer_0_PixelFormat=8"), camera("Buffer_0_XLength=1000"),
                               camera("Buffer_0_XOffset=96"), camera("Buffer_0_YLength=1024")}));
    EXPECT_EQ(node(FG_XOFFSET)->v.u32.max, 3096u);
    // Another window value keeps the line mirrored.
    ASSERT_EQ(set(FG_WIDTH, 2000), 0);
    ASSERT_EQ(set(FG_HEIGHT, 500), 0);
    EXPECT_EQ(design("Device1_Process0_Buffer_0_XMirror"), 1u);
    EXPECT_EQ(design("Device1_Process0_Buffer_0_SensorWidth"), 4096u);
}

// A format the design's output stage lacks is refused before any discard
// switch is written.
TEST_F(ImagePathTest, AFormatTheDesignLacksIsRefusedBeforeAnyWrite) {
    startWithPackage("Mk2/SoloLineRgb.hap", packageWith("\"FG_COL42\"", "\"FG_COL36\""));
    writes();
    EXPECT_EQ(set(FG_FORMAT, 9), -6000);
    EXPECT_EQ(writes(), Lines{});
    EXPECT_EQ(getInt(FG_FORMAT, 0), 2);
    ASSERT_EQ(set(FG_FORMAT, 7), 0);
    EXPECT_EQ(design("Device1_Process0_OutputFormat_FG_FORMAT_SelectSource"), 3u);
}

// A period below the exposure lowers it, so every state saves a file that
// loads back.
TEST_F(ImagePathTest, APeriodBelowTheExposureLowersIt) {
    start(0);
    ASSERT_EQ(set(FG_LINEPERIODE, 10.0), 0);
    EXPECT_EQ(getDouble(FG_LINEEXPOSURE, 0), 10.0);
    EXPECT_EQ(kelo::sim::readValue(started->board(), "Device1_Process0_Trigger_Trigger_ExsyncExposure", 0).doubleValue,
              10.0);
    const std::string saved = save("short.mcf");
    started.reset();
    start(0);
    EXPECT_EQ(load("short.mcf", saved), 0);
    EXPECT_EQ(save("again.mcf"), saved);
}

TEST_F(ImagePathTest, AFailedParallelismReadRefusesTheSensorWidth) {
    expectAFailedParallelismReadRefusesTheSensorWidth();
    EXPECT_EQ(set(FG_SENSORWIDTH, 2048), 0);
}

TEST_F(ImagePathTest, TheExposureStaysUnderThePeriodWhileTheGrabberControlsTheLine) {
    start(0);
    writes();
    EXPECT_EQ(set(FG_LINEEXPOSURE, 0.511), -6000);
    EXPECT_EQ(set(FG_LINEEXPOSURE, 1048.569), -6000);
    EXPECT_EQ(set(FG_LINEEXPOSURE, 200.1), -6000);
    EXPECT_EQ(set(FG_LINEEXPOSURE, std::numeric_limits<double>::quiet_NaN()), -6000);
    EXPECT_EQ(writes(), Lines{});
    ASSERT_EQ(set(FG_LINEEXPOSURE, 200.0), 0);
    EXPECT_EQ(writes(), Lines{camera("Trigger_Trigger_ExsyncExposure=200")});
    ASSERT_EQ(set(FG_LINETRIGGERMODE, 2), 0);
    EXPECT_EQ(set(FG_LINEEXPOSURE, 1048.568), 0);
    EXPECT_EQ(node(FG_LINEEXPOSURE)->v.dbl.max, 1048.568);
}

TEST_F(ImagePathTest, TheSimulatorWorksInUnitsOfEightPixels) {
    ASSERT_NO_FATAL_FAILURE(expectTheSimulatorWidthInItsUnit(126, 1008));
    EXPECT_EQ(cache().cameraSimulator().FG_CAMERASIMULATOR_WIDTH, 1001);
    EXPECT_EQ(set(FG_CAMERASIMULATOR_WIDTH, 0), -6000);
    ASSERT_EQ(set(FG_CAMERASIMULATOR_LINE_GAP, 8), 0);
    EXPECT_EQ(set(FG_CAMERASIMULATOR_WIDTH, 65472), 0);
    EXPECT_EQ(set(FG_CAMERASIMULATOR_WIDTH, 65473), -6000);
    ASSERT_EQ(set(FG_CAMERASIMULATOR_WIDTH, 1024), 0);
    // A refused simulator write keeps the width in force.
    kelo::sim::failWrites("Device1_Process0_CameraSimulator_Size_ImageWidth", -3);
    EXPECT_EQ(set(FG_CAMERASIMULATOR_WIDTH, 2000), -3);
    kelo::sim::clearFailWrites("Device1_Process0_CameraSimulator_Size_ImageWidth");
    EXPECT_EQ(getInt(FG_CAMERASIMULATOR_WIDTH, 0), 1024);
    EXPECT_EQ(wrapper().cameras[0].cache.cameraSimulator().running.width, 1024);
    writes();

    // 40 MHz: 80 of 2000 pixel slots active, the pattern repeated every 25.
    ASSERT_EQ(set(FG_CAMERASIMULATOR_PIXEL_FREQUENCY, 40.0), 0);
    const Lines lines = writes();
    EXPECT_TRUE(wrote(lines, camera("CameraSimulator_PixelFrequency_ActivePixel_Number=80")));
    EXPECT_TRUE(wrote(lines, camera("CameraSimulator_PixelFrequency_RepeatPat_Divisor=25")));
    EXPECT_TRUE(wrote(lines, camera("CameraSimulator_PixelFrequency_SequenceLength_ImageWidth=2000")));
    EXPECT_EQ(getInt(FG_CAMERASIMULATOR_ACTIVE, 0), 80);
    // Fewer than one active slot or more than all of them are refused.
    for (double refused : {0.1, 1000.5}) {
        EXPECT_EQ(set(FG_CAMERASIMULATOR_PIXEL_FREQUENCY, refused), -6000) << refused;
    }
    EXPECT_EQ(writes(), Lines{});
    EXPECT_EQ(getDouble(FG_CAMERASIMULATOR_PIXEL_FREQUENCY, 0), 40.0);
    // The line gap reads 0 outside its own mode; in frame-rate mode only 0
    // is a gap.
    ASSERT_EQ(set(FG_CAMERASIMULATOR_SELECT_MODE, 2), 0);
    EXPECT_EQ(getInt(FG_CAMERASIMULATOR_LINE_GAP, 0), 0);
    EXPECT_EQ(set(FG_CAMERASIMULATOR_LINE_GAP, 8), -6000);
    EXPECT_EQ(set(FG_CAMERASIMULATOR_LINE_GAP, 0), 0);
}

} // namespace
} // namespace kelo::sololinergb::test
