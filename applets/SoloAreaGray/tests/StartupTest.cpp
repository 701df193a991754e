// SoloAreaGray's tables as a started applet publishes them (registry, tree,
// events, Info), the writes of its start-up defaults, its XML and its
// configuration files: the golden file of a fresh applet and a round trip
// through a second one. The checks the gray area applets share take
// SoloAreaGray's values here.
#include "GrayAreaStartup.h"
#include "SoloAreaGray.h"

namespace kelo::soloareagray::test {
namespace {

using namespace kelo::features::test;
using namespace kelo::features::test::ids;

struct SoloAreaGrayApplet {
    static constexpr const char* kName = "SoloAreaGray";
    static constexpr const char* kGoldenDir = KELO_SAG_GOLDEN_DIR;
    using Wrapper = SoloAreaGray;
};

using SoloAreaGrayTest = GrayAreaStartupTest<SoloAreaGrayApplet>;

// No second camera: its trigger words are not known.
const InfoWord kOwnInfoWords[] = {{"CAM_B_NOT_PULSEGEN3", -2070}, {"ATM_SYNCHRONIZED", -2070}};

const GrayAreaStartup kValues{
    .cameras = 1,
    .qvIds = 152,
    .widthStep = 32,
    .minWidth = 64,
    .maxXOffset = 32640,
    .maxSimulatorWidth = 65420,
    .triggerModes = {3, 0},
    .ownInfoWords = kOwnInfoWords,
    .infoName = "SoloAreaGray",
    .infoDescription = "class=standard,family=acquisition,type=single,sensortype=area,color=gray,interface=cxp,lag=4",
    .infoEnumNames = 99,
    .pixelFrequency = 2500.0,
};

TEST_F(SoloAreaGrayTest, StartsWithoutAWarningOnTheDesignsNames) {
    expectStartsWithoutAWarning(kValues);
}

TEST_F(SoloAreaGrayTest, RegistryAndTreeAreTheGrayApplets) {
    expectRegistryAndTree(kValues);
}

TEST_F(SoloAreaGrayTest, EventsBindTheOneCameraAfterTheDesignsOwnNames) {
    start();
    Fg_Struct* fg = started->fg();
    const EventMask masks[] = {
        {"FG_OVERFLOW_CAM0", 1u << 0},           {"Device1_Process0_Overflow_Overflow", 1u << 0},
        {"FG_END_OF_FRAME_CAM_PORT_0", 1u << 2}, {"FG_TRIGGER_INPUT3_RISING", 1u << 9},
        {"FG_TRIGGER_OUTPUT_CAM0", 1u << 23},    {"FG_OVERFLOW_CAM1", 0},
    };
    expectEventMasks(*library, fg, masks);
    const EventName names[] = {{1u << 0, "FG_OVERFLOW_CAM0"}, {1u << 9, "FG_TRIGGER_INPUT3_RISING"}};
    expectEventNames(*library, fg, names);
    // 24 design names and 24 user events.
    EXPECT_EQ(wrapper().eventMaskByName.size(), 48u);
}

TEST_F(SoloAreaGrayTest, InfoAnswersForGray) {
    expectInfo(kValues);
}

TEST_F(SoloAreaGrayTest, DefaultsWriteTheGoldenSequence) {
    expectDefaultsWriteTheGoldenSequence(kValues);
    // With the defaults the simulator starts on the width its setter gives.
    EXPECT_EQ(getInt(FG_CAMERASIMULATOR_WIDTH, 0), 1040);
}

// Without defaults the simulator starts on the width its setter gives 1024
// in its 20-pixel unit, at the design's pixel rate.
TEST_F(SoloAreaGrayTest, FlagsBitZeroStartsTheSimulatorOnItsUnit) {
    start(1);
    const kelo::features::CameraState& camera = wrapper().cameras[0];
    EXPECT_EQ(camera.design.simulatorWidth, 1040);
    EXPECT_EQ(camera.design.maxPixelRate, 2.5e9);
    EXPECT_EQ(getInt(FG_CAMERASIMULATOR_WIDTH, 0), 1040);
}

// The image buffer spans two DRAM banks: the fuller one is the fill level.
TEST_F(SoloAreaGrayTest, FillLevelIsTheFullerOfTheTwoBanks) {
    start(1);
    kelo::sim::presetValue(started->board(), "Device1_Process0_Buffer_0_DRAM_DRAM_A_0_FillLevel", 0, 12);
    kelo::sim::presetValue(started->board(), "Device1_Process0_Buffer_0_DRAM_DRAM_A_1_FillLevel", 0, 30);
    uint32_t level = 0;
    ASSERT_EQ(started->get(FG_FILLLEVEL, &level, 0, FG_TYPE_UINT32), 0);
    EXPECT_EQ(level, 30u);
}

TEST_F(SoloAreaGrayTest, EachPortDescribesItselfAsBefore) {
    expectEachPortDescribesItself(kValues);
}

#ifdef KELO_HAVE_ARAVIS
TEST_F(SoloAreaGrayTest, XmlOfEveryPortLoadsIntoAGenicamConsumer) {
    expectXmlOfEveryPortLoads(kValues);
}
#endif

TEST_F(SoloAreaGrayTest, AFreshAppletSavesTheGoldenFile) {
    const std::string file = expectFreshFile(kValues);
    EXPECT_NE(file.find("FG_CAMERASIMULATOR_PIXEL_FREQUENCY=2500;"), std::string::npos);
}

TEST_F(SoloAreaGrayTest, SavedValuesLoadIntoAFreshAppletAndSaveTheSame) {
    start(0);
    ASSERT_EQ(setInt(FG_PIXELFORMAT, 260, 0), 0);
    ASSERT_EQ(setInt(FG_SENSORWIDTH, 2048, 0), 0);
    ASSERT_EQ(setInt(FG_WIDTH, 992, 0), 0);
    ASSERT_EQ(setInt(FG_VANTAGEPOINT, 1, 0), 0);
    ASSERT_EQ(setInt(FG_XOFFSET, 64, 0), 0);
    ASSERT_EQ(setInt(FG_FORMAT, 22, 0), 0);
    ASSERT_EQ(setInt(FG_LUT_ENABLE, 1, 0), 0);
    ASSERT_EQ(setInt(FG_PROCESSING_INVERT, 1, 0), 0);
    ASSERT_EQ(setInt(FG_CAMERASIMULATOR_SELECT_MODE, 0, 0), 0);
    ASSERT_EQ(setInt(FG_CAMERASIMULATOR_LINE_GAP, 13, 0), 0);
    ASSERT_EQ(setInt(FG_TRIGGEROUT_SELECT_GPO_2, 2, 0), 0);
    ASSERT_NO_FATAL_FAILURE(expectSavedValuesLoadIntoAFreshApplet());
    EXPECT_EQ(getInt(FG_XOFFSET, 0), 64);
    EXPECT_EQ(getInt(FG_VANTAGEPOINT, 0), 1);
    EXPECT_EQ(getInt(FG_LUT_ENABLE, 0), 1);
    EXPECT_EQ(getInt(FG_CAMERASIMULATOR_LINE_GAP, 0), 20);
    EXPECT_EQ(cache(0).lookupTable().FG_LUT_VALUE_RED[0], 65535);
    EXPECT_EQ(wrapper().triggerOutputSources[2], 52);
    EXPECT_EQ(wrapper().parameterNodeIndex.at(0).at(FG_PROCESSING_GAIN)->access, PI_ACCESS_RW);
}

} // namespace
} // namespace kelo::soloareagray::test
