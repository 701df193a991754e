// Camera configuration files: the golden file of a freshly started applet,
// save and load round trips, refused values and write errors.
#include "SoloAreaGray8Fixture.h"
#include <kelo/testing/ConfigurationKeys.h>

#include <kelo/testing/GoldenFile.h>
#include <kelo/testing/TiffTools.h>

#include <algorithm>

namespace kelo::soloareagray8::test {
namespace {

using kelo::features::Param;

class Configuration : public SoloAreaGray8Test {
  protected:
    std::string save(const std::string& name) {
        const std::string path = folder.file(name);
        EXPECT_EQ(library->Fg_saveConfig(started->fg(), path.c_str()), 0);
        return kelo::testing::readBytes(path);
    }
    int32_t load(const std::string& name, const std::string& bytes) {
        const std::string path = folder.file(name);
        kelo::testing::writeFile(path, bytes);
        return library->Fg_loadConfig(started->fg(), path.c_str());
    }
    // The file with one key's line replaced, or removed when `line` is empty.
    static std::string withLine(const std::string& file, const std::string& key, const std::string& line) {
        const size_t at = file.find("\r\n" + key + "=");
        EXPECT_NE(at, std::string::npos) << key;
        const size_t end = file.find("\r\n", at + 2);
        return file.substr(0, at + 2) + (line.empty() ? "" : line + "\r\n") + file.substr(end + 2);
    }
};

TEST_F(Configuration, AFreshAppletSavesTheGoldenFile) {
    start();
    const std::string file = save("fresh.mcf");
    kelo::testing::expectGoldenIn(KELO_SAG8_GOLDEN_DIR, "Fresh.mcf", file);
    EXPECT_EQ(kelo::testing::configurationKeyCount(file), 85u);
    EXPECT_EQ(file.find("[Port B]"), std::string::npos);
}

TEST_F(Configuration, SavedValuesLoadIntoAFreshApplet) {
    start();
    const struct {
        Param parameter;
        int32_t value;
    } values[] = {
        {Param::FG_WIDTH, 512},
        {Param::FG_YOFFSET, 40},
        {Param::FG_NOISEFILTER, 1},
        {Param::FG_TRIGGERCAMERA_GPO2, 6},
        {Param::FG_TRIGGEROUT_SELECT3, 9},
        {Param::FG_TRIGGERIN_BYPASS_SRC, 3},
        {Param::FG_SHADING_GAIN_CORRECTION_MODE, 3},
        {Param::FG_SHADING_DEAD_PIXEL_INTERPOLATION_THRESHOLD, 7},
        {Param::FG_SHADING_DEAD_PIXEL_INTERPOLATION_ENABLE, 1},
    };
    for (const auto& v : values) {
        ASSERT_EQ(setInt(v.parameter, v.value), 0) << kelo::features::idOf(v.parameter);
    }
    ASSERT_EQ(setDouble(Param::FG_SHADING_GAIN_NORMALIZATION_VALUE, 100.5), 0);
    ASSERT_EQ(setText(Param::FG_SHADING_BLACK_FILENAME, folder.file("no such black.tif")), 0);
    const std::string saved = save("changed.mcf");

    started.reset();
    start();
    kelo::sim::clearJournal();
    // The apply that ends the load cannot read the black image; the load
    // still succeeds.
    ASSERT_EQ(load("changed.mcf", saved), 0);
    for (const auto& v : values) {
        EXPECT_EQ(getInt(v.parameter), v.value) << kelo::features::idOf(v.parameter);
    }
    EXPECT_EQ(getDouble(Param::FG_SHADING_GAIN_NORMALIZATION_VALUE), 100.5);
    EXPECT_EQ(getText(Param::FG_SHADING_BLACK_FILENAME), folder.file("no such black.tif"));
    EXPECT_EQ(design("Device1_Process0_Buffer_0_DRAM_A_1_XLength"), kelo::sim::Value(512u));
    EXPECT_EQ(design("Device1_Process0_Shading_ShadingBuffer_1_YOffset"), kelo::sim::Value(40u));
    EXPECT_EQ(design("Device1_Process0_NoiseFilter_EnableDeadPixelReplacement_Value"), kelo::sim::Value(1u));
    EXPECT_EQ(save("again.mcf"), saved);
}

TEST_F(Configuration, ARefusedValueKeepsThePreviousOneAndFailsTheLoad) {
    start();
    const std::string saved = save("fresh.mcf");
    ASSERT_EQ(setInt(Param::FG_NOISEFILTER, 1), 0);
    const std::string file =
        withLine(withLine(saved, "FG_TRIGGEROUT_SELECT0", "FG_TRIGGEROUT_SELECT0=99;"),
                 "FG_SHADING_DEAD_PIXEL_INTERPOLATION_THRESHOLD", "FG_SHADING_DEAD_PIXEL_INTERPOLATION_THRESHOLD=300;");
    EXPECT_EQ(load("refused.mcf", file), -5000);
    EXPECT_EQ(getInt(Param::FG_TRIGGEROUT_SELECT0), 6);
    EXPECT_EQ(getInt(Param::FG_SHADING_DEAD_PIXEL_INTERPOLATION_THRESHOLD), 0);
    // The other keys were applied.
    EXPECT_EQ(getInt(Param::FG_NOISEFILTER), 0);

    // A file without a key that is read changes nothing.
    ASSERT_EQ(setInt(Param::FG_NOISEFILTER, 1), 0);
    EXPECT_EQ(load("missing.mcf", withLine(saved, "FG_SHADING_GRAY_FILENAME", "")), -5000);
    EXPECT_EQ(getInt(Param::FG_NOISEFILTER), 1);
    // Keys saved for information only need not be there.
    EXPECT_EQ(load("informative.mcf",
                   withLine(withLine(saved, "FG_CAMERASIMULATOR_ACTIVE", ""), "FG_CAMERASIMULATOR_PASSIVE", "")),
              0);
    // Any name holding ".mcf" is a configuration file.
    EXPECT_EQ(load("settings.mcf.old", saved), 0);
}

// The shading apply ends a load that applied the port section; a load that
// applied nothing (a file of the header alone, a file missing a key) writes
// nothing at all, the apply's coefficient loads among them.
TEST_F(Configuration, OnlyALoadThatAppliedItsSectionEndsWithTheShadingApply) {
    start();
    const std::string black = folder.file("black.tif");
    const std::string gray = folder.file("gray.tif");
    kelo::testing::makeGrayTiff(black, std::vector<uint8_t>(8, 1), 4, 2);
    kelo::testing::makeGrayTiff(gray, std::vector<uint8_t>(8, 200), 4, 2);
    ASSERT_EQ(setText(Param::FG_SHADING_BLACK_FILENAME, black), 0);
    ASSERT_EQ(setText(Param::FG_SHADING_GRAY_FILENAME, gray), 0);
    // Applied, so that the apply that ends the load computes what it holds.
    ASSERT_EQ(setInt(Param::FG_SHADING_APPLY_SETTINGS, 1), 0);
    const std::string saved = save("shading.mcf");
    const std::string header = saved.substr(0, saved.find("[Port A]"));
    for (const std::string& file : {header, withLine(saved, "FG_SHADING_GRAY_FILENAME", "")}) {
        kelo::sim::clearJournal();
        EXPECT_EQ(load("nothing.mcf", file), -5000);
        EXPECT_EQ(kelo::sim::journalLines(), std::vector<std::string>{});
    }
    kelo::sim::clearJournal();
    ASSERT_EQ(load("whole.mcf", saved), 0);
    const std::vector<std::string> names = kelo::sim::journalNames();
    EXPECT_EQ(std::count_if(names.begin(), names.end(),
                            [](const std::string& name) { return name.ends_with("_LoadCoefficients"); }),
              2);
    EXPECT_EQ(save("again.mcf"), saved);
}

// Whether or not the names were applied, the file holds the normalization
// value that the apply ending its load leaves, so that it loads back to
// itself: the measuring modes save what they measure, the others their value.
// Each state is a test of its own: an apply writes full-size coefficient
// files, which takes seconds under the sanitizers.
class ShadingStates : public Configuration, public ::testing::WithParamInterface<size_t> {};

TEST_P(ShadingStates, EveryShadingStateLoadsBackToTheSameFile) {
    const std::string black = folder.file("black.tif");
    const std::string gray = folder.file("gray.tif");
    const std::string darkGray = folder.file("dark gray.tif");
    kelo::testing::makeGrayTiff(black, std::vector<uint8_t>(8, 1), 4, 2);
    kelo::testing::makeGrayTiff(gray, std::vector<uint8_t>(8, 200), 4, 2);
    kelo::testing::makeGrayTiff(darkGray, std::vector<uint8_t>(8, 0), 4, 2);
    const std::string missing = folder.file("no such gray.tif");
    constexpr int32_t kModeAsStarted = -1;
    const struct {
        const char* what;
        int32_t mode;
        std::string blackName;
        std::string grayName;
        bool applied;
        bool blackDroppedAfterApply;
        const char* saved; // the normalization value's text in the file
    } cases[] = {
        {"as started, names not applied", kModeAsStarted, black, gray, false, false, "199"},
        {"as started, black only", kModeAsStarted, black, "", false, false, "255"},
        {"maximum, no names", 0, "", "", false, false, "0"},
        {"maximum, black dropped after the apply", 0, black, gray, true, true, "200"},
        {"maximum, gray missing", 0, black, missing, false, false, "0"},
        {"mean, not applied", 1, black, gray, false, false, "199"},
        {"mean below the black level", 1, black, darkGray, false, false, "0"},
        {"maximum range, applied", 2, black, gray, true, false, "255"},
        {"custom, not applied", 3, black, gray, false, false, "100.5"},
    };
    static_assert(sizeof(cases) / sizeof(cases[0]) == 9,
                  "the instantiation below runs every row of the shading states table");
    {
        const auto& c = cases[GetParam()];
        SCOPED_TRACE(c.what);
        start();
        if (c.mode != kModeAsStarted) {
            ASSERT_EQ(setInt(Param::FG_SHADING_GAIN_CORRECTION_MODE, c.mode), 0);
        }
        if (c.mode == 3) {
            ASSERT_EQ(setDouble(Param::FG_SHADING_GAIN_NORMALIZATION_VALUE, 100.5), 0);
        }
        ASSERT_EQ(setText(Param::FG_SHADING_BLACK_FILENAME, c.blackName), 0);
        ASSERT_EQ(setText(Param::FG_SHADING_GRAY_FILENAME, c.grayName), 0);
        if (c.applied) {
            ASSERT_EQ(setInt(Param::FG_SHADING_APPLY_SETTINGS, 1), 0);
        }
        if (c.blackDroppedAfterApply) {
            ASSERT_EQ(setText(Param::FG_SHADING_BLACK_FILENAME, ""), 0);
        }
        const double before = getDouble(Param::FG_SHADING_GAIN_NORMALIZATION_VALUE);
        const std::string saved = save("state.mcf");
        EXPECT_NE(saved.find(std::string("\r\nFG_SHADING_GAIN_NORMALIZATION_VALUE=") + c.saved + ";"),
                  std::string::npos);
        // Saving reads the images; it applies nothing.
        EXPECT_EQ(getDouble(Param::FG_SHADING_GAIN_NORMALIZATION_VALUE), before);

        started.reset();
        start();
        EXPECT_EQ(load("fresh.mcf", saved), 0);
        EXPECT_DOUBLE_EQ(getDouble(Param::FG_SHADING_GAIN_NORMALIZATION_VALUE), std::stod(c.saved));
        EXPECT_EQ(save("fresh again.mcf"), saved);
        started.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(Configuration, ShadingStates, ::testing::Range(size_t{0}, size_t{9}));

TEST_F(Configuration, SavingReportsWriteErrors) {
    start();
    EXPECT_EQ(library->Fg_saveConfig(started->fg(), "/dev/full"), -5001);
}

} // namespace
} // namespace kelo::soloareagray8::test
