// SoloLineRgb's start-up: the design's names it resolves, the registry, the
// tree of its one port, its events, Info and the writes of the defaults.
#include "SoloLineRgbTest.h"

#include <RegistryRows.h>
#include <StartupChecks.h>

#include <features/linescan/LineScanDefinition.h>

#include <kelo/testing/ParameterTree.h>

#include <cstring>
#include <filesystem>
#include <set>

namespace kelo::sololinergb::test {
namespace {

using namespace kelo::features::test;

TEST_F(SoloLineRgbTest, ResolvesEveryQvNameWithoutWarningAndWritesTheGoldenDefaults) {
    AppletTest::start(0);
    const SoloLineRgb& impl = wrapper();
    ASSERT_NO_FATAL_FAILURE(expectEveryQvNameResolved(impl.qvIds, qvNames, 132));
    EXPECT_EQ(warnings(), std::vector<std::string>{});
    const std::string lines = journalText();
    const std::set<uint32_t> dmas = journalDmas();
    // The trigger I/O block is process 1, written through DMA 0.
    EXPECT_EQ(dmas, std::set<uint32_t>{0});
    expectGolden("StartupWrites.txt", lines);
    EXPECT_EQ(lines.find('!'), std::string::npos) << "a default failed";
    EXPECT_EQ(getDouble(FG_LINEEXPOSURE, 0), 19.0);
    EXPECT_EQ(getInt(FG_DIGIO_OUTPUT, 0), 3);
    EXPECT_EQ(getInt(FG_TRIGGEROUT_GPO_6_SOURCE, 0), 5);
}

// Without defaults the caches hold the start values and the routes in force
// are the design's start.
TEST_F(SoloLineRgbTest, FlagsBitZeroKeepsDefinedStartValues) {
    AppletTest::start(1);
    const kelo::features::CameraState& state = wrapper().cameras[0];
    EXPECT_EQ(state.cache.imagePath().FG_PIXELFORMAT, 1025);
    EXPECT_EQ(state.cache.lookupTable().FG_LUT_ENABLE, 0);
    EXPECT_EQ(state.cache.lineScan().FG_LINEPERIODE, 200.0);
    EXPECT_EQ(state.design.simulatorWidth, 1024);
    EXPECT_EQ(state.design.maxPixelRate, 999999999.9999999);
    EXPECT_EQ(getInt(FG_TRIGGEROUT_GPO_0_SOURCE, 0), 2002);
    EXPECT_EQ(getInt(FG_TRIGGEROUT_GPO_4_SOURCE, 0), 5);
    EXPECT_EQ(getInt(FG_SIGNAL_ANALYZER_1_SOURCE, 0), 2100);
    EXPECT_EQ(getInt(FG_TRIGGERCAMERA_SOURCE, 0), 2000);
    for (const std::string& name : kelo::sim::journalNames()) {
        EXPECT_EQ(name.find("Trigger"), std::string::npos) << name;
    }
}

TEST_F(SoloLineRgbTest, PublishesItsParametersWithTheirTexts) {
    start();
    Fg_Struct* fg = started->fg();
    const kelo::features::test::RegistryRow rows[] = {
        {0, "FG_TIMEOUT", 600},
        {73, "FG_SCALINGFACTOR_GREEN", 13030},
        {74, "FG_LUT_ENABLE", 12030},
        {75, "FG_LUT_TYPE", 110017},
        {101, "FG_LINEPERIODE", 96},
        {151, "FG_SIGNAL_ANALYZER_CLEAR", 200438},
        {155, "FG_CUSTOM_SIGNAL_EVENT_1_POLARITY", 200443},
    };
    ASSERT_NO_FATAL_FAILURE(expectRegistry(*library, fg, 156, rows));
    EXPECT_EQ(library->Fg_getParameterIdByName(fg, "fg_lineperiode"), FG_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(library->Fg_getParameterName(fg, 156), nullptr);
    EXPECT_EQ(started->lastError(), FG_ERROR_INVALID_PARAMETER);

    const kelo::features::test::DescriptionRow descriptions[] = {
        {"FG_LUT_ENABLE", "Switch the LUT and processing functionality on or off."},
        {"FG_LUT_VALUE_RED", "Field with red LUT Values."},
        {"FG_APPLET_ID", "Returns the applet id."},
        {"FG_SIGNAL_ANALYZER_1_SOURCE", "Select the signal source analyzer module 0"},
        {"FG_SIGNAL_ANALYZER_CLEAR", "Clear all measurement results. "},
        {"FG_TRANSFER_LEN", ""},
        {"FG_WIDTH_", "-"},
    };
    kelo::features::test::expectDescriptions(*started, descriptions);
    kelo::features::test::expectPackageFile(*started, "Mk2/SoloLineRgb.hap");
    // The process count is answered before the DMA is looked at.
    expectProcessCount(*started, {0u, 5u}, 1);
    int32_t width = 0;
    EXPECT_EQ(started->get(FG_WIDTH, &width, 1, FG_TYPE_UINT32), FG_ERROR_INVALID_PARAMETER);
}

// A "DQVA_" name is published only for an id the design gives: an answer
// below 1 is a failure, not an id.
TEST_F(SoloLineRgbTest, DirectQvNamesOnlyForIdsTheDesignGives) {
    library.reset();
    const std::string copy = folder.file("SoloLineRgb.so");
    std::filesystem::copy_file(kelo::testing::appletPath("SoloLineRgb"), copy);
    kelo::testing::writeFile(folder.file("inspect.conf"),
                             "[SoloLineRgb]\nDevice1_Process0_Buffer_0_XLength=yes\nDevice1_NoSuchParameter=yes\n");
    library = std::make_unique<kelo::testing::AppletLibrary>(copy);
    start();
    Fg_Struct* fg = started->fg();
    ASSERT_EQ(library->Fg_getNrOfParameter(fg), 157);
    EXPECT_STREQ(library->Fg_getParameterName(fg, 156), "DQVA_Device1_Process0_Buffer_0_XLength");
    EXPECT_EQ(library->Fg_getParameterId(fg, 156), FG_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(wrapper().qvParameterIdByName.size(), 1u);
}

// The tree as it is built, before the defaults move the dependent bounds.
TEST_F(SoloLineRgbTest, OnePortWithThirtyCategoriesAnd149Nodes) {
    AppletTest::start(1);
    const ParameterInfoNode* first = onlyPortZero(*library, started->fg());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(topLevelOf(first),
              (std::vector<std::string>{"Miscellaneous", "Camera Simulator", "Output Format", "Processing",
                                        "Lookup Table", "White Balance", "Image Selector", "Overflow",
                                        "Signal Analyzer", "Image Trigger / Flash", "Line Trigger / ExSync",
                                        "Digital I/O", "ROI", "Sensor Geometry", "CoaXPress"}));
    expectNodeCounts(first, 30, 149);
    EXPECT_EQ(wrapper().parameterNodeIndex.at(0).size(), 149u);

    ASSERT_NO_FATAL_FAILURE(expectU32Bounds(first, kOneCameraRgbWindow));
    const U32Bounds ranges[] = {
        {FG_CAMERASIMULATOR_WIDTH, 1, 65480, 1},
        {FG_CAMERASIMULATOR_LINE_GAP, 0, 65480, 1},
        {FG_IMGTRIGGER_ASYNC_HEIGHT, 1, 16777216, 1},
        {FG_CUSTOM_BIT_SHIFT_RIGHT, 0, 15, 1},
    };
    ASSERT_NO_FATAL_FAILURE(expectU32Bounds(first, ranges));
    EXPECT_EQ(kelo::testing::nodeOf(first, FG_CAMERASIMULATOR_PIXEL_FREQUENCY)->v.dbl.max, 999.9999999999999);
    EXPECT_EQ(kelo::testing::nodeOf(first, FG_LINEEXPOSURE)->v.dbl.max, 1048.0);
    EXPECT_EQ(kelo::testing::nodeOf(first, FG_LINETRIGGERDELAY)->v.dbl.max, 1048.568);
    const ParameterInfoNode* word = kelo::testing::nodeOf(first, FG_DIGIO_OUTPUT);
    EXPECT_EQ(word->v.i32.min, -1);
    EXPECT_EQ(word->v.i32.max, 3);
    for (int32_t id : {FG_SIGNAL_ANALYZER_0_PULSE_COUNT, FG_SIGNAL_ANALYZER_1_PULSE_COUNT,
                       FG_SIGNAL_ANALYZER_PULSE_COUNT_DIFFERENCE}) {
        EXPECT_STREQ(kelo::testing::nodeOf(first, id)->unit, "\xb5s") << id;
    }
    EXPECT_STREQ(kelo::testing::nodeOf(first, FG_SIGNAL_ANALYZER_1_SOURCE)->displayName, "Signal Analyzer 1 Source");

    // The lookup table: "Applet Properties", then its switch, then its type.
    ASSERT_NE(expectLookupTableCategory(first), nullptr);
    expectFields(first, {FG_LUT_VALUE_RED, FG_LUT_VALUE_GREEN, FG_LUT_VALUE_BLUE}, 16384, 65535);

    // Only camera 0's signals: 15 sources for the outputs, 19 with the
    // transfers for the analysers and events.
    const EntryCount enumerations[] = {{FG_PIXELFORMAT, 5},
                                       {FG_FORMAT, 5},
                                       {FG_TRIGGERCAMERA_SOURCE, 15},
                                       {FG_TRIGGEROUT_GPO_7_SOURCE, 15},
                                       {FG_SIGNAL_ANALYZER_0_SOURCE, 19},
                                       {FG_CUSTOM_SIGNAL_EVENT_1_SOURCE, 19},
                                       {FG_IMGTRIGGERINSRC, 9}};
    expectEntryCounts(first, enumerations);
    const ParameterInfoNode* analyzer = kelo::testing::nodeOf(first, FG_SIGNAL_ANALYZER_0_SOURCE);
    EXPECT_STREQ(analyzer->v.enumeration.entryTexts[7], "Cam0 Line Transfer Start");
    EXPECT_STREQ(analyzer->v.enumeration.entrySymbols[18], "FG_SIGNAL_GPI_7");
}

TEST_F(SoloLineRgbTest, TwentyThreeEventsAndInfo) {
    start();
    Fg_Struct* fg = started->fg();
    EXPECT_EQ(expectEventsNameTheirMasks(*library, fg, wrapper().descriptor().eventBindings), 23u);
    EXPECT_EQ(library->Fg_getEventMask(fg, "FG_OVERFLOW_CAM0"), 1u);
    EXPECT_EQ(library->Fg_getEventMask(fg, "FG_CUSTOM_SIGNAL_EVENT_1"), uint64_t{1} << 22);
    EXPECT_EQ(library->Fg_getEventMask(fg, "FG_START_OF_FRAME_CAM_PORT_1"), 0u);
    EXPECT_EQ(library->Fg_getEventMask(fg, "Device1_Process1_Trigger_Inputs_InputEvents_InputEvents_Pin0"),
              library->Fg_getEventMask(fg, "FG_TRIGGER_INPUT0_RISING"));

    EXPECT_EQ(kelo::features::lineScanInfoEnumNamesOf(wrapper().profile).size(), 85u);
    const InfoWord words[] = {{"RGB14", 1028},
                              {"FG_COL42", 9},
                              {"FG_ON", 1},
                              {"TRGINSOFTWARE", -1},
                              {"ASYNC_TRIGGER", 2},
                              {"GND", 4},
                              {"FG_SIGNAL_CAM0_FRAME_END", 2103},
                              {"FG_SIGNAL_CAM1_EXSYNC", FG_ERROR_INVALID_PARAMETER},
                              {"fg_on", FG_ERROR_INVALID_PARAMETER},
                              {"", FG_ERROR_INVALID_PARAMETER}};
    expectInfoWords(*library, words);
    EXPECT_EQ(library->Info(4352, 0, 0, nullptr, nullptr), FG_ERROR_INVALID_PARAMETER);
    const InfoAnswer answers[] = {{848, 0, 0, 1},
                                  {2816, 0, 0, 0},
                                  {4608, 0, 0, 1},
                                  {4704, 0, 0, 10},
                                  {4704, 1, 0, FG_ERROR_INVALID_PARAMETER},
                                  {4624, 1, 0, FG_ERROR_INVALID_PARAMETER},
                                  {4656, 0, 1, FG_ERROR_INVALID_PARAMETER},
                                  {4656, 0, 0, 0},
                                  {2176, 0, 0, 2646},
                                  {2048, 0, 0, 0x20001},
                                  {9999, 0, 0, -2130}};
    expectInfoAnswers(*library, answers);
    expectInfoText(*library, 4112, "Capturelets:Line");
    expectInfoText(*library, 4128,
                   "class=standard,family=acquisition,type=single,sensortype=line,color=rgb,interface=cxp,lag=4");
    expectInfoText(*library, 4208, "2.1.1.0.20190304.115014");
    expectPictureSize(*library, 3, 7, 2685);
}

} // namespace
} // namespace kelo::sololinergb::test
