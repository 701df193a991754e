// The area trigger's timing in configuration files, on every applet of the
// harness list that is built and has pulse-form generators. A timing check
// ties the trigger rate to each generator's delay, width and downscale, and
// each of those to the others of its generator; a port section gives the
// rate before the generators, and each generator's downscale before its
// delay and width. Every state the setters reach saves a file that loads,
// whatever the applet held before, and saves back byte for byte; a load
// whose refused key leaves a time the rate does not hold settles to a state
// whose file loads; the published longest delay and width are values the
// setters take.
#include <kelo/sim/SimControl.h>
#include <kelo/sim/TestDispatcher.h>
#include <kelo/testing/AppletLibrary.h>
#include <kelo/testing/AppletListTest.h>
#include <kelo/testing/EnvironmentGuard.h>
#include <kelo/testing/GoldenFile.h>
#include <kelo/testing/ParameterTree.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kSlowestRate = 0.0291038304567337; // a period of 2^32 ticks of 8 ns
constexpr int32_t kConfigRejected = -5000;

// The parameters a state sets. A generator's parameter names every generator
// the applet has, or only the one given.
enum class Key { Rate, Mode, State, Downscale, Phase, Delay, Width };

struct Step {
    Key key;
    double value;
    int32_t generator = -1; // -1: each generator
};

struct TimingState {
    const char* name;
    std::vector<Step> steps; // in an order the setters take from a fresh applet
};

// Each state holds pairs of tied values that a fresh applet's defaults (8 Hz,
// delays 0, widths 4 us, the older 8-bit gray designs' first width 4000 us,
// downscales 1), or the state before or after it in the table, would refuse
// if its keys were set in file order against what the applet held.
const std::vector<TimingState> kStates = {
    // The trigger state's key, before the rate, starts the generator at the
    // file's rate.
    {"short widths at a high rate, the generator running", {{Key::Width, 1}, {Key::Rate, 400000}, {Key::State, 0}}},
    // Between ticks: a truncating generator's width read back as a decimal
    // must come back as the same tick count.
    {"long delays and times between ticks at one frame per second",
     {{Key::Rate, 1}, {Key::Delay, 500000.0041}, {Key::Width, 8.0085}}},
    {"downscaled times at 100 kHz",
     {{Key::Downscale, 7}, {Key::Phase, 6, 0}, {Key::Width, 60}, {Key::Delay, 65}, {Key::Rate, 100000}}},
    {"the longest times at the slowest rate",
     {{Key::Rate, kSlowestRate}, {Key::Width, 34359738}, {Key::Delay, 34000000}}},
    {"downscaled widths at 1 MHz",
     {{Key::Downscale, 5}, {Key::Phase, 4, 0}, {Key::Width, 4.504}, {Key::Rate, 1000000}}},
};

// A started applet whose board is forgotten with it: an applet started later
// at the same address would otherwise find the design values it left.
class OwnBoardApplet {
  public:
    explicit OwnBoardApplet(kelo::testing::AppletLibrary& library)
        : started(std::make_unique<kelo::testing::StartedApplet>(library)) {}
    ~OwnBoardApplet() {
        void* board = started->board();
        started.reset();
        kelo::sim::forgetBoard(board);
    }
    OwnBoardApplet(const OwnBoardApplet&) = delete;
    OwnBoardApplet& operator=(const OwnBoardApplet&) = delete;

    kelo::testing::StartedApplet* operator->() { return started.get(); }

  private:
    std::unique_ptr<kelo::testing::StartedApplet> started;
};

class TriggerTimingFilesTest : public kelo::testing::AppletListTest<> {
  protected:
    void SetUp() override {
        AppletListTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        OwnBoardApplet applet(*library);
        ASSERT_TRUE(applet->started()) << "start result " << applet->startResult();
        double value = 0;
        while (cameras < 8 &&
               applet->get(id(applet, "FG_TRIGGER_FRAMESPERSECOND"), &value, cameras, FG_TYPE_DOUBLE) == 0) {
            ++cameras;
        }
        while (generators < 4 &&
               applet->get(generatorId(applet, generators, "WIDTH"), &value, 0, FG_TYPE_DOUBLE) == 0) {
            ++generators;
        }
        if (cameras == 0 || generators == 0) {
            GTEST_SKIP() << GetParam() << " has no pulse-form generators";
        }
    }

    int32_t id(OwnBoardApplet& applet, const std::string& name) {
        return library->Fg_getParameterIdByName(applet->fg(), name.c_str());
    }
    int32_t generatorId(OwnBoardApplet& applet, int32_t generator, const std::string& part) {
        return id(applet, "FG_TRIGGER_PULSEFORMGEN" + std::to_string(generator) + "_" + part);
    }

    int32_t setDouble(OwnBoardApplet& applet, int32_t parameter, double value, uint32_t dma) {
        return applet->set(parameter, &value, dma, FG_TYPE_DOUBLE);
    }
    int32_t setInt(OwnBoardApplet& applet, int32_t parameter, int32_t value, uint32_t dma) {
        return applet->set(parameter, &value, dma, FG_TYPE_INT32);
    }
    double getDouble(OwnBoardApplet& applet, int32_t parameter, uint32_t dma) {
        double value = -1;
        EXPECT_EQ(applet->get(parameter, &value, dma, FG_TYPE_DOUBLE), 0) << parameter;
        return value;
    }

    // Sets the state on every camera; false when a setter refused a step.
    bool apply(OwnBoardApplet& applet, const TimingState& state) {
        static const char* const kGeneratorParts[] = {"", "", "", "DOWNSCALE", "DOWNSCALE_PHASE", "DELAY", "WIDTH"};
        for (uint32_t camera = 0; camera < cameras; ++camera) {
            for (const Step& step : state.steps) {
                int32_t result = 0;
                switch (step.key) {
                case Key::Rate:
                    result = setDouble(applet, id(applet, "FG_TRIGGER_FRAMESPERSECOND"), step.value, camera);
                    break;
                case Key::Mode:
                case Key::State:
                    result =
                        setInt(applet, id(applet, step.key == Key::Mode ? "FG_AREATRIGGERMODE" : "FG_TRIGGERSTATE"),
                               static_cast<int32_t>(step.value), camera);
                    break;
                default:
                    for (int32_t g = 0; g < generators && result == 0; ++g) {
                        if (step.generator >= 0 && step.generator != g) {
                            continue;
                        }
                        const int32_t parameter = generatorId(applet, g, kGeneratorParts[static_cast<int>(step.key)]);
                        result = step.key == Key::Delay || step.key == Key::Width
                                     ? setDouble(applet, parameter, step.value, camera)
                                     : setInt(applet, parameter, static_cast<int32_t>(step.value), camera);
                    }
                }
                EXPECT_EQ(result, 0) << state.name << ", camera " << camera << ", step " << &step - &state.steps[0];
                if (result != 0) {
                    return false;
                }
            }
        }
        return true;
    }

    std::string save(OwnBoardApplet& applet) { return saveFile(applet->fg()); }
    int32_t load(OwnBoardApplet& applet, const std::string& bytes) { return loadFile(applet->fg(), bytes); }

    // The file with a key of the first port's section given another value.
    static std::string withValue(const std::string& file, const std::string& key, const std::string& value) {
        const size_t at = file.find("\n" + key + "=");
        EXPECT_NE(at, std::string::npos) << key;
        const size_t start = at + key.size() + 2;
        std::string changed = file;
        return changed.replace(start, file.find(';', start) - start, value);
    }

    uint32_t cameras = 0;
    int32_t generators = 0;
};

// Each state's file loads into a fresh applet, and into one applet that goes
// through every state forward and back, so that each state's file meets the
// states on both sides of it; each load saves back the file it loaded.
TEST_P(TriggerTimingFilesTest, EveryStateLoadsWhateverTheAppletHeld) {
    std::vector<std::string> files;
    for (const TimingState& state : kStates) {
        OwnBoardApplet applet(*library);
        ASSERT_TRUE(applet->started());
        ASSERT_TRUE(apply(applet, state));
        files.push_back(save(applet));
    }
    for (size_t i = 0; i < kStates.size(); ++i) {
        OwnBoardApplet fresh(*library);
        ASSERT_TRUE(fresh->started());
        EXPECT_EQ(load(fresh, files[i]), 0) << kStates[i].name;
        EXPECT_EQ(save(fresh), files[i]) << kStates[i].name;
    }
    OwnBoardApplet applet(*library);
    ASSERT_TRUE(applet->started());
    std::vector<size_t> order;
    for (size_t i = 0; i < kStates.size(); ++i) {
        order.push_back(i);
    }
    for (size_t i = kStates.size() - 1; i-- > 0;) {
        order.push_back(i);
    }
    for (size_t i : order) {
        EXPECT_EQ(load(applet, files[i]), 0) << kStates[i].name;
        EXPECT_EQ(save(applet), files[i]) << kStates[i].name;
    }
}

// A file that a fresh applet refuses in part: the load reports it, each
// refused key keeps the applet's value, the rate comes down where a refused
// width no longer fits it, and what the applet then holds saves a file that
// loads into a fresh applet and saves back byte for byte.
TEST_P(TriggerTimingFilesTest, ARefusedTimeLeavesAStateWhoseFileLoads) {
    OwnBoardApplet source(*library);
    ASSERT_TRUE(source->started());
    const double freshRate = getDouble(source, id(source, "FG_TRIGGER_FRAMESPERSECOND"), 0);
    const double freshWidth = getDouble(source, generatorId(source, 0, "WIDTH"), 0);
    // The design's name of the first generator's width on the first camera.
    kelo::sim::clearJournal();
    ASSERT_EQ(setDouble(source, generatorId(source, 0, "WIDTH"), 5, 0), 0);
    const std::vector<std::string> names = kelo::sim::journalNames();
    ASSERT_FALSE(names.empty());
    const std::string widthName = names.back();
    ASSERT_NE(widthName.find("PulseFormGenerator0_Width"), std::string::npos) << widthName;
    ASSERT_TRUE(apply(source, kStates.front())); // short widths at 400 kHz
    const std::string shortWidths = save(source);
    OwnBoardApplet downscaled(*library);
    ASSERT_TRUE(apply(downscaled, kStates.back())); // widths of 4.504 us over 5 at 1 MHz
    const std::string downscaledWidths = save(downscaled);

    const struct {
        const char* name;
        std::string file;
        bool widthWriteFails;
        // The first camera's rate, and the width of the generator after the load.
        double rate;
        int32_t generator;
        double width;
    } cases[] = {
        // The rate fits the file's widths and is taken; the first width then
        // fails to reach the design and keeps the fresh one.
        {"a width the design fails to take", shortWidths, true, 1e6 / (freshWidth + 0.008), 0, freshWidth},
        // The rate does not fit the width the design keeps and is refused too.
        {"a width below the range", withValue(shortWidths, "FG_TRIGGER_PULSEFORMGEN0_WIDTH", "0.5"), false, freshRate,
         0, freshWidth},
        // The rate does not fit the second width over the downscale the
        // design keeps; at the fresh rate that width is taken.
        {"a downscale above the range", withValue(downscaledWidths, "FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE", "9"), false,
         freshRate, 1, 4.504},
    };
    for (const auto& row : cases) {
        OwnBoardApplet applet(*library);
        ASSERT_TRUE(applet->started());
        if (row.widthWriteFails) {
            kelo::sim::failWrites(widthName, -5);
        }
        EXPECT_EQ(load(applet, row.file), kConfigRejected) << row.name;
        kelo::sim::clearFailWrites(widthName);
        EXPECT_DOUBLE_EQ(getDouble(applet, id(applet, "FG_TRIGGER_FRAMESPERSECOND"), 0), row.rate) << row.name;
        EXPECT_DOUBLE_EQ(getDouble(applet, generatorId(applet, row.generator, "WIDTH"), 0), row.width) << row.name;
        const std::string settled = save(applet);
        OwnBoardApplet fresh(*library);
        ASSERT_TRUE(fresh->started());
        EXPECT_EQ(load(fresh, settled), 0) << row.name;
        EXPECT_EQ(save(fresh), settled) << row.name;
    }
}

// At the slowest rate the published longest delay and width of every
// generator are taken at the smallest and the largest downscale and read back
// within their ranges.
TEST_P(TriggerTimingFilesTest, PublishedLongestTimesAreTakenAtTheSlowestRate) {
    OwnBoardApplet applet(*library);
    ASSERT_TRUE(applet->started());
    for (uint32_t camera = 0; camera < cameras; ++camera) {
        ASSERT_EQ(setDouble(applet, id(applet, "FG_TRIGGER_FRAMESPERSECOND"), kSlowestRate, camera), 0);
        const ParameterInfoNode* tree = library->Fg_getParameterInfo(applet->fg(), static_cast<int32_t>(camera));
        ASSERT_NE(tree, nullptr);
        for (int32_t g = 0; g < generators; ++g) {
            for (const int32_t downscale : {1, 7}) {
                ASSERT_EQ(setInt(applet, generatorId(applet, g, "DOWNSCALE"), downscale, camera), 0);
                for (const char* part : {"DELAY", "WIDTH"}) {
                    const int32_t parameter = generatorId(applet, g, part);
                    const ParameterInfoNode* node = kelo::testing::nodeOf(tree, parameter);
                    ASSERT_NE(node, nullptr) << part;
                    const double longest = node->v.dbl.max;
                    EXPECT_EQ(setDouble(applet, parameter, longest, camera), 0)
                        << "camera " << camera << ", generator " << g << " " << part << " " << longest << ", downscale "
                        << downscale;
                    const double readBack = getDouble(applet, parameter, camera);
                    EXPECT_GE(readBack, node->v.dbl.min) << part;
                    EXPECT_LE(readBack, longest) << part;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Applets, TriggerTimingFilesTest,
                         ::testing::ValuesIn(kelo::testing::appletList(KELO_HARNESS_APPLETS)),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
