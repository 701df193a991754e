// The camera simulator's configuration files load back: whatever sequence of
// sets brought the simulator to its state, the file saved of it loads into a
// fresh applet (result 0), which saves the same file again. The sequences
// are the ones where a rate set outside its own mode left the simulator in a
// state no file could restore, and their neighbours that must stay accepted.
#include <features/vocabulary/ParameterIds.h>

#include <kelo/sim/SimControl.h>
#include <kelo/sim/TestDispatcher.h>
#include <kelo/testing/AppletLibrary.h>
#include <kelo/testing/AppletListTest.h>
#include <kelo/testing/EnvironmentGuard.h>

#include <kelo/fg_applet.h>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace kelo::features::test {
namespace {

struct Set {
    Param parameter;
    double value; // set as a double for the rates, else as a 32-bit integer
    int32_t result;
};

struct Sequence {
    const char* name;
    const char* applet;
    uint32_t dma;
    std::vector<Set> sets;
};

void PrintTo(const Sequence& sequence, std::ostream* out) {
    *out << sequence.name;
}

bool isRate(Param parameter) {
    return parameter == Param::FG_CAMERASIMULATOR_PIXEL_FREQUENCY || parameter == Param::FG_CAMERASIMULATOR_LINERATE ||
           parameter == Param::FG_CAMERASIMULATOR_FRAMERATE;
}

// The simulators' numbers: pixels a tick, pixel clock.
constexpr double kRgbClock = 999999999.9999999; // DuoAreaRgb and DuoLineRgb, 8 pixels a tick
constexpr double kBayerClock = 1.5e9;           // DuoAreaBayer, 12 pixels a tick

constexpr int32_t kRefused = -6000;
constexpr int32_t kPixelFrequency = 0, kLineRate = 1, kFrameRate = 2;

const Sequence kSequences[] = {
    // A pixel frequency set while another rate is in force runs the simulator
    // at one sequence (2000 ticks) a line: 61 frames a second at height 1024,
    // too fast for a line of 20296 pixels, and so refused.
    {"FrameRateModeWideLineThenPixelFrequency",
     "DuoAreaRgb",
     0,
     {{Param::FG_CAMERASIMULATOR_SELECT_MODE, kPixelFrequency, 0},
      {Param::FG_CAMERASIMULATOR_WIDTH, 20296, 0},
      {Param::FG_CAMERASIMULATOR_SELECT_MODE, kFrameRate, 0},
      {Param::FG_CAMERASIMULATOR_PIXEL_FREQUENCY, 1000.0, kRefused}}},
    {"LineRateModeWideLineThenPixelFrequency",
     "DuoLineRgb",
     1,
     {{Param::FG_CAMERASIMULATOR_SELECT_MODE, kPixelFrequency, 0},
      {Param::FG_CAMERASIMULATOR_WIDTH, 21080, 0},
      {Param::FG_CAMERASIMULATOR_SELECT_MODE, kLineRate, 0},
      {Param::FG_CAMERASIMULATOR_PIXEL_FREQUENCY, 1000.0, kRefused}}},
    {"BayerFrameRateModeWideLineThenPixelFrequency",
     "DuoAreaBayer",
     1,
     {{Param::FG_CAMERASIMULATOR_SELECT_MODE, kPixelFrequency, 0},
      {Param::FG_CAMERASIMULATOR_WIDTH, 24000, 0},
      {Param::FG_CAMERASIMULATOR_SELECT_MODE, kFrameRate, 0},
      {Param::FG_CAMERASIMULATOR_PIXEL_FREQUENCY, 1500.0, kRefused}}},
    // The widest line one sequence carries (1999 groups of 8 and one more
    // group of time) still takes the pixel frequency outside its mode.
    {"FrameRateModeWidestLineOneSequenceCarries",
     "DuoAreaRgb",
     1,
     {{Param::FG_CAMERASIMULATOR_SELECT_MODE, kPixelFrequency, 0},
      {Param::FG_CAMERASIMULATOR_WIDTH, 15992, 0},
      {Param::FG_CAMERASIMULATOR_SELECT_MODE, kFrameRate, 0},
      {Param::FG_CAMERASIMULATOR_PIXEL_FREQUENCY, 1000.0, 0},
      {Param::FG_CAMERASIMULATOR_WIDTH, 15992, 0},
      {Param::FG_CAMERASIMULATOR_WIDTH, 15993, kRefused}}},
    // A line rate set while the frame rate is in force runs the simulator at
    // that many lines a second: 90 lines of a 15603-line frame are fewer than
    // the slowest frame rate (0.1), 1600 are not.
    {"FrameRateModeLineRateBelowTheSlowestFrameRate",
     "DuoAreaRgb",
     0,
     {{Param::FG_CAMERASIMULATOR_HEIGHT, 15603, 0},
      {Param::FG_CAMERASIMULATOR_LINERATE, 90.0, kRefused},
      {Param::FG_CAMERASIMULATOR_LINERATE, 1600.0, 0}}},
    // The other rates outside their modes at their ceilings: the line rate
    // that fits the width, the frame rate that fits width and height.
    {"LineRateAtItsCeilingWhileTheFrameRateIsInForce",
     "DuoAreaRgb",
     0,
     {{Param::FG_CAMERASIMULATOR_WIDTH, 4001, 0}, {Param::FG_CAMERASIMULATOR_LINERATE, kRgbClock / (4008 + 8), 0}}},
    {"FrameRateAtItsCeilingWhileTheLineRateIsInForce",
     "DuoLineRgb",
     0,
     {{Param::FG_CAMERASIMULATOR_SELECT_MODE, kLineRate, 0},
      {Param::FG_CAMERASIMULATOR_HEIGHT, 700, 0},
      {Param::FG_CAMERASIMULATOR_FRAMERATE, kRgbClock / (700.0 * (1024 + 8)), 0}}},
    // Widths at the rate modes' bounds, entered unrounded.
    {"BayerWidthAtTheLineRateBound",
     "DuoAreaBayer",
     0,
     {{Param::FG_CAMERASIMULATOR_SELECT_MODE, kLineRate, 0},
      {Param::FG_CAMERASIMULATOR_LINERATE, 100000.0, 0},
      {Param::FG_CAMERASIMULATOR_WIDTH, 14989, kRefused},
      {Param::FG_CAMERASIMULATOR_WIDTH, 14980, 0}}},
    {"BayerHeightAndWidthAtTheFrameRateBound",
     "DuoAreaBayer",
     1,
     {{Param::FG_CAMERASIMULATOR_FRAMERATE, kBayerClock / (1024.0 * (1032 + 12)), 0},
      {Param::FG_CAMERASIMULATOR_HEIGHT, 1025, kRefused},
      {Param::FG_CAMERASIMULATOR_WIDTH, 1033, kRefused},
      {Param::FG_CAMERASIMULATOR_HEIGHT, 512, 0},
      {Param::FG_CAMERASIMULATOR_WIDTH, 2060, 0}}},
    // The frame rate a switch to the frame-rate mode takes over is the one
    // the simulator ran at, after the width and height changed under the
    // pixel frequency.
    {"FrameRateCarriedOverAfterSizesChangedUnderThePixelFrequency",
     "DuoAreaRgb",
     1,
     {{Param::FG_CAMERASIMULATOR_SELECT_MODE, kPixelFrequency, 0},
      {Param::FG_CAMERASIMULATOR_PIXEL_FREQUENCY, 900.0, 0},
      {Param::FG_CAMERASIMULATOR_WIDTH, 9000, 0},
      {Param::FG_CAMERASIMULATOR_HEIGHT, 100, 0},
      {Param::FG_CAMERASIMULATOR_SELECT_MODE, kFrameRate, 0},
      {Param::FG_CAMERASIMULATOR_WIDTH, 9001, 0}}},
};

// The file's lines without the keys a save writes for information only and
// a load never reads: a fresh applet saves its own state for them.
std::vector<std::string> linesWithoutInformationKeys(const std::string& file) {
    static const char* const kKeys[] = {"FG_DEBUGSOURCE=", "FG_DEBUGINENABLE=", "FG_DEBUGOUTENABLE=",
                                        "FG_CAMERASIMULATOR_ACTIVE=", "FG_CAMERASIMULATOR_PASSIVE="};
    std::vector<std::string> kept;
    size_t begin = 0;
    while (begin < file.size()) {
        size_t end = file.find('\n', begin);
        end = end == std::string::npos ? file.size() : end + 1;
        const std::string line = file.substr(begin, end - begin);
        bool information = false;
        for (const char* key : kKeys) {
            information = information || line.starts_with(key);
        }
        if (!information) {
            kept.push_back(line);
        }
        begin = end;
    }
    return kept;
}

// The first line where two saves differ, empty when they agree.
std::string firstDifference(const std::vector<std::string>& saved, const std::vector<std::string>& again) {
    for (size_t i = 0; i < saved.size() || i < again.size(); ++i) {
        const std::string first = i < saved.size() ? saved[i] : "(end)";
        const std::string second = i < again.size() ? again[i] : "(end)";
        if (first != second) {
            return "line " + std::to_string(i + 1) + ": saved " + first + " again " + second;
        }
    }
    return {};
}

std::string appletName(const Sequence& sequence) {
    return sequence.applet;
}

class SimulatorRoundTripTest : public kelo::testing::AppletListTest<Sequence> {
  protected:
    int32_t set(kelo::testing::StartedApplet& applet, const Set& step) {
        const int32_t id = idOf(step.parameter);
        if (isRate(step.parameter)) {
            double value = step.value;
            return applet.set(id, &value, GetParam().dma, FG_TYPE_DOUBLE);
        }
        int32_t value = static_cast<int32_t>(step.value);
        return applet.set(id, &value, GetParam().dma, FG_TYPE_INT32);
    }

    std::vector<std::string> save(kelo::testing::StartedApplet& applet, const char* name) {
        return linesWithoutInformationKeys(saveFile(applet.fg(), name));
    }
};

TEST_P(SimulatorRoundTripTest, TheSavedFileLoadsIntoAFreshAppletAndSavesTheSame) {
    kelo::testing::StartedApplet original(*library, 0);
    ASSERT_TRUE(original.started()) << "start result " << original.startResult();
    for (const Set& step : GetParam().sets) {
        ASSERT_EQ(set(original, step), step.result) << "set " << idOf(step.parameter) << " to " << step.value;
    }
    const std::vector<std::string> saved = save(original, "saved.mcf");

    // Without its defaults: the load alone brings it to the saved state.
    kelo::testing::StartedApplet fresh(*library, 1);
    ASSERT_TRUE(fresh.started()) << "start result " << fresh.startResult();
    EXPECT_EQ(library->Fg_loadConfig(fresh.fg(), folder.file("saved.mcf").c_str()), 0);
    EXPECT_EQ(firstDifference(saved, save(fresh, "again.mcf")), "");
}

INSTANTIATE_TEST_SUITE_P(Sequences, SimulatorRoundTripTest, ::testing::ValuesIn(kSequences),
                         [](const ::testing::TestParamInfo<Sequence>& info) { return info.param.name; });

} // namespace
} // namespace kelo::features::test
