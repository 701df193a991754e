// SoloAreaGray's start-up as the gray area applets' typed suite checks it
// (GrayAreaStartup.h), with its values; and what only its one camera over
// four links does: the simulator's start on its unit and the fill level of
// a buffer over two DRAM banks.
#include "GrayAreaStartup.h"
#include "SoloAreaGray.h"

namespace kelo::soloareagray::test {
namespace {

using namespace kelo::features::test;
using namespace kelo::features::test::ids;

// No second camera: its trigger words are not known.
const InfoWord kOwnInfoWords[] = {{"CAM_B_NOT_PULSEGEN3", -2070}, {"ATM_SYNCHRONIZED", -2070}};

// With the defaults the simulator starts on the width its setter gives.
const DmaInt kIntsAfterDefaults[] = {{FG_CAMERASIMULATOR_WIDTH, 0, 1040}};

const EventMask kEventMasks[] = {
    {"FG_OVERFLOW_CAM0", 1u << 0},           {"Device1_Process0_Overflow_Overflow", 1u << 0},
    {"FG_END_OF_FRAME_CAM_PORT_0", 1u << 2}, {"FG_TRIGGER_INPUT3_RISING", 1u << 9},
    {"FG_TRIGGER_OUTPUT_CAM0", 1u << 23},    {"FG_OVERFLOW_CAM1", 0},
};
const EventName kEventNames[] = {{1u << 0, "FG_OVERFLOW_CAM0"}, {1u << 9, "FG_TRIGGER_INPUT3_RISING"}};

const char* const kFreshFileTexts[] = {"FG_CAMERASIMULATOR_PIXEL_FREQUENCY=2500;"};

const DmaSet kRoundTripSets[] = {
    {FG_PIXELFORMAT, 260, 0},
    {FG_SENSORWIDTH, 2048, 0},
    {FG_WIDTH, 992, 0},
    {FG_VANTAGEPOINT, 1, 0},
    {FG_XOFFSET, 64, 0},
    {FG_FORMAT, 22, 0},
    {FG_LUT_ENABLE, 1, 0},
    {FG_PROCESSING_INVERT, 1, 0},
    {FG_CAMERASIMULATOR_SELECT_MODE, 0, 0},
    {FG_CAMERASIMULATOR_LINE_GAP, 13, 0},
    {FG_TRIGGEROUT_SELECT_GPO_2, 2, 0},
};
const DmaInt kRoundTripInts[] = {
    {FG_XOFFSET, 0, 64},
    {FG_VANTAGEPOINT, 0, 1},
    {FG_LUT_ENABLE, 0, 1},
    {FG_CAMERASIMULATOR_LINE_GAP, 0, 20},
};
const TableEntry kRoundTripTableEntries[] = {{0, 0, 65535}};
const NodeAccess kRoundTripAccess[] = {{0, FG_PROCESSING_GAIN, PI_ACCESS_RW}};
const OutputSource kRoundTripOutputSources[] = {{2, 52}};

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
    .intsAfterDefaults = kIntsAfterDefaults,
    .eventMasks = kEventMasks,
    .eventNames = kEventNames,
    // 24 design names and 24 user events.
    .eventMaskNames = 48,
    .freshFileTexts = kFreshFileTexts,
    .roundTripSets = kRoundTripSets,
    .roundTripInts = kRoundTripInts,
    .roundTripTableEntries = kRoundTripTableEntries,
    .roundTripAccess = kRoundTripAccess,
    .roundTripOutputSources = kRoundTripOutputSources,
};

struct SoloAreaGrayApplet {
    static constexpr const char* kName = "SoloAreaGray";
    static constexpr const char* kGoldenDir = KELO_SAG_GOLDEN_DIR;
    using Wrapper = SoloAreaGray;
    static const GrayAreaStartup& values() { return kValues; }
};

INSTANTIATE_TYPED_TEST_SUITE_P(SoloAreaGray, GrayAreaStartupTest, SoloAreaGrayApplet);

using SoloAreaGrayTest = GrayAreaStartupTest<SoloAreaGrayApplet>;

// Without defaults the simulator starts on the width its setter gives 1024
// in its 20-pixel unit, at the design's pixel rate.
TEST_F(SoloAreaGrayTest, FlagsBitZeroStartsTheSimulatorOnItsUnit) {
    start(1);
    const kelo::features::CameraState& camera = wrapper().cameras[0];
    EXPECT_EQ(camera.cache.cameraSimulator().running.width, 1040);
    EXPECT_EQ(camera.cache.cameraSimulator().running.maxPixelRate, 2.5e9);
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

} // namespace
} // namespace kelo::soloareagray::test
