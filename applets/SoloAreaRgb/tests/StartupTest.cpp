// SoloAreaRgb's start-up: the design's names it resolves, the registry, the
// tree of its one port, its events, Info and the writes of the defaults.
#include "SoloAreaRgbTest.h"

#include <RegistryRows.h>
#include <StartupChecks.h>

#include <features/framework/AppletDefinitionRows.h>

#include <kelo/testing/ParameterTree.h>

#include <cstring>
#include <set>

namespace kelo::soloareargb::test {
namespace {

using namespace kelo::features::test;

TEST_F(SoloAreaRgbTest, ResolvesEveryQvNameWithoutWarningAndWritesTheGoldenDefaults) {
    AppletTest::start(0);
    const SoloAreaRgb& impl = wrapper();
    ASSERT_NO_FATAL_FAILURE(expectEveryQvNameResolved(impl.qvIds, qvNames, 151));
    EXPECT_EQ(warnings(), std::vector<std::string>{});
    // The white balance has a stage of its own; the trigger block is process
    // 1, written through DMA 0.
    EXPECT_EQ(impl.cameraQvId(0, kelo::features::CameraQv::WhiteBalanceBlueCoefficient),
              impl.qvIds[static_cast<size_t>(Qv::Process0_WhiteBalance_White_BlueCoefficient)]);
    EXPECT_EQ(impl.cameraQvId(0, kelo::features::CameraQv::ProcessT_Trigger_TriggerCamN_InputSelect_Select_Value),
              impl.qvIds[static_cast<size_t>(Qv::Process1_Trigger_TriggerCam0_InputSelect_Select_Value)]);

    EXPECT_EQ(journalDmas(), std::set<uint32_t>{0});
    expectGolden("StartupWrites.txt", journalText());
    EXPECT_EQ(impl.triggerOutputSources, (std::array<int32_t, 8>{60, 61, 5, 5, 5, 5, 5, 5}));
    // The processor's identity curve, 14 bits in and 16 out.
    EXPECT_EQ(cache().lookupTable().FG_LUT_VALUE_GREEN[16383], 65535);
    EXPECT_EQ(cache().lookupTable().FG_LUT_VALUE_BLUE[1], 4);
}

// Without defaults the simulator starts on a whole 8-pixel unit at the
// design's pixel rate, and only the trigger block's generators are touched.
TEST_F(SoloAreaRgbTest, FlagsBitZeroKeepsDefinedStartValues) {
    AppletTest::start(1);
    const kelo::features::CameraState& state = wrapper().cameras[0];
    EXPECT_EQ(state.cache.imagePath().FG_TIMEOUT, 1000000);
    EXPECT_EQ(state.cache.imagePath().FG_PIXELFORMAT, 1025);
    EXPECT_EQ(state.cache.lookupTable().FG_LUT_ENABLE, 0);
    EXPECT_EQ(state.design.simulatorWidth, 1024);
    EXPECT_EQ(state.design.maxPixelRate, 999999999.9999999);
    EXPECT_EQ(kelo::sim::journalLines(),
              (Lines{"Device1_Process1_Trigger_TriggerCam0_PulseFormGenerators_Clear_Mode=1@0",
                     "Device1_Process1_Trigger_TriggerCam0_Generators_ClearQueuePulse_Mode=1@0",
                     "Device1_Process1_Trigger_TriggerCam0_PulseFormGenerators_Clear_Mode=0@0"}));
}

TEST_F(SoloAreaRgbTest, PublishesItsParametersWithTheirTexts) {
    start();
    Fg_Struct* fg = started->fg();
    const kelo::features::test::RegistryRow rows[] = {
        {0, "FG_TIMEOUT", 600},
        {71, "FG_LUT_ENABLE", 12030},
        {72, "FG_LUT_TYPE", 110017},
        {76, "FG_LUT_VALUE_RED", 300009},
        {77, "FG_LUT_VALUE_GREEN", 300010},
        {78, "FG_LUT_VALUE_BLUE", 300011},
        {85, "FG_SCALINGFACTOR_RED", 13000},
        {86, "FG_SCALINGFACTOR_BLUE", 13010},
        {87, "FG_SCALINGFACTOR_GREEN", 13030},
        {155, "FG_TRIGGER_OUTPUT_EVENT_SELECT", 300242},
    };
    ASSERT_NO_FATAL_FAILURE(expectRegistry(*library, fg, 156, rows));
    EXPECT_EQ(library->Fg_getParameterIdByName(fg, "FG_LUT_VALUE"), FG_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(library->Fg_getParameterId(fg, 156), FG_ERROR_INVALID_PARAMETER);

    const kelo::features::test::DescriptionRow descriptions[] = {
        {"FG_LUT_ENABLE", "Switch the LUT and processing functionality on or off."},
        {"FG_SCALINGFACTOR_BLUE", "Blue gain of the Rgb white balancing."},
        {"FG_YOFFSET", "Y-offset of the acquisition ROI.If VantagePoint is set to BottomLeft or BottomRight the "
                       "Height + YOffset must be smaller than the SensorHeight."},
        {"FG_TRIGGERQUEUE_FILLLEVEL", "Filllevel of trigger queue."},
        {"FG_APC_STOP_TIMEOUT", ""},
        {"fg_width", "-"},
    };
    kelo::features::test::expectDescriptions(*started, descriptions);
    kelo::features::test::expectPackageFile(*started, "Mk2/SoloAreaRgb.hap");
}

// The index of a "DQVA_" name names it, but only the user parameters and
// "DRA_" names give their id by index.
TEST_F(SoloAreaRgbTest, ADirectQvNameIsCountedButHasNoIdByIndex) {
    kelo::testing::EnvironmentGuard dqva("KELO_ENABLE_DQVA", "On");
    start();
    Fg_Struct* fg = started->fg();
    ASSERT_GT(library->Fg_getNrOfParameter(fg), 156);
    const std::string name = library->Fg_getParameterName(fg, 156);
    ASSERT_EQ(name.rfind("DQVA_", 0), 0u) << name;
    EXPECT_EQ(library->Fg_getParameterId(fg, 156), FG_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(started->lastError(), FG_ERROR_INVALID_PARAMETER);
    EXPECT_GT(wrapper().qvParameterIdByName.at(name), 2000000);
    EXPECT_EQ(library->Fg_getParameterId(fg, 155), 300242);
}

// The tree as it is built, before the defaults move the dependent bounds.
TEST_F(SoloAreaRgbTest, OnePortWithThirtyCategoriesAndItsNodes) {
    AppletTest::start(1);
    const ParameterInfoNode* first = onlyPortZero(*library, started->fg());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(topLevelOf(first),
              (std::vector<std::string>{"Miscellaneous", "Camera Simulator", "Output Format", "Processing",
                                        "Lookup Table", "White Balance", "Image Selector", "Overflow", "Trigger", "ROI",
                                        "Sensor Geometry", "CoaXPress"}));
    expectNodeCounts(first, 30, 149);
    EXPECT_EQ(wrapper().parameterNodeIndex.at(0).size(), 149u);

    ASSERT_NO_FATAL_FAILURE(expectU32Bounds(first, kOneCameraRgbWindow));
    const U32Bounds ranges[] = {
        {FG_CAMERASIMULATOR_WIDTH, 1, 131088, 1},
        {FG_CAMERASIMULATOR_LINE_GAP, 0, 131088, 1},
        {FG_CAMERASIMULATOR_ACTIVE, 1, 2000, 1},
        {FG_DEBUGOUTXPOS, 32, 10912, 1},
        {FG_PIXELDEPTH, 0, 128, 1},
        {FG_CUSTOM_BIT_SHIFT_RIGHT, 0, 15, 1},
    };
    ASSERT_NO_FATAL_FAILURE(expectU32Bounds(first, ranges));
    // Read once the design is, the pixel rate caps the pixel frequency.
    EXPECT_EQ(kelo::testing::nodeOf(first, FG_CAMERASIMULATOR_PIXEL_FREQUENCY)->v.dbl.max, 999.9999999999999);
    EXPECT_EQ(kelo::testing::nodeOf(first, FG_PROCESSING_GAIN)->v.dbl.max, 16384.0);

    // The lookup table: its switch before its type, three colour fields of
    // 16384 entries of 16 bits.
    const ParameterInfoNode* table = expectLookupTableCategory(first);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->v.category.children[1]->v.enumeration.entryCount, 2);
    expectFields(first, {FG_LUT_VALUE_RED, FG_LUT_VALUE_GREEN, FG_LUT_VALUE_BLUE}, 16384, 65535);

    const EntryCount enumerations[] = {
        {FG_PIXELFORMAT, 5}, {FG_FORMAT, 5}, {FG_AREATRIGGERMODE, 3}, {FG_TRIGGEROUT_SELECT_GPO_7, 42}};
    expectEntryCounts(first, enumerations);
    const ParameterInfoNode* formats = kelo::testing::nodeOf(first, FG_PIXELFORMAT);
    EXPECT_STREQ(formats->v.enumeration.entryTexts[4], "RGB16");
    EXPECT_EQ(formats->v.enumeration.entryValues[4], 1029);
    const ParameterInfoNode* gpo = kelo::testing::nodeOf(first, FG_TRIGGERCAMERA_OUT_SELECT);
    for (int32_t i = 0; i < gpo->v.enumeration.entryCount; ++i) {
        EXPECT_EQ(std::strstr(gpo->v.enumeration.entrySymbols[i], "CAM_B"), nullptr);
    }
    EXPECT_EQ(kelo::testing::nodeOf(first, FG_TRANSFER_LEN), nullptr);
}

TEST_F(SoloAreaRgbTest, TwentyFourEventsAndInfo) {
    start();
    Fg_Struct* fg = started->fg();
    EXPECT_EQ(expectEventsNameTheirMasks(*library, fg, wrapper().descriptor().eventBindings), 24u);
    EXPECT_EQ(library->Fg_getEventMask(fg, "FG_TRIGGER_OUTPUT_CAM0"), uint64_t{1} << 23);
    EXPECT_EQ(library->Fg_getEventMask(fg, "FG_OVERFLOW_CAM1"), 0u);

    EXPECT_EQ(kelo::features::infoEnumNamesOf(wrapper().profile).size(), 99u);
    const InfoWord words[] = {{"RGB10", 1026},
                              {"RGB16", 1029},
                              {"FG_COL36", 7},
                              {"FG_COL48", 6},
                              {"CAM_A_NOT_PULSEGEN3", 63},
                              {"PULSEGEN2", 2},
                              {"rgb10", FG_ERROR_INVALID_PARAMETER},
                              {"CAM_B_PULSEGEN0", FG_ERROR_INVALID_PARAMETER},
                              {"ATM_SYNCHRONIZED", FG_ERROR_INVALID_PARAMETER},
                              {"BayerGR8", FG_ERROR_INVALID_PARAMETER}};
    expectInfoWords(*library, words);
    const InfoAnswer answers[] = {{848, 0, 0, 1},
                                  {1045, 0, 0, 1},
                                  {4608, 0, 0, 1},
                                  {4704, 0, 0, 10},
                                  {4704, 1, 0, FG_ERROR_INVALID_PARAMETER},
                                  {2176, 0, 0, 2646},
                                  {2048, 0, 0, 0x20001},
                                  {1040, 0, 0, 0},
                                  {0, 0, 0, -2130}};
    expectInfoAnswers(*library, answers);
    expectInfoText(*library, 4176, "SoloAreaRgb");
    expectInfoText(*library, 4208, "2.1.2.3.20190304.114350");
    expectPictureSize(*library, 3, 7, 2869);
    expectProcessCount(*started, {0u, 5u}, 1);
}

} // namespace
} // namespace kelo::soloareargb::test
