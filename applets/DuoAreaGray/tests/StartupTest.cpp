// DuoAreaGray's tables as a started applet publishes them (registry, tree,
// events, Info), the writes of its start-up defaults, its XML and its
// configuration files: the golden file of a fresh applet and a round trip
// through a second one. The checks the gray area applets share take
// DuoAreaGray's values here.
#include "DuoAreaGray.h"
#include "GrayAreaStartup.h"

namespace kelo::duoareagray::test {
namespace {

using namespace kelo::features::test;
using namespace kelo::features::test::ids;

struct DuoAreaGrayApplet {
    static constexpr const char* kName = "DuoAreaGray";
    static constexpr const char* kGoldenDir = KELO_DAG_GOLDEN_DIR;
    using Wrapper = DuoAreaGray;
};

using DuoAreaGrayTest = GrayAreaStartupTest<DuoAreaGrayApplet>;

// The second camera has a fourth trigger mode and the shared trigger words.
const InfoWord kOwnInfoWords[] = {{"CAM_B_NOT_PULSEGEN3", 67}, {"ATM_SYNCHRONIZED", 3}};

const GrayAreaStartup kValues{
    .cameras = 2,
    .qvIds = 255,
    .widthStep = 16,
    .minWidth = 32,
    .maxXOffset = 32672,
    .maxSimulatorWidth = 65412,
    .triggerModes = {3, 4},
    .ownInfoWords = kOwnInfoWords,
    .infoName = "DuoAreaGray",
    .infoDescription = "class=standard,family=acquisition,type=dual,sensortype=area,color=gray,interface=cxp,lag=2",
    .infoEnumNames = 108,
    .pixelFrequency = 1500.0,
};

TEST_F(DuoAreaGrayTest, StartsWithoutAWarningOnTheDesignsNames) {
    expectStartsWithoutAWarning(kValues);
}

TEST_F(DuoAreaGrayTest, RegistryAndTreeAreTheGrayApplets) {
    expectRegistryAndTree(kValues);
}

TEST_F(DuoAreaGrayTest, EventsBindBothCamerasAfterTheDesignsOwnNames) {
    start();
    Fg_Struct* fg = started->fg();
    const EventMask masks[] = {
        {"FG_OVERFLOW_CAM0", 1u << 0},
        {"Device1_Process0_Overflow_Overflow", 1u << 0},
        {"FG_OVERFLOW_CAM1", 1u << 3},
        {"FG_START_OF_FRAME_CAM_PORT_1", 1u << 4},
        {"FG_TRIGGER_INPUT3_RISING", 1u << 12},
        {"FG_TRIGGER_QUEUE_FILLLEVEL_THRESHOLD_CAM0_OFF", 1u << 25},
        // Not of kind 1: bound, but not published under its own name.
        {"Device1_Process2_Trigger_Monitoring_MonitoringEvents_Cam0HysteresisOff", 0},
        {"FG_TRIGGER_OUTPUT_CAM1", uint64_t{1} << 31},
    };
    expectEventMasks(*library, fg, masks);
    // The design's events are published again before camera 1's bindings:
    // a mask bound only by camera 0 names its design event when that is of
    // kind 1, and camera 1's and the shared masks name the user events.
    const EventName names[] = {
        {1u << 0, "Device1_Process0_Overflow_Overflow"},
        {1u << 1, "Device1_Process2_Trigger_Monitoring_FVALEvents_Cam0_FrameStart"},
        {1u << 25, "FG_TRIGGER_QUEUE_FILLLEVEL_THRESHOLD_CAM0_OFF"},
        {1u << 3, "FG_OVERFLOW_CAM1"},
        {1u << 12, "FG_TRIGGER_INPUT3_RISING"},
    };
    expectEventNames(*library, fg, names);
    // 31 design names of kind 1 and 32 user events.
    EXPECT_EQ(wrapper().eventMaskByName.size(), 63u);
}

TEST_F(DuoAreaGrayTest, InfoAnswersForGray) {
    expectInfo(kValues);
}

TEST_F(DuoAreaGrayTest, DefaultsWriteTheGoldenSequence) {
    expectDefaultsWriteTheGoldenSequence(kValues);
}

TEST_F(DuoAreaGrayTest, EachPortDescribesItselfAsBefore) {
    expectEachPortDescribesItself(kValues);
}

#ifdef KELO_HAVE_ARAVIS
TEST_F(DuoAreaGrayTest, XmlOfEveryPortLoadsIntoAGenicamConsumer) {
    expectXmlOfEveryPortLoads(kValues);
}
#endif

TEST_F(DuoAreaGrayTest, AFreshAppletSavesTheGoldenFile) {
    expectFreshFile(kValues);
}

TEST_F(DuoAreaGrayTest, SavedValuesLoadIntoAFreshAppletAndSaveTheSame) {
    start(0);
    ASSERT_EQ(setInt(FG_PIXELFORMAT, 260, 1), 0);
    ASSERT_EQ(setInt(FG_WIDTH, 1008, 0), 0);
    ASSERT_EQ(setInt(FG_SENSORWIDTH, 2048, 1), 0);
    ASSERT_EQ(setInt(FG_VANTAGEPOINT, 1, 1), 0);
    ASSERT_EQ(setInt(FG_FORMAT, 1, 0), 0);
    ASSERT_EQ(setInt(FG_LUT_ENABLE, 1, 1), 0);
    ASSERT_EQ(setDouble(FG_PROCESSING_GAIN, 2.0, 1), 0);
    ASSERT_EQ(setInt(FG_CAMERASIMULATOR_SELECT_MODE, 0, 0), 0);
    ASSERT_EQ(setInt(FG_CAMERASIMULATOR_LINE_GAP, 13, 0), 0);
    ASSERT_EQ(setInt(FG_TRIGGEROUT_SELECT_GPO_0, 0, 1), 0);
    ASSERT_NO_FATAL_FAILURE(expectSavedValuesLoadIntoAFreshApplet());
    EXPECT_EQ(getInt(FG_PIXELFORMAT, 1), 260);
    EXPECT_EQ(getInt(FG_VANTAGEPOINT, 1), 1);
    EXPECT_EQ(getInt(FG_LUT_ENABLE, 1), 1);
    EXPECT_EQ(getInt(FG_CAMERASIMULATOR_LINE_GAP, 0), 24);
    EXPECT_EQ(cache(1).lookupTable().FG_LUT_VALUE_RED[8192], 65535);
    EXPECT_EQ(wrapper().parameterNodeIndex.at(1).at(FG_PROCESSING_GAIN)->access, PI_ACCESS_RW);
    EXPECT_EQ(wrapper().parameterNodeIndex.at(0).at(FG_PROCESSING_GAIN)->access, PI_ACCESS_RO);
}

} // namespace
} // namespace kelo::duoareagray::test
