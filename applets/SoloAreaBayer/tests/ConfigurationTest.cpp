// The applet's camera configuration file: one "[Port A]" section with the
// 91 keys of its one camera, and a round trip through it.
#include "SoloAreaBayerFixture.h"
#include <kelo/testing/ConfigurationKeys.h>

namespace kelo::soloareabayer::test {
namespace {

// Fixture over a started applet: save() round-trips the configuration through a file in its own
// temporary folder, and the two set overloads choose FG_TYPE_INT32 or FG_TYPE_DOUBLE from the
// argument's type, so set(13000, 1.5) goes as a double.
class ConfigurationTest : public SoloAreaBayerTest {
  protected:
    // Each call overwrites the same camera.mcf and returns the bytes that were written, after
    // checking that Fg_saveConfig returned 0.
    std::string save() {
        const std::string path = folder.file("camera.mcf");
        EXPECT_EQ(library->Fg_saveConfig(started->fg(), path.c_str()), 0);
        return kelo::testing::readBytes(path);
    }
    int32_t set(int32_t id, int32_t value) { return started->set(id, &value, 0, FG_TYPE_INT32); }
    int32_t set(int32_t id, double value) { return started->set(id, &value, 0, FG_TYPE_DOUBLE); }

    // Holds every file the tests write and lives as long as the fixture.
    kelo::testing::TemporaryFolder folder;
};

TEST_F(ConfigurationTest, AFreshAppletSavesTheGoldenFile) {
    start(0);
    const std::string file = save();
    expectGolden("Fresh.mcf", file);
    EXPECT_NE(file.find("[Port A]"), std::string::npos);
    EXPECT_EQ(file.find("[Port B]"), std::string::npos);
    EXPECT_EQ(kelo::testing::configurationKeyCount(file), 91u);
    EXPECT_NE(file.find("FG_CAMERASIMULATOR_PIXEL_FREQUENCY=2500;"), std::string::npos);
}

TEST_F(ConfigurationTest, ASavedFileLoadsIntoAFreshAppletAndSavesTheSame) {
    start(0);
    ASSERT_EQ(set(100, 2048), 0);
    ASSERT_EQ(set(300, 64), 0);
    ASSERT_EQ(set(700, 5), 0);
    ASSERT_EQ(set(300005, 1), 0);
    ASSERT_EQ(set(13000, 1.5), 0);
    ASSERT_EQ(set(200386, 2), 0);
    ASSERT_EQ(set(300219, 12.5), 0);
    const std::string path = folder.file("changed.mcf");
    ASSERT_EQ(library->Fg_saveConfig(started->fg(), path.c_str()), 0);
    const std::string saved = kelo::testing::readBytes(path);

    // The first applet is dropped before a fresh one starts, so the load below begins from
    // defaults and not from the values just set.
    started.reset();
    start(0);
    ASSERT_EQ(library->Fg_loadConfig(started->fg(), path.c_str()), 0);
    const kelo::features::ProcessCache& cache = wrapper().cameras[0].cache;
    EXPECT_EQ(cache.imagePath().FG_WIDTH, 2048);
    EXPECT_EQ(cache.imagePath().FG_XOFFSET, 64);
    EXPECT_EQ(cache.imagePath().FG_FORMAT, 5);
    EXPECT_EQ(cache.lookupTable().FG_LUT_VALUE_RED[0], 16383);
    EXPECT_EQ(cache.whiteBalance().FG_SCALINGFACTOR_RED, 1.5);
    // Source 2 set through 200386 is stored as 52, the camera-A form that Info also gives for
    // CAM_A_PULSEGEN2.
    EXPECT_EQ(wrapper().board().triggerOutputSources[2], 52);
    // The loaded applet must save byte for byte what the changed one saved.
    EXPECT_EQ(save(), saved);
}

} // namespace
} // namespace kelo::soloareabayer::test
