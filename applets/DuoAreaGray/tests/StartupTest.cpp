// DuoAreaGray's start-up as the gray area applets' typed suite checks it
// (GrayAreaStartup.h): its values, instantiated once.
#include "DuoAreaGray.h"
#include "GrayAreaStartup.h"

namespace kelo::duoareagray::test {
namespace {

using namespace kelo::features::test;
using namespace kelo::features::test::ids;

// The second camera has a fourth trigger mode and the shared trigger words.
const InfoWord kOwnInfoWords[] = {{"CAM_B_NOT_PULSEGEN3", 67}, {"ATM_SYNCHRONIZED", 3}};

const EventMask kEventMasks[] = {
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
// The design's events are published again before camera 1's bindings: a
// mask bound only by camera 0 names its design event when that is of kind 1,
// and camera 1's and the shared masks name the user events.
const EventName kEventNames[] = {
    {1u << 0, "Device1_Process0_Overflow_Overflow"},
    {1u << 1, "Device1_Process2_Trigger_Monitoring_FVALEvents_Cam0_FrameStart"},
    {1u << 25, "FG_TRIGGER_QUEUE_FILLLEVEL_THRESHOLD_CAM0_OFF"},
    {1u << 3, "FG_OVERFLOW_CAM1"},
    {1u << 12, "FG_TRIGGER_INPUT3_RISING"},
};

const DmaSet kRoundTripSets[] = {
    {FG_PIXELFORMAT, 260, 1},
    {FG_WIDTH, 1008, 0},
    {FG_SENSORWIDTH, 2048, 1},
    {FG_VANTAGEPOINT, 1, 1},
    {FG_FORMAT, 1, 0},
    {FG_LUT_ENABLE, 1, 1},
    {FG_PROCESSING_GAIN, 2.0, 1},
    {FG_CAMERASIMULATOR_SELECT_MODE, 0, 0},
    {FG_CAMERASIMULATOR_LINE_GAP, 13, 0},
    {FG_TRIGGEROUT_SELECT_GPO_0, 0, 1},
};
const DmaInt kRoundTripInts[] = {
    {FG_PIXELFORMAT, 1, 260},
    {FG_VANTAGEPOINT, 1, 1},
    {FG_LUT_ENABLE, 1, 1},
    {FG_CAMERASIMULATOR_LINE_GAP, 0, 24},
};
const TableEntry kRoundTripTableEntries[] = {{1, 8192, 65535}};
const NodeAccess kRoundTripAccess[] = {{1, FG_PROCESSING_GAIN, PI_ACCESS_RW}, {0, FG_PROCESSING_GAIN, PI_ACCESS_RO}};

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
    .intsAfterDefaults = {},
    .eventMasks = kEventMasks,
    .eventNames = kEventNames,
    // 31 design names of kind 1 and 32 user events.
    .eventMaskNames = 63,
    .freshFileTexts = {},
    .roundTripSets = kRoundTripSets,
    .roundTripInts = kRoundTripInts,
    .roundTripTableEntries = kRoundTripTableEntries,
    .roundTripAccess = kRoundTripAccess,
    .roundTripOutputSources = {},
};

struct DuoAreaGrayApplet {
    static constexpr const char* kName = "DuoAreaGray";
    static constexpr const char* kGoldenDir = KELO_DAG_GOLDEN_DIR;
    using Wrapper = DuoAreaGray;
    static const GrayAreaStartup& values() { return kValues; }
};

INSTANTIATE_TYPED_TEST_SUITE_P(DuoAreaGray, GrayAreaStartupTest, DuoAreaGrayApplet);

} // namespace
} // namespace kelo::duoareagray::test
