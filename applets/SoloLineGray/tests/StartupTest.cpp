// SoloLineGray's start-up: the design's names it resolves, the registry
// without white balance and with one gray table, the tree of its one port,
// its events, Info and the writes of the defaults.
#include "SoloLineGrayTest.h"

#include <RegistryRows.h>
#include <StartupChecks.h>

#include <features/linescan/LineScanDefinition.h>

#include <kelo/testing/ParameterTree.h>

#include <cstring>
#include <set>

namespace kelo::sololinegray::test {
namespace {

using namespace kelo::features::test;

TEST_F(SoloLineGrayTest, ResolvesEveryQvNameWithoutWarningAndWritesTheGoldenDefaults) {
    AppletTest::start(0);
    const SoloLineGray& impl = wrapper();
    ASSERT_NO_FATAL_FAILURE(expectEveryQvNameResolved(impl.qvIds, qvNames, 133));
    EXPECT_EQ(warnings(), std::vector<std::string>{});
    const std::string lines = journalText();
    expectGolden("StartupWrites.txt", lines);
    EXPECT_EQ(lines.find('!'), std::string::npos) << "a default failed";
    EXPECT_EQ(lines.find("WhiteBalance"), std::string::npos);
    EXPECT_EQ(getInt(FG_FORMAT, 0), 3);
    EXPECT_EQ(getInt(FG_DIGIO_OUTPUT, 0), 3);
}

TEST_F(SoloLineGrayTest, FlagsBitZeroKeepsDefinedStartValues) {
    AppletTest::start(1);
    const kelo::features::CameraState& state = wrapper().cameras[0];
    EXPECT_EQ(getInt(FG_PIXELFORMAT, 0), 257);
    EXPECT_EQ(getInt(FG_FORMAT, 0), 3);
    EXPECT_EQ(state.design.simulatorWidth, 1024);
    EXPECT_EQ(state.design.maxPixelRate, 2.5e9);
    EXPECT_EQ(getInt(FG_TRIGGEROUT_GPO_0_SOURCE, 0), 2002);
    EXPECT_EQ(getInt(FG_CAMERASIMULATOR_WIDTH, 0), 1024);
}

TEST_F(SoloLineGrayTest, PublishesItsParametersWithTheirTexts) {
    start();
    Fg_Struct* fg = started->fg();
    const kelo::features::test::RegistryRow rows[] = {
        {0, "FG_TIMEOUT", 600},
        {70, "FG_IMG_SELECT", 25111},
        {71, "FG_LUT_ENABLE", 12030},
        {76, "FG_LUT_VALUE", 300001},
        {77, "FG_LUT_CUSTOM_FILE", 300000},
        {150, "FG_CUSTOM_SIGNAL_EVENT_1_POLARITY", 200443},
    };
    ASSERT_NO_FATAL_FAILURE(expectRegistry(*library, fg, 151, rows));
    EXPECT_EQ(library->Fg_getParameterName(fg, 151), nullptr);
    for (const char* absent : {"FG_SCALINGFACTOR_RED", "FG_LUT_VALUE_RED"}) {
        EXPECT_EQ(library->Fg_getParameterIdByName(fg, absent), FG_ERROR_INVALID_PARAMETER) << absent;
    }
    for (int32_t absent : {FG_SCALINGFACTOR_RED, FG_LUT_VALUE_RED}) {
        double value = 1.0;
        EXPECT_EQ(started->set(absent, &value, 0, FG_TYPE_DOUBLE), FG_ERROR_INVALID_PARAMETER) << absent;
        EXPECT_EQ(started->get(absent, &value, 0, FG_TYPE_DOUBLE), FG_ERROR_INVALID_PARAMETER) << absent;
    }
    const kelo::features::test::DescriptionRow descriptions[] = {{"FG_LUT_VALUE", "Field with LUT Values."},
                                                                 {"FG_LUT_VALUE_GREEN", "-"}};
    kelo::features::test::expectDescriptions(*started, descriptions);
    kelo::features::test::expectPackageFile(*started, "Mk2/SoloLineGray.hap");
    int32_t processes = 0;
    EXPECT_EQ(started->get(FG_NR_OF_PROCESSES, &processes, 3, FG_TYPE_UINT32), 0);
    EXPECT_EQ(processes, 1);
}

TEST_F(SoloLineGrayTest, OnePortWithTwentyNineCategoriesAnd144Nodes) {
    AppletTest::start(1);
    const ParameterInfoNode* first = onlyPortZero(*library, started->fg());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(topLevelOf(first), (std::vector<std::string>{
                                     "Miscellaneous", "Camera Simulator", "Output Format", "Processing", "Lookup Table",
                                     "Image Selector", "Overflow", "Signal Analyzer", "Image Trigger / Flash",
                                     "Line Trigger / ExSync", "Digital I/O", "ROI", "Sensor Geometry", "CoaXPress"}));
    expectNodeCounts(first, 29, 144);

    const U32Bounds ranges[] = {
        {FG_SENSORWIDTH, 64, 32704, 1},
        {FG_WIDTH, 64, 32704, 32},
        {FG_XOFFSET, 0, 32640, 32},
        {FG_HEIGHT, 1, 65535, 1},
        {FG_CAMERASIMULATOR_WIDTH, 1, 65420, 1},
        {FG_CAMERASIMULATOR_LINE_GAP, 0, 65420, 1},
        {FG_DEBUGOUTXPOS, 64, 32704, 1},
    };
    ASSERT_NO_FATAL_FAILURE(expectU32Bounds(first, ranges));
    EXPECT_EQ(kelo::testing::nodeOf(first, FG_CAMERASIMULATOR_PIXEL_FREQUENCY)->v.dbl.max, 2500.0);
    expectFields(first, {FG_LUT_VALUE}, 16384, 65535);
    EXPECT_STREQ(kelo::testing::nodeOf(first, FG_LUT_ENABLE)->displayName, "Enabled");
    const EntryCount enumerations[] = {
        {FG_PIXELFORMAT, 5}, {FG_FORMAT, 5}, {FG_TRIGGEROUT_GPO_0_SOURCE, 15}, {FG_SIGNAL_ANALYZER_1_SOURCE, 19}};
    expectEntryCounts(first, enumerations);
    EXPECT_STREQ(kelo::testing::nodeOf(first, FG_FORMAT)->v.enumeration.entrySymbols[0], "FG_GRAY");
}

TEST_F(SoloLineGrayTest, TwentyThreeEventsAndInfo) {
    start();
    Fg_Struct* fg = started->fg();
    EXPECT_EQ(expectEventsNameTheirMasks(*library, fg, wrapper().descriptor().eventBindings), 23u);

    EXPECT_EQ(kelo::features::lineScanInfoEnumNamesOf(wrapper().profile).size(), 85u);
    const InfoWord words[] = {{"Mono14", 260},
                              {"FG_GRAY16", 1},
                              {"FG_GRAY10", 21},
                              {"RGB8", FG_ERROR_INVALID_PARAMETER},
                              {"FG_COL24", FG_ERROR_INVALID_PARAMETER},
                              {"FG_SIGNAL_CAM0_LINE_END", 2101}};
    expectInfoWords(*library, words);
    const InfoAnswer answers[] = {
        {848, 0, 0, 0}, {2816, 0, 0, 0}, {4608, 0, 0, 1}, {4704, 0, 0, 9}, {4704, 1, 0, FG_ERROR_INVALID_PARAMETER}};
    expectInfoAnswers(*library, answers);
    expectInfoText(*library, 4128,
                   "class=standard,family=acquisition,type=single,sensortype=line,color=gray,interface=cxp,lag=4");
    expectInfoText(*library, 4192, "2.1.2.3");
    expectPictureSize(*library, 0, 0, 2601);
}

} // namespace
} // namespace kelo::sololinegray::test
