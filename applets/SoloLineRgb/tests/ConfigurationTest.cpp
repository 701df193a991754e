// The camera configuration file: one "[Port A]" section with the 109 keys of
// the camera and its trigger I/O block, a round trip into a fresh applet, a
// refused value that keeps the one in force, and the actions a load fires.
#include "SoloLineRgbTest.h"

#include <algorithm>
#include <regex>

namespace kelo::sololinergb::test {
namespace {

size_t keyCount(const std::string& file) {
    const std::regex key("\r\n(FG_[A-Z0-9_]+)=[^\r\n]*;");
    return static_cast<size_t>(
        std::distance(std::sregex_iterator(file.begin(), file.end(), key), std::sregex_iterator()));
}

using ConfigurationTest = SoloLineRgbTest;

TEST_F(ConfigurationTest, AFreshAppletSavesTheGoldenFile) {
    start(0);
    const std::string file = save("fresh.mcf");
    expectGolden("Fresh.mcf", file);
    EXPECT_NE(file.find("Typ='SoloLineRgb';\r\nVersion='1.0';"), std::string::npos);
    EXPECT_EQ(file.find("[Port B]"), std::string::npos);
    EXPECT_EQ(keyCount(file), 109u);
    EXPECT_LT(file.find("FG_SCALINGFACTOR_GREEN=1;"), file.find("FG_LUT_ENABLE=0;"));
    EXPECT_LT(file.find("FG_LUT_ENABLE=0;"), file.find("FG_LUT_TYPE=3;"));
    EXPECT_NE(file.find("FG_TRIGGEROUT_GPO_6_SOURCE=5;"), std::string::npos);
}

// Every key is written even while the design cannot report it: the getter's
// failure saves what the applet holds.
TEST_F(ConfigurationTest, EveryKeyIsSavedWhileTheDesignFailsAReport) {
    start(0);
    kelo::sim::failNthSdkCall(kelo::sim::sdkCallCount() + 5, -9);
    const std::string file = save("failing.mcf");
    kelo::sim::failNthSdkCall(0, 0);
    EXPECT_EQ(keyCount(file), 109u);
}

TEST_F(ConfigurationTest, ASavedFileLoadsIntoAFreshAppletAndSavesTheSame) {
    start(0);
    ASSERT_EQ(set(FG_PIXELFORMAT, 1028), 0);
    ASSERT_EQ(set(FG_SENSORWIDTH, 4096), 0);
    ASSERT_EQ(set(FG_WIDTH, 2048), 0);
    ASSERT_EQ(set(FG_XOFFSET, 64), 0);
    ASSERT_EQ(set(FG_VANTAGEPOINT, 1), 0);
    ASSERT_EQ(set(FG_FORMAT, 9), 0);
    ASSERT_EQ(set(FG_LUT_ENABLE, 1), 0);
    ASSERT_EQ(set(FG_PROCESSING_GAMMA, 2.0), 0);
    ASSERT_EQ(set(FG_SCALINGFACTOR_BLUE, 1.5), 0);
    ASSERT_EQ(set(FG_LINETRIGGERMODE, 2), 0);
    ASSERT_EQ(set(FG_LINEEXPOSURE, 500.0), 0);
    ASSERT_EQ(set(FG_TRIGGEROUT_GPO_5_SOURCE, 1031), 0);
    ASSERT_EQ(set(FG_SIGNAL_ANALYZER_0_SOURCE, 2103), 0);
    ASSERT_EQ(set(FG_DIGIO_OUTPUT, 1), 0);
    ASSERT_EQ(set(FG_CAMERASIMULATOR_SELECT_MODE, 0), 0);
    ASSERT_EQ(set(FG_CAMERASIMULATOR_PIXEL_FREQUENCY, 100.0), 0);
    const std::string saved = save("changed.mcf");
    EXPECT_NE(saved.find("FG_DIGIO_OUTPUT=1;"), std::string::npos);

    started.reset();
    start(0);
    writes();
    ASSERT_EQ(library->Fg_loadConfig(started->fg(), folder.file("changed.mcf").c_str()), 0);
    const Lines lines = writes();
    EXPECT_EQ(cache().imagePath().FG_PIXELFORMAT, 1028);
    EXPECT_EQ(cache().imagePath().FG_VANTAGEPOINT, 1);
    EXPECT_EQ(cache().imagePath().FG_FORMAT, 9);
    EXPECT_EQ(cache().lineScan().FG_LINEEXPOSURE, 500.0);
    EXPECT_EQ(getInt(FG_SIGNAL_ANALYZER_0_SOURCE, 0), 2103);
    EXPECT_EQ(getInt(FG_TRIGGEROUT_GPO_3_SOURCE, 0), 5);
    EXPECT_EQ(getInt(FG_TRIGGEROUT_GPO_7_SOURCE, 0), 4);
    EXPECT_EQ(node(FG_PROCESSING_GAMMA)->access, PI_ACCESS_RW);
    EXPECT_EQ(design("Device1_Process0_Buffer_0_XMirror"), 1u);
    // A load fires the software trigger's state and the analysers' clear.
    EXPECT_NE(std::find(lines.begin(), lines.end(), camera("Trigger_Trigger_SoftwareTrgInput=0")), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), block("Analyzer_Clear_Value=1")), lines.end());
    EXPECT_EQ(save("again.mcf"), saved);
}

// A refused value keeps the one in force; the keys after it still load and
// the load reports the refusal at its end.
TEST_F(ConfigurationTest, ARefusedValueKeepsTheOneInForceAndTheLoadGoesOn) {
    start(0);
    std::string file = save("own.mcf");
    file.replace(file.find("FG_WIDTH=1024;"), 14, "FG_WIDTH=10920;");
    file.replace(file.find("FG_TRIGGEROUT_GPO_0_SOURCE=2002;"), 32, "FG_TRIGGEROUT_GPO_0_SOURCE=2010;");
    file.replace(file.find("FG_CUSTOM_SIGNAL_EVENT_1_POLARITY=1;"), 36, "FG_CUSTOM_SIGNAL_EVENT_1_POLARITY=0;");
    EXPECT_EQ(load("refused.mcf", file), -5000);
    EXPECT_EQ(getInt(FG_WIDTH, 0), 1024);
    EXPECT_EQ(design("Device1_Process0_Buffer_0_XLength"), 1024u);
    EXPECT_EQ(getInt(FG_TRIGGEROUT_GPO_0_SOURCE, 0), 2002);
    EXPECT_EQ(getInt(FG_CUSTOM_SIGNAL_EVENT_1_POLARITY, 0), 0);
}

// A file without a key the load needs applies nothing.
TEST_F(ConfigurationTest, AFileWithoutARequiredKeyAppliesNothing) {
    start(0);
    std::string file = save("own.mcf");
    const size_t at = file.find("\r\nFG_CUSTOM_SIGNAL_EVENT_1_POLARITY=");
    ASSERT_NE(at, std::string::npos);
    file.erase(at, file.find(';', at) + 1 - at);
    file.replace(file.find("FG_WIDTH=1024;"), 14, "FG_WIDTH=2048;");
    writes();
    EXPECT_EQ(load("short.mcf", file), -5000);
    EXPECT_EQ(writes(), Lines{});
    EXPECT_EQ(getInt(FG_WIDTH, 0), 1024);
}

} // namespace
} // namespace kelo::sololinergb::test
