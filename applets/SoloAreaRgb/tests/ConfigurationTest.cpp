// The camera configuration file: one "[Port A]" section with the 92 keys of
// the camera and its trigger block, a round trip into a fresh applet, and a
// file of another applet refused before anything is applied.
#include "SoloAreaRgbFixture.h"
#include <kelo/testing/ConfigurationKeys.h>

namespace kelo::soloareargb::test {
namespace {

size_t keyCount(const std::string& file) {
    return kelo::testing::configurationKeyCount(file);
}

using ConfigurationTest = SoloAreaRgbTest;

TEST_F(ConfigurationTest, AFreshAppletSavesTheGoldenFile) {
    start(0);
    const std::string file = save("fresh.mcf");
    expectGolden("Fresh.mcf", file);
    EXPECT_NE(file.find("Typ='SoloAreaRgb';\r\nVersion='2.3';"), std::string::npos);
    EXPECT_NE(file.find("[Port A]"), std::string::npos);
    EXPECT_EQ(file.find("[Port B]"), std::string::npos);
    EXPECT_EQ(keyCount(file), 92u);
    EXPECT_NE(file.find("FG_CAMERASIMULATOR_PIXEL_FREQUENCY=1000;"), std::string::npos);
    EXPECT_LT(file.find("FG_LUT_ENABLE=0;"), file.find("FG_LUT_TYPE=3;"));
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
    // Pulse generator 2 is saved as camera A's, as the output selects it.
    ASSERT_EQ(set(FG_TRIGGEROUT_SELECT_GPO_2, 2), 0);
    ASSERT_EQ(set(FG_CAMERASIMULATOR_SELECT_MODE, 0), 0);
    ASSERT_EQ(set(FG_CAMERASIMULATOR_PIXEL_FREQUENCY, 100.0), 0);
    ASSERT_EQ(set(FG_TRIGGER_PULSEFORMGEN1_WIDTH, 12.5), 0);
    const std::string saved = save("changed.mcf");
    EXPECT_NE(saved.find("FG_TRIGGEROUT_SELECT_GPO_2=52;"), std::string::npos);

    started.reset();
    start(0);
    ASSERT_EQ(library->Fg_loadConfig(started->fg(), folder.file("changed.mcf").c_str()), 0);
    EXPECT_EQ(cache().imagePath().FG_PIXELFORMAT, 1028);
    EXPECT_EQ(cache().imagePath().FG_VANTAGEPOINT, 1);
    EXPECT_EQ(cache().imagePath().FG_XOFFSET, 64);
    EXPECT_EQ(cache().imagePath().FG_FORMAT, 9);
    EXPECT_EQ(cache().lookupTable().FG_LUT_ENABLE, 1);
    EXPECT_EQ(cache().whiteBalance().FG_SCALINGFACTOR_BLUE, 1.5);
    EXPECT_EQ(wrapper().board().triggerOutputSources[2], 52);
    EXPECT_EQ(node(FG_PROCESSING_GAMMA)->access, PI_ACCESS_RW);
    // Gamma 2 over 14 bits: entry 4096 of 16383 is half the 16-bit range.
    EXPECT_EQ(cache().lookupTable().FG_LUT_VALUE_RED[4096], 32769);
    EXPECT_EQ(design("Device1_Process0_Buffer_0_XMirror"), 1u);
    EXPECT_EQ(save("again.mcf"), saved);
}

// A SoloAreaGray file, with its header and a section of the gray design's
// keys, is not this applet's: nothing of it is applied.
TEST_F(ConfigurationTest, AnotherAppletsFileIsRefusedWhole) {
    start(0);
    std::string gray = save("own.mcf");
    const std::string header = "Typ='SoloAreaRgb';\r\nVersion='2.3';";
    gray.replace(gray.find(header), header.size(), "Typ='SoloAreaGray';\r\nVersion='2.4';");
    for (const char* key : {"FG_SCALINGFACTOR_RED", "FG_SCALINGFACTOR_BLUE", "FG_SCALINGFACTOR_GREEN"}) {
        const size_t at = gray.find(std::string("\r\n") + key + "=");
        ASSERT_NE(at, std::string::npos) << key;
        gray.erase(at, gray.find(";", at) + 1 - at);
    }
    gray.replace(gray.find("FG_PIXELFORMAT=1025;"), 20, "FG_PIXELFORMAT=257;");
    gray.replace(gray.find("FG_WIDTH=1024;"), 14, "FG_WIDTH=4096;");
    writes();
    EXPECT_EQ(load("gray.mcf", gray), -5000);
    EXPECT_EQ(writes(), Lines{});
    EXPECT_EQ(cache().imagePath().FG_WIDTH, 1024);
    EXPECT_EQ(cache().imagePath().FG_PIXELFORMAT, 1025);
    EXPECT_EQ(save("after.mcf"), save("own.mcf"));
}

// A refused value keeps the one in force; the keys after it still load.
TEST_F(ConfigurationTest, ARefusedValueDoesNotStopTheLoad) {
    start(0);
    std::string file = save("own.mcf");
    file.replace(file.find("FG_WIDTH=1024;"), 14, "FG_WIDTH=10920;");
    file.replace(file.find("FG_TIMEOUT=1000000;"), 19, "FG_TIMEOUT=77;");
    EXPECT_EQ(load("wide.mcf", file), -5000);
    EXPECT_EQ(getInt(FG_WIDTH, 0), 1024);
    EXPECT_EQ(design("Device1_Process0_Buffer_0_XLength"), 1024u);
    EXPECT_EQ(getInt(FG_TIMEOUT, 0), 77);
}

} // namespace
} // namespace kelo::soloareargb::test
