// SoloLineGray's start-up: the design's names it resolves, the registry
// without white balance and with one gray table, the tree of its one port,
// its events, Info and the writes of the defaults.
#include "SoloLineGrayTest.h"

#include <RegistryRows.h>

#include <features/linescan/LineScanDefinition.h>

#include <kelo/testing/ParameterTree.h>

#include <cstring>
#include <set>

namespace kelo::sololinegray::test {
namespace {

TEST_F(SoloLineGrayTest, ResolvesEveryQvNameWithoutWarningAndWritesTheGoldenDefaults) {
    AppletTest::start(0);
    const SoloLineGray& impl = wrapper();
    ASSERT_EQ(impl.qvIds.size(), 133u);
    for (size_t i = 0; i < impl.qvIds.size(); ++i) {
        EXPECT_GE(impl.qvIds[i], 1) << qvNames[i].name;
    }
    EXPECT_EQ(warnings(), std::vector<std::string>{});
    std::string lines;
    for (const std::string& line : kelo::sim::journalLines()) {
        lines += line + "\n";
    }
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
    ASSERT_EQ(library->Fg_getNrOfParameter(fg), 151);
    const kelo::features::test::RegistryRow rows[] = {
        {0, "FG_TIMEOUT", 600},
        {70, "FG_IMG_SELECT", 25111},
        {71, "FG_LUT_ENABLE", 12030},
        {76, "FG_LUT_VALUE", 300001},
        {77, "FG_LUT_CUSTOM_FILE", 300000},
        {150, "FG_CUSTOM_SIGNAL_EVENT_1_POLARITY", 200443},
    };
    kelo::features::test::expectRegistryRows(*library, fg, rows);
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
    const ParameterInfoNode* first = library->Fg_getParameterInfo(started->fg(), 0);
    ASSERT_NE(first, nullptr);
    std::vector<std::string> topLevel;
    for (const ParameterInfoNode* at = first; at != nullptr; at = at->next) {
        topLevel.push_back(at->displayName);
    }
    EXPECT_EQ(topLevel, (std::vector<std::string>{"Miscellaneous", "Camera Simulator", "Output Format", "Processing",
                                                  "Lookup Table", "Image Selector", "Overflow", "Signal Analyzer",
                                                  "Image Trigger / Flash", "Line Trigger / ExSync", "Digital I/O",
                                                  "ROI", "Sensor Geometry", "CoaXPress"}));
    int32_t categories = 0;
    int32_t features = 0;
    kelo::testing::walk(first,
                        [&](const ParameterInfoNode& n) { (n.type == PI_NODE_CATEGORY ? categories : features) += 1; });
    EXPECT_EQ(categories, 29);
    EXPECT_EQ(features, 144);

    const struct {
        int32_t id;
        uint32_t min, max, inc;
    } ranges[] = {
        {FG_SENSORWIDTH, 64, 32704, 1},
        {FG_WIDTH, 64, 32704, 32},
        {FG_XOFFSET, 0, 32640, 32},
        {FG_HEIGHT, 1, 65535, 1},
        {FG_CAMERASIMULATOR_WIDTH, 1, 65420, 1},
        {FG_CAMERASIMULATOR_LINE_GAP, 0, 65420, 1},
        {FG_DEBUGOUTXPOS, 64, 32704, 1},
    };
    for (const auto& r : ranges) {
        const ParameterInfoNode* n = kelo::testing::nodeOf(first, r.id);
        ASSERT_NE(n, nullptr) << r.id;
        EXPECT_EQ(n->v.u32.min, r.min) << r.id;
        EXPECT_EQ(n->v.u32.max, r.max) << r.id;
        EXPECT_EQ(n->v.u32.inc, r.inc) << r.id;
    }
    EXPECT_EQ(kelo::testing::nodeOf(first, FG_CAMERASIMULATOR_PIXEL_FREQUENCY)->v.dbl.max, 2500.0);
    const ParameterInfoNode* table = kelo::testing::nodeOf(first, FG_LUT_VALUE);
    EXPECT_EQ(table->v.u32Field.elementCount, 16384);
    EXPECT_EQ(table->v.u32Field.max, 65535u);
    EXPECT_STREQ(kelo::testing::nodeOf(first, FG_LUT_ENABLE)->displayName, "Enabled");
    const struct {
        int32_t id;
        int32_t entries;
    } enumerations[] = {
        {FG_PIXELFORMAT, 5}, {FG_FORMAT, 5}, {FG_TRIGGEROUT_GPO_0_SOURCE, 15}, {FG_SIGNAL_ANALYZER_1_SOURCE, 19}};
    for (const auto& e : enumerations) {
        EXPECT_EQ(kelo::testing::nodeOf(first, e.id)->v.enumeration.entryCount, e.entries) << e.id;
    }
    EXPECT_STREQ(kelo::testing::nodeOf(first, FG_FORMAT)->v.enumeration.entrySymbols[0], "FG_GRAY");
}

TEST_F(SoloLineGrayTest, TwentyThreeEventsAndInfo) {
    start();
    Fg_Struct* fg = started->fg();
    std::set<uint64_t> masks;
    for (const kelo::core::EventBinding& binding : wrapper().descriptor().eventBindings) {
        const uint64_t mask = library->Fg_getEventMask(fg, binding.userName);
        EXPECT_NE(mask, 0u) << binding.userName;
        EXPECT_STREQ(library->Fg_getEventName(fg, mask), binding.userName);
        masks.insert(mask);
    }
    EXPECT_EQ(masks.size(), 23u);

    EXPECT_EQ(kelo::features::lineScanInfoEnumNamesOf(wrapper().profile).size(), 85u);
    const struct {
        const char* word;
        int32_t value;
    } words[] = {{"Mono14", 260},
                 {"FG_GRAY16", 1},
                 {"FG_GRAY10", 21},
                 {"RGB8", FG_ERROR_INVALID_PARAMETER},
                 {"FG_COL24", FG_ERROR_INVALID_PARAMETER},
                 {"FG_SIGNAL_CAM0_LINE_END", 2101}};
    for (const auto& w : words) {
        EXPECT_EQ(library->Info(4352, 0, 0, const_cast<char*>(w.word), nullptr), w.value) << w.word;
    }
    const struct {
        int32_t query;
        int32_t index;
        int32_t result;
    } answers[] = {{848, 0, 0}, {2816, 0, 0}, {4608, 0, 1}, {4704, 0, 9}, {4704, 1, FG_ERROR_INVALID_PARAMETER}};
    for (const auto& a : answers) {
        EXPECT_EQ(library->Info(a.query, a.index, 0, nullptr, nullptr), a.result) << a.query;
    }
    const char* text = nullptr;
    EXPECT_EQ(library->Info(4128, 0, 0, nullptr, &text), 0);
    EXPECT_STREQ(text, "class=standard,family=acquisition,type=single,sensortype=line,color=gray,interface=cxp,lag=4");
    EXPECT_EQ(library->Info(4192, 0, 0, nullptr, &text), 0);
    EXPECT_STREQ(text, "2.1.2.3");
    uint64_t size = 0;
    const void* picture = nullptr;
    EXPECT_EQ(library->Info(1041, 0, 0, &size, &picture), 0);
    EXPECT_EQ(size, 2601u);
}

} // namespace
} // namespace kelo::sololinegray::test
