// Camera configuration files of the four ports: the golden file, a round
// trip into a fresh applet, and the load's failures.
#include "QuartetAreaGray8Fixture.h"
#include <kelo/testing/ConfigurationKeys.h>

namespace kelo::quartetareagray8::test {
namespace {

class QuartetConfigurationTest : public QuartetAreaGray8Test {
  protected:
    // The file without one key line of one section.
    static std::string without(const std::string& file, const std::string& section, const std::string& key) {
        const size_t at = file.find("\r\n" + key + "=", file.find(section));
        EXPECT_NE(at, std::string::npos) << key;
        const size_t end = file.find("\r\n", at + 2);
        return file.substr(0, at + 2) + file.substr(end + 2);
    }
};

TEST_F(QuartetConfigurationTest, AFreshAppletSavesTheGoldenFileWithFourSections) {
    start(0);
    const std::string file = save("fresh.mcf");
    expectGolden("Fresh.mcf", file);
    const char* sections[] = {"[Port A]", "[Port B]", "[Port C]", "[Port D]"};
    for (size_t s = 0; s < 4; ++s) {
        const size_t from = file.find(sections[s]);
        ASSERT_NE(from, std::string::npos);
        const size_t to = s + 1 < 4 ? file.find(sections[s + 1]) : file.size();
        EXPECT_EQ(kelo::testing::configurationKeyCount(std::string_view(file).substr(from, to - from)), 63u)
            << sections[s];
    }
    EXPECT_EQ(file.find("[Port E]"), std::string::npos);
}

TEST_F(QuartetConfigurationTest, SavedValuesOfEveryCameraLoadIntoAFreshApplet) {
    start(0);
    // Values away from the defaults, one camera each.
    ASSERT_EQ(setInt(idOf(Param::FG_TIMEOUT), 77, 0), 0);
    ASSERT_EQ(setInt(idOf(Param::FG_XOFFSET), 64, 1), 0);
    ASSERT_EQ(setInt(idOf(Param::FG_TRIGGEROUT_SELECT1), 11, 2), 0);
    ASSERT_EQ(setInt(idOf(Param::FG_AREATRIGGERMODE), 3, 3), 0);
    ASSERT_EQ(setDouble(idOf(Param::FG_TRIGGER_PULSEFORMGEN1_WIDTH), 1.004, 3), 0);
    ASSERT_EQ(setInt(idOf(Param::FG_CAMERASIMULATOR_WIDTH), 1001, 2), 0);
    const std::string saved = save("changed.mcf");

    started.reset();
    kelo::sim::reset();
    start(0);
    ASSERT_EQ(load("changed.mcf", saved), 0);
    EXPECT_EQ(getInt(idOf(Param::FG_TIMEOUT), 0), 77);
    EXPECT_EQ(getInt(idOf(Param::FG_TIMEOUT), 1), 1000000);
    EXPECT_EQ(getInt(idOf(Param::FG_XOFFSET), 1), 64);
    EXPECT_EQ(getInt(idOf(Param::FG_TRIGGEROUT_SELECT1), 2), 11);
    EXPECT_EQ(getInt(idOf(Param::FG_AREATRIGGERMODE), 3), 3);
    // Generator 1's width was truncated to 125 ticks: 1.0 us comes back.
    EXPECT_DOUBLE_EQ(getDouble(idOf(Param::FG_TRIGGER_PULSEFORMGEN1_WIDTH), 3), 1.0);
    // The simulator width in force, rounded up to 8 pixels, is what is saved.
    EXPECT_EQ(getInt(idOf(Param::FG_CAMERASIMULATOR_WIDTH), 2), 1008);
    EXPECT_EQ(save("again.mcf"), save("again2.mcf"));
}

TEST_F(QuartetConfigurationTest, RefusedValuesKeepTheOldOnesAndMissingKeysOrFilesFail) {
    start(0);
    const std::string fresh = save("fresh.mcf");
    // A width the setter refuses: the load goes on and reports it at the end.
    std::string wide = fresh;
    const size_t at = wide.find("FG_WIDTH=1024", wide.find("[Port C]"));
    ASSERT_NE(at, std::string::npos);
    wide.replace(at, 13, "FG_WIDTH=1000");
    EXPECT_EQ(load("wide.mcf", wide), FG_ERROR_CONFIG_REJECTED);
    EXPECT_EQ(getInt(idOf(Param::FG_WIDTH), 2), 1024);
    EXPECT_EQ(getInt(idOf(Param::FG_HEIGHT), 3), 1024);

    EXPECT_EQ(load("short.mcf", without(fresh, "[Port D]", "FG_TRIGGEROUT_SELECT0")), FG_ERROR_CONFIG_REJECTED);
    // The simulator's active and passive parts are never read.
    EXPECT_EQ(load("info.mcf", without(fresh, "[Port A]", "FG_CAMERASIMULATOR_ACTIVE")), 0);

    // A missing file: the result and the last error agree.
    const std::string missing = folder.file("missing.mcf");
    EXPECT_EQ(library->Fg_loadConfig(started->fg(), missing.c_str()), FG_ERROR_FILE_MISSING);
    EXPECT_EQ(started->lastError(), FG_ERROR_FILE_MISSING);
}

} // namespace
} // namespace kelo::quartetareagray8::test
