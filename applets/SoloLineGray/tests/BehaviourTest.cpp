// What SoloLineGray does differently from its RGB twin: the 32-pixel window
// up to 32704, the sixteen banks of one gray table with its files, the
// simulator in units of 20 pixels with its frame rate and the line rate the
// select mode applies, and the trigger I/O block of one camera.
#include "SoloLineGrayFixture.h"

namespace kelo::sololinegray::test {
namespace {

using BehaviourTest = SoloLineGrayTest;

TEST_F(BehaviourTest, TheWindowAroundItsLimitsAndSteps) {
    const SetCase rows[] = {
        {FG_SENSORWIDTH, 63, -6000},   {FG_SENSORWIDTH, 64, 0},
        {FG_SENSORWIDTH, 32704, 0},    {FG_SENSORWIDTH, 32705, -6000},
        {FG_WIDTH, 32, -6000},         {FG_WIDTH, 1000, -7080},
        {FG_WIDTH, 1056, 0},           {FG_WIDTH, 32704, 0},
        {FG_WIDTH, 32736, -6000},      {FG_XOFFSET, 8, -7080},
        {FG_XOFFSET, 31680, 0},        {FG_XOFFSET, 31712, -6000},
        {FG_HEIGHT, 0, -6000},         {FG_HEIGHT, 65535, 0},
        {FG_PIXELFORMAT, 1025, -6000}, {FG_PIXELFORMAT, 261, 0},
        {FG_FORMAT, 2, -6000},         {FG_FORMAT, 21, 0},
    };
    expectEachSetFromAFreshStart(rows);
}

TEST_F(BehaviourTest, AFailedParallelismReadRefusesTheSensorWidth) {
    expectAFailedParallelismReadRefusesTheSensorWidth();
}

TEST_F(BehaviourTest, TheProcessorWritesItsSixteenBanksInOrderAndTheGrayFileRoundTrips) {
    start();
    ASSERT_EQ(set(FG_PROCESSING_INVERT, 1), 0);
    const Lines lines = writes();
    ASSERT_EQ(lines.size(), 16u);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string bank = "Device1_Process0_LookupTable_LUT_" + std::to_string(i) + "_LUTcontent[0..16383]=";
        EXPECT_EQ(lines[i].rfind(bank + "65535,65531,", 0), 0u) << lines[i];
    }
    IndexedValue entry{777, 16383};
    ASSERT_EQ(started->set(FG_LUT_VALUE, &entry, 0, FG_TYPE_INDEXED_VALUE), 0);
    EXPECT_EQ(writes().size(), 16u);
    std::vector<uint32_t> values(2, 1);
    FieldAccess slice{2, 16383, 2, values.data()};
    EXPECT_EQ(started->set(FG_LUT_VALUE, &slice, 0, FG_TYPE_FIELD_ACCESS), -6000);

    const std::string path = folder.file("gray.lut");
    ASSERT_EQ(started->set(FG_LUT_SAVE_FILE, path.c_str(), 0, FG_TYPE_CHAR_BUFFER), 0);
    const std::string file = kelo::testing::readBytes(path);
    EXPECT_NE(file.find("[gray]"), std::string::npos);
    EXPECT_EQ(file.find("[red]"), std::string::npos);
    started.reset();
    start();
    ASSERT_EQ(set(FG_LUT_TYPE, 0), 0);
    writes();
    ASSERT_EQ(started->set(FG_LUT_CUSTOM_FILE, path.c_str(), 0, FG_TYPE_CHAR_BUFFER), 0);
    EXPECT_EQ(writes().size(), 16u);
    for (const IndexedValue& expected : {IndexedValue{777, 16383}, IndexedValue{65535, 0}}) {
        IndexedValue read{0, expected.index};
        ASSERT_EQ(started->get(FG_LUT_VALUE, &read, 0, FG_TYPE_INDEXED_VALUE), 0);
        EXPECT_EQ(read.value, expected.value) << expected.index;
    }
}

TEST_F(BehaviourTest, TheSimulatorWorksInUnitsOfTwentyPixels) {
    ASSERT_NO_FATAL_FAILURE(expectTheSimulatorWidthInItsUnit(51, 1020));
    // 40 MHz: 32 of 2000 slots active at 20 pixels a slot.
    ASSERT_EQ(set(FG_CAMERASIMULATOR_PIXEL_FREQUENCY, 40.0), 0);
    EXPECT_TRUE(wrote(writes(), camera("CameraSimulator_PixelFrequency_ActivePixel_Number=32")));
    EXPECT_EQ(set(FG_CAMERASIMULATOR_PIXEL_FREQUENCY, 0.5), -6000);
}

// The frame rate is bound by the pixel rate over the applied width plus one
// unit, times the height, before anything is written.
TEST_F(BehaviourTest, TheFrameRateIsBoundByThePixelRate) {
    start();
    ASSERT_EQ(set(FG_CAMERASIMULATOR_SELECT_MODE, 2), 0);
    writes();
    EXPECT_EQ(set(FG_CAMERASIMULATOR_FRAMERATE, 0.05), -6000);
    EXPECT_EQ(set(FG_CAMERASIMULATOR_FRAMERATE, 2500.0), -6000);
    EXPECT_EQ(writes(), Lines{});
    ASSERT_EQ(set(FG_CAMERASIMULATOR_FRAMERATE, 2000.0), 0);
    const Lines lines = writes();
    EXPECT_TRUE(wrote(lines, camera("CameraSimulator_PixelFrequency_SequenceLength_ImageWidth=61")));
    EXPECT_TRUE(wrote(lines, camera("CameraSimulator_PixelFrequency_ActivePixel_Number=1")));
    EXPECT_NEAR(getDouble(FG_CAMERASIMULATOR_FRAMERATE, 0), 1.0 / (61 * 1024 * 8e-9), 1e-6);
}

// Back in line-rate mode the line rate in force is capped at the pixel rate
// over the applied width plus one 20-pixel unit, which the line-rate setter
// accepts.
TEST_F(BehaviourTest, TheSelectModeCapsTheLineRateWithTheUnit) {
    start();
    ASSERT_EQ(set(FG_CAMERASIMULATOR_LINERATE, 2.5e9 / 1044), 0);
    EXPECT_EQ(set(FG_CAMERASIMULATOR_LINERATE, 2.5e9 / 1044 + 1.0), -6000);
    ASSERT_EQ(set(FG_CAMERASIMULATOR_SELECT_MODE, 0), 0);
    ASSERT_EQ(set(FG_CAMERASIMULATOR_WIDTH, 2000), 0);
    writes();
    ASSERT_EQ(set(FG_CAMERASIMULATOR_SELECT_MODE, 1), 0);
    EXPECT_TRUE(wrote(writes(), camera("CameraSimulator_PixelFrequency_SequenceLength_ImageWidth=101")));
    EXPECT_NEAR(getDouble(FG_CAMERASIMULATOR_LINERATE, 0), 1.0 / (101 * 8e-9), 1e-6);
}

// The block routes only camera 0's signals; transfers reach the analysers
// and events only.
TEST_F(BehaviourTest, TheTriggerIoBlockOfOneCamera) {
    start();
    EXPECT_EQ(set(FG_SIGNAL_ANALYZER_0_SOURCE, 2103), 0);
    EXPECT_EQ(writes(), (Lines{block("Analyzer_Analyzer0_Select_SelectSignal_Select=36"),
                               block("Analyzer_Analyzer0_Select_Polarity_Invert=0")}));
    for (int32_t id : {FG_TRIGGEROUT_GPO_0_SOURCE, FG_TRIGGERCAMERA_SOURCE}) {
        EXPECT_EQ(set(id, 2103), -6000) << id;
    }
    for (int32_t id : {FG_TRIGGEROUT_GPO_0_SOURCE, FG_TRIGGERCAMERA_SOURCE, FG_SIGNAL_ANALYZER_1_SOURCE,
                       FG_CUSTOM_SIGNAL_EVENT_0_SOURCE}) {
        EXPECT_EQ(set(id, 2010), -6000) << id;
    }
    EXPECT_EQ(writes(), Lines{});
}

} // namespace
} // namespace kelo::sololinegray::test
