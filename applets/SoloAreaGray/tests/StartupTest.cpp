// SoloAreaGray's tables as a started applet publishes them (registry, tree,
// events, Info), the writes of its start-up defaults, its XML and its
// configuration files: the golden file of a fresh applet and a round trip
// through a second one.
#include "FamilyIds.h"
#include "PortXml.h"
#include "SoloAreaGray.h"

#include <features/framework/AppletDefinitionRows.h>

#include <kelo/testing/AppletTest.h>
#include <kelo/testing/ParameterTree.h>

#include <algorithm>
#include <cstring>
#include <regex>

namespace kelo::soloareagray::test {
namespace {

using namespace kelo::features::test::ids;

struct SoloAreaGrayApplet {
    static constexpr const char* kName = "SoloAreaGray";
    using Wrapper = SoloAreaGray;
};

void expectGolden(const std::string& name, const std::string& actual) {
    kelo::testing::expectGoldenIn(KELO_SAG_GOLDEN_DIR, name, actual);
}

class SoloAreaGrayTest : public kelo::testing::AppletTest<SoloAreaGrayApplet> {
  protected:
    kelo::features::ProcessCache& cache(int32_t camera) { return wrapper().cameras[camera].cache; }
    std::string xml(int32_t port) { return kelo::features::test::portXml(*library, started->fg(), port); }
};

TEST_F(SoloAreaGrayTest, StartsWithoutAWarningOnTheDesignsNames) {
    start(0);
    EXPECT_EQ(warnings(), std::vector<std::string>{});
    ASSERT_EQ(wrapper().qvIds.size(), 152u);
    EXPECT_TRUE(std::all_of(wrapper().qvIds.begin(), wrapper().qvIds.end(), [](int32_t id) { return id > 0; }));
}

TEST_F(SoloAreaGrayTest, RegistryAndTreeAreTheGrayApplets) {
    start();
    Fg_Struct* fg = started->fg();
    EXPECT_EQ(library->Fg_getNrOfParameter(fg), 151);
    EXPECT_STREQ(library->Fg_getParameterName(fg, 71), "FG_LUT_ENABLE");
    EXPECT_STREQ(library->Fg_getParameterName(fg, 76), "FG_LUT_VALUE");
    EXPECT_EQ(library->Fg_getParameterIdByName(fg, "FG_LUT_ENABLE"), 12030);
    EXPECT_EQ(library->Fg_getParameterIdByName(fg, "FG_SCALINGFACTOR_RED"), -2070);
    EXPECT_EQ(setDouble(FG_SCALINGFACTOR_RED, 1.0, 0), -2070);
    char description[128] = "FG_LUT_VALUE";
    EXPECT_EQ(started->get(24114, description, 0, FG_TYPE_CHAR_BUFFER), 0);
    EXPECT_STREQ(description, "Field with LUT Values.");
    for (int32_t port : {0}) {
        const ParameterInfoNode* first = library->Fg_getParameterInfo(fg, port);
        ASSERT_NE(first, nullptr);
        size_t categories = 0;
        size_t features = 0;
        std::vector<std::string> lookupTable;
        kelo::testing::walk(first, [&](const ParameterInfoNode& node) {
            if (node.type == PI_NODE_CATEGORY) {
                ++categories;
                EXPECT_STRNE(node.displayName, "White Balance");
            } else {
                ++features;
            }
            if (node.type == PI_NODE_CATEGORY && std::strcmp(node.displayName, "Lookup Table") == 0) {
                for (int32_t i = 0; i < node.v.category.childCount; ++i) {
                    lookupTable.push_back(node.v.category.children[i]->displayName);
                }
            }
        });
        EXPECT_EQ(categories, 29u);
        EXPECT_EQ(features, 144u);
        EXPECT_EQ(lookupTable, (std::vector<std::string>{"Applet Properties", "Enabled", "Type", "LUT Values",
                                                         "Load File", "Save File"}));
        const ParameterInfoNode* values = kelo::testing::nodeOf(first, FG_LUT_VALUE);
        ASSERT_NE(values, nullptr);
        EXPECT_EQ(values->v.u32Field.elementCount, 16384);
        EXPECT_EQ(values->v.u32Field.max, 65535u);
        const ParameterInfoNode* width = kelo::testing::nodeOf(first, FG_WIDTH);
        EXPECT_EQ(width->v.u32.inc, 32u);
        EXPECT_EQ(width->v.u32.min, 64u);
        EXPECT_EQ(kelo::testing::nodeOf(first, FG_XOFFSET)->v.u32.max, 32640u);
        EXPECT_EQ(kelo::testing::nodeOf(first, FG_CAMERASIMULATOR_WIDTH)->v.u32.max, 65420u);
        EXPECT_EQ(kelo::testing::nodeOf(first, FG_CAMERASIMULATOR_ACTIVE)->v.u32.min, 1u);
        const ParameterInfoNode* formats = kelo::testing::nodeOf(first, FG_FORMAT);
        ASSERT_EQ(formats->v.enumeration.entryCount, 5);
        EXPECT_EQ(formats->v.enumeration.entryValues[4], 1);
        EXPECT_STREQ(formats->v.enumeration.entryTexts[0], "Gray 8bit");
        EXPECT_EQ(kelo::testing::nodeOf(first, FG_AREATRIGGERMODE)->v.enumeration.entryCount, 3);
    }
}

TEST_F(SoloAreaGrayTest, EventsBindTheOneCameraAfterTheDesignsOwnNames) {
    start();
    Fg_Struct* fg = started->fg();
    const struct {
        const char* name;
        uint64_t mask;
    } masks[] = {
        {"FG_OVERFLOW_CAM0", 1u << 0},           {"Device1_Process0_Overflow_Overflow", 1u << 0},
        {"FG_END_OF_FRAME_CAM_PORT_0", 1u << 2}, {"FG_TRIGGER_INPUT3_RISING", 1u << 9},
        {"FG_TRIGGER_OUTPUT_CAM0", 1u << 23},    {"FG_OVERFLOW_CAM1", 0},
    };
    for (const auto& m : masks) {
        EXPECT_EQ(library->Fg_getEventMask(fg, m.name), m.mask) << m.name;
    }
    EXPECT_STREQ(library->Fg_getEventName(fg, 1u << 0), "FG_OVERFLOW_CAM0");
    EXPECT_STREQ(library->Fg_getEventName(fg, 1u << 9), "FG_TRIGGER_INPUT3_RISING");
    // 24 design names and 24 user events.
    EXPECT_EQ(wrapper().eventMaskByName.size(), 48u);
}

TEST_F(SoloAreaGrayTest, InfoAnswersForGray) {
    EXPECT_EQ(library->Info(848, 0, 0, nullptr, nullptr), 0);
    EXPECT_EQ(library->Info(2816, 0, 0, nullptr, nullptr), 1);
    EXPECT_EQ(library->Info(2048, 0, 0, nullptr, nullptr), 0x20001);
    EXPECT_EQ(library->Info(4608, 0, 0, nullptr, nullptr), 1);
    EXPECT_EQ(library->Info(4704, 0, 0, nullptr, nullptr), 9);
    EXPECT_EQ(library->Info(4704, 1, 0, nullptr, nullptr), -2070);
    const struct {
        const char* name;
        int32_t value;
    } names[] = {{"Mono12", 259},
                 {"FG_GRAY16", 1},
                 {"FG_GRAY", 3},
                 {"BayerGR8", -2070},
                 {"fg_gray", -2070},
                 {"FG_COL24", -2070},
                 {"CAM_B_NOT_PULSEGEN3", -2070},
                 {"ATM_SYNCHRONIZED", -2070}};
    for (const auto& n : names) {
        EXPECT_EQ(library->Info(4352, 0, 0, const_cast<char*>(n.name), nullptr), n.value) << n.name;
    }
    const char* text = nullptr;
    EXPECT_EQ(library->Info(4176, 0, 0, nullptr, &text), 0);
    EXPECT_STREQ(text, "SoloAreaGray");
    EXPECT_EQ(library->Info(4128, 0, 0, nullptr, &text), 0);
    EXPECT_STREQ(text, "class=standard,family=acquisition,type=single,sensortype=area,color=gray,interface=cxp,lag=4");
    start();
    EXPECT_EQ(kelo::features::infoEnumNamesOf(wrapper().profile).size(), 99u);
}

TEST_F(SoloAreaGrayTest, DefaultsWriteTheGoldenSequence) {
    start(0);
    std::string lines;
    for (const std::string& line : kelo::sim::journalLines()) {
        lines += line + "\n";
    }
    expectGolden("StartupWrites.txt", lines);
    for (int32_t camera : {0}) {
        EXPECT_EQ(cache(camera).imagePath().FG_PIXELFORMAT, 257);
        EXPECT_EQ(cache(camera).imagePath().FG_FORMAT, 3);
        EXPECT_EQ(cache(camera).lookupTable().FG_LUT_ENABLE, 0);
        EXPECT_EQ(cache(camera).lookupTable().FG_LUT_VALUE_RED[16383], 65535);
        EXPECT_EQ(cache(camera).lookupTable().FG_LUT_VALUE_RED[1], 4);
    }
    EXPECT_EQ(wrapper().triggerOutputSources, (std::array<int32_t, 8>{60, 61, 5, 5, 5, 5, 5, 5}));
    EXPECT_EQ(getDouble(FG_CAMERASIMULATOR_PIXEL_FREQUENCY, 0), 2500.0);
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
    start(0);
    expectGolden("PortA.xml", xml(0));
}

#ifdef KELO_HAVE_ARAVIS
TEST_F(SoloAreaGrayTest, XmlOfEveryPortLoadsIntoAGenicamConsumer) {
    start(0);
    for (int32_t port : {0}) {
        kelo::features::test::expectXmlLoadsIntoAGenicamConsumer(*library, started->fg(), port);
    }
}
#endif

TEST_F(SoloAreaGrayTest, AFreshAppletSavesTheGoldenFile) {
    start(0);
    const std::string file = save("fresh.mcf");
    expectGolden("Fresh.mcf", file);
    EXPECT_EQ(file.find("[Port B]"), std::string::npos);
    const std::regex key("\r\n(FG_[A-Z0-9_]+)=[^\r\n]*;");
    EXPECT_EQ(std::distance(std::sregex_iterator(file.begin(), file.end(), key), std::sregex_iterator()), 89);
    EXPECT_LT(file.find("FG_LUT_ENABLE=0;"), file.find("FG_LUT_TYPE=3;"));
    EXPECT_EQ(file.find("FG_SCALINGFACTOR"), std::string::npos);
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
    const std::string saved = save("saved.mcf");

    started = std::make_unique<kelo::testing::StartedApplet>(*library, 0);
    ASSERT_TRUE(started->started());
    EXPECT_EQ(library->Fg_loadConfig(started->fg(), folder.file("saved.mcf").c_str()), 0);
    EXPECT_EQ(save("again.mcf"), saved);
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
