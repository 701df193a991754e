// What every cached cell holds when an applet starts without its defaults
// (flags bit 0): a caller sees these values until it sets the parameters,
// so they are compared with golden tables. SoloAreaGray8 refuses that start
// and is not listed.
#include <AreaAppletSweep.h>

#include <kelo/sim/SimControl.h>
#include <kelo/sim/TestDispatcher.h>
#include <kelo/testing/AppletLibrary.h>
#include <kelo/testing/EnvironmentGuard.h>
#include <kelo/testing/GoldenFile.h>

#include <gtest/gtest.h>

#include <string>

namespace kelo::features::test {
namespace {

// Each route becomes "source/polarity," with a trailing comma, so routes {3,1} and {0,0} give
// "3/1,0/0," and no routes give an empty text.
std::string routeText(const TriggerIoRoutes& routes) {
    std::string text;
    for (const TriggerRoute& route : routes) {
        text += std::to_string(route.source) + "/" + std::to_string(route.polarity) + ",";
    }
    return text;
}

// One line per cell of a parameter the applet has: camera (-1 for the
// board), name, value. Cells of parameters it lacks are never seen.
std::string startValues(const Applet& applet) {
    // A parameter counts as present only when its name is in the applet's name-to-id map; each
    // line below checks this, so a golden table lists only what the applet registers.
    const auto has = [&](const std::string& name) { return applet.parameterIdByName.count(name) != 0; };
    std::string text;
    // Appends one line as "camera name value"; camera 0, FG_WIDTH and 1024 give "0 FG_WIDTH 1024".
    const auto add = [&](int32_t camera, const std::string& name, const std::string& value) {
        text += std::to_string(camera) + " " + name + " " + value + "\n";
    };
    // Cameras are walked in index order, so a golden table's lines group by camera.
    for (int32_t camera = 0; camera < applet.cameraCount(); ++camera) {
        const CameraState& state = applet.cameras[static_cast<size_t>(camera)];
        const ProcessCache& c = state.cache;
        // In parameter order, from whichever of the cells held has a cell of
        // the parameter's name; a parameter without one drops out.
#define KELO_PARAMETER_ID(name, id)                                                                                    \
    c.forEachHeld([&](const auto& cells) {                                                                             \
        if constexpr (requires { printable(cells.name); }) {                                                           \
            if (has(#name)) {                                                                                          \
                add(camera, #name, printable(cells.name));                                                             \
            }                                                                                                          \
        }                                                                                                              \
    });
#include <features/vocabulary/ParameterIds.def>
#undef KELO_PARAMETER_ID
        // Only a cache holding the area-trigger family has these cells; each output's cell is
        // listed under the name with its index appended, such as FG_TRIGGERCAMERA_GPO0.
        if (c.holds(FamilyId::AreaTrigger)) {
            const AreaTriggerCells& trigger = c.areaTrigger();
            for (size_t output = 0; output < kGpoCount; ++output) {
                const std::string n = std::to_string(output);
                if (has("FG_TRIGGERCAMERA_GPO" + n)) {
                    add(camera, "FG_TRIGGERCAMERA_GPO" + n, printable(trigger.FG_TRIGGERCAMERA_GPO[output]));
                }
            }
            // Each pulse form generator makes one line named by its prefix alone, with downscale,
            // phase, delay and width joined by slashes; whether the applet has the generator is
            // judged by its _DOWNSCALE name.
            for (size_t g = 0; g < trigger.FG_TRIGGER_PULSEFORMGEN.size(); ++g) {
                const std::string prefix = "FG_TRIGGER_PULSEFORMGEN" + std::to_string(g);
                const AreaTriggerCells::PulseFormGenerator& generator = trigger.FG_TRIGGER_PULSEFORMGEN[g];
                if (has(prefix + "_DOWNSCALE")) {
                    add(camera, prefix,
                        printable(generator.downscale) + "/" + printable(generator.downscalePhase) + "/" +
                            printable(generator.delay) + "/" + printable(generator.width));
                }
            }
        }
        // The line-scan cells' routes are listed only where the applet registers the GPO 0 source
        // parameter.
        if (has("FG_TRIGGEROUT_GPO_0_SOURCE")) {
            add(camera, "triggerIoRoutes", routeText(c.lineScan().triggerIoRoutes));
        }
        // Only the red table's entry count is written, not its entries, for an applet with either
        // lookup-table name.
        if (has("FG_LUT_VALUE_RED") || has("FG_LUT_VALUE")) {
            add(camera, "lutEntries", std::to_string(c.lookupTable().FG_LUT_VALUE_RED.size()));
        }
        // Unlike the lines above, the simulator line is written for every camera without a name
        // check.
        add(camera, "simulator", simulatorCell(c.cameraSimulator().running));
    }
    // Board-wide cells follow all cameras, under camera -1.
    if (has("FG_TRIGGEROUT_SELECT_GPO_0")) {
        add(-1, "triggerOutputSources", printable(applet.board().triggerOutputSources));
    }
    if (has("FG_TRIGGEROUT_GPO_0_SOURCE")) {
        add(-1, "triggerIo", routeText(applet.board().triggerIo));
    }
    return text;
}

// Parameterized by the applet's name, which picks both the library and the golden file.
class StartValuesTest : public ::testing::TestWithParam<const char*> {
  protected:
    // The environment guard is made once for the whole suite, pointing REZEDUZ5_64 at the
    // dispatcher's install directory, and deleted after its last test.
    static void SetUpTestSuite() {
        installation =
            new kelo::testing::EnvironmentGuard("REZEDUZ5_64", kelo::sim::TestDispatcher::installDirectory().c_str());
    }
    static void TearDownTestSuite() { delete installation; }

    static inline kelo::testing::EnvironmentGuard* installation = nullptr;
};

// The simulator is reset so each applet starts on a fresh board; flags 1 starts it without its
// defaults. The handle's applet pointer is cast through the wrapper type to reach the Applet whose
// cells are read directly, and the text is compared with the golden file named after the applet.
TEST_P(StartValuesTest, StartedWithoutDefaultsEveryCellHoldsItsStartValue) {
    kelo::sim::reset();
    kelo::testing::AppletLibrary library(kelo::testing::appletPath(GetParam()));
    kelo::testing::StartedApplet started(library, 1);
    ASSERT_TRUE(started.started()) << "start result " << started.startResult();
    const auto& applet = *static_cast<Applet*>(static_cast<kelo::core::FgQvWrapper*>(started.fg()->applet));
    kelo::testing::expectGoldenIn(KELO_START_VALUES_GOLDEN_DIR, std::string(GetParam()) + ".txt", startValues(applet));
}

// Each instance is named after its applet.
INSTANTIATE_TEST_SUITE_P(Applets, StartValuesTest,
                         ::testing::Values("DuoAreaBayer", "DuoAreaRgb", "SoloAreaBayer", "SoloAreaRgb", "DuoLineRgb",
                                           "QuartetAreaGray8", "DuoAreaGray", "SoloAreaGray", "DuoLineGray",
                                           "SoloLineRgb", "SoloLineGray"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace
} // namespace kelo::features::test
