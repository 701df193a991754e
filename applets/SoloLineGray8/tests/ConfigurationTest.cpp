// SoloLineGray8's camera configuration files: the golden file of a freshly
// started applet, round trips into a fresh applet, and loads whose values
// the setters refuse.
#include "SoloLineGray8Fixture.h"
#include <kelo/testing/ConfigurationKeys.h>

namespace kelo::sololinegray8::test {
namespace {

using kelo::sim::Value;

using Configuration = SoloLineGray8Test;

TEST_F(Configuration, AFreshAppletSavesTheGoldenFile) {
    start();
    const std::string file = save();
    kelo::testing::expectGoldenIn(KELO_SLG8_GOLDEN_DIR, "Fresh.mcf", file);
    const std::vector<std::string> keys = kelo::testing::configurationKeys(file);
    ASSERT_EQ(keys.size(), 63u);
    EXPECT_EQ(keys.front(), "FG_PIXELFORMAT");
    EXPECT_EQ(keys.back(), "FG_DIGIO_INPUT");
    EXPECT_NE(file.find("\r\nFG_CAMERASIMULATOR_WIDTH=1040;"), std::string::npos);
    EXPECT_NE(file.find("\r\nFG_CAMERASIMULATOR_LINE_GAP=0;"), std::string::npos);
    EXPECT_EQ(file.find("[Port B]"), std::string::npos);
}

// A state the setters reach saves a file that a fresh applet loads and saves
// again byte for byte.
TEST_F(Configuration, ChangedValuesLoadIntoAFreshApplet) {
    start();
    const struct {
        Param parameter;
        int32_t value;
    } integers[] = {
        {Param::FG_WIDTH, 512},
        {Param::FG_XOFFSET, 1024},
        {Param::FG_HEIGHT, 256},
        {Param::FG_YOFFSET, 40},
        {Param::FG_REVERSE_X, 1},
        {Param::FG_BITALIGNMENT, 0},
        {Param::FG_LINETRIGGERINSRC, 6},
        {Param::FG_SHAFTENCODERON, 1},
        {Param::FG_SHAFTENCODERMODE, 3},
        {Param::FG_IMGTRIGGERMODE, 8},
        {Param::FG_IMGTRIGGER_ASYNC_HEIGHT, 4096},
        {Param::FG_IMGTRIGGERINSRC, -1},
        {Param::FG_DIGIO_OUTPUT, 2},
        {Param::FG_CAMERASIMULATOR_SELECT_MODE, 0},
        {Param::FG_CAMERASIMULATOR_WIDTH, 1001},
        {Param::FG_CAMERASIMULATOR_LINE_GAP, 40},
        {Param::FG_LUT_TYPE, 0},
    };
    for (const auto& v : integers) {
        ASSERT_EQ(setInt(v.parameter, v.value), 0) << idOf(v.parameter);
    }
    const struct {
        Param parameter;
        double value;
    } reals[] = {{Param::FG_LINEPERIODE, 100.0},
                 {Param::FG_LINEEXPOSURE, 150.0},
                 {Param::FG_LINETRIGGERDELAY, 500.0},
                 {Param::FG_CAMERASIMULATOR_PIXEL_FREQUENCY, 41.0},
                 {Param::FG_PROCESSING_GAMMA, 2.0}};
    ASSERT_EQ(setInt(Param::FG_LINETRIGGERMODE, 2), 0);
    for (const auto& v : reals) {
        ASSERT_EQ(setDouble(v.parameter, v.value), 0) << idOf(v.parameter);
    }
    // Back to grabber-controlled lines: the exposure comes down to the period.
    ASSERT_EQ(setInt(Param::FG_LINETRIGGERMODE, 6), 0);
    const std::string saved = save();

    started.reset();
    kelo::sim::reset();
    start();
    ASSERT_EQ(load(saved), 0);
    for (const auto& v : integers) {
        // The simulator's width comes back rounded up to its unit.
        const int32_t expected = v.parameter == Param::FG_CAMERASIMULATOR_WIDTH ? 1020 : v.value;
        EXPECT_EQ(getInt(v.parameter), expected) << idOf(v.parameter);
    }
    EXPECT_EQ(getInt(Param::FG_LINETRIGGERMODE), 6);
    EXPECT_EQ(getDouble(Param::FG_LINEEXPOSURE), 100.0);
    EXPECT_EQ(getDouble(Param::FG_LINETRIGGERDELAY), 500.0);
    EXPECT_EQ(getDouble(Param::FG_CAMERASIMULATOR_PIXEL_FREQUENCY), 41.25);
    EXPECT_EQ(design("Process0_LineMirrorX_AddrGen_LineWidthMinus1_Value"), Value(15u));
    EXPECT_EQ(design("Process0_LineMirrorX_Enable_SelectSource"), Value(1u));
    EXPECT_EQ(design("Process0_Trigger_Trigger_LineTrgInSourceA"), Value(7u));
    EXPECT_EQ(design("Process1_Trigger_SetOut7_Mode"), Value(1u));
    EXPECT_EQ(save("again.mcf"), saved);
}

// A width the setter refuses keeps the width in force, and the load says so.
TEST_F(Configuration, ARefusedWidthKeepsThePreviousOne) {
    start();
    const std::string fresh = save();
    writes();
    EXPECT_EQ(load(withValue(fresh, "FG_WIDTH", "100")), FG_ERROR_CONFIG_REJECTED);
    EXPECT_EQ(getInt(Param::FG_WIDTH), 1024);
    EXPECT_EQ(design("Process0_Buffer_0_DRAM_A_0_XLength"), Value(1024u));
    EXPECT_EQ(save("after.mcf"), fresh);
}

// An x offset beyond the line leaves no room for any width: both are refused
// (no bound wraps below zero) and the file that saves afterwards loads.
TEST_F(Configuration, AnOffsetBeyondTheLineIsRefusedWithoutWrapping) {
    start();
    const std::string fresh = save();
    EXPECT_EQ(load(withValue(fresh, "FG_XOFFSET", "20000")), FG_ERROR_CONFIG_REJECTED);
    EXPECT_EQ(getInt(Param::FG_XOFFSET), 0);
    EXPECT_EQ(getInt(Param::FG_WIDTH), 1024);
    EXPECT_EQ(node(Param::FG_WIDTH)->v.u32.max, 16384u);
    EXPECT_EQ(load(save("after.mcf")), 0);
}

// Every value is cached before a setter runs, so width and x offset are
// checked against each other's values of the file.
TEST_F(Configuration, PartnersAreCheckedAgainstTheFilesValues) {
    start();
    ASSERT_EQ(setInt(Param::FG_XOFFSET, 15360), 0);
    const std::string file = withValue(withValue(save(), "FG_WIDTH", "2048"), "FG_XOFFSET", "0");
    ASSERT_EQ(load(file), 0);
    EXPECT_EQ(getInt(Param::FG_WIDTH), 2048);
    EXPECT_EQ(getInt(Param::FG_XOFFSET), 0);
}

TEST_F(Configuration, AMissingKeyChangesNothingAndInformationKeysAreNotRead) {
    start();
    const std::string fresh = save();
    ASSERT_EQ(setInt(Param::FG_WIDTH, 512), 0);
    const std::string changed = save("changed.mcf");
    EXPECT_EQ(load(withValue(fresh, "FG_PIXELFORMAT", nullptr)), FG_ERROR_CONFIG_REJECTED);
    EXPECT_EQ(load(withValue(fresh, "FG_DIGIO_OUTPUT", nullptr)), FG_ERROR_CONFIG_REJECTED);
    EXPECT_EQ(getInt(Param::FG_WIDTH), 512);
    std::string withoutInformation = fresh;
    for (const char* key : {"FG_CAMERASIMULATOR_ACTIVE", "FG_CAMERASIMULATOR_PASSIVE", "FG_DIGIO_INPUT"}) {
        withoutInformation = withValue(withoutInformation, key, nullptr);
    }
    EXPECT_EQ(load(withoutInformation), 0);
    EXPECT_EQ(getInt(Param::FG_WIDTH), 1024);
    EXPECT_NE(changed, fresh);
}

} // namespace
} // namespace kelo::sololinegray8::test
