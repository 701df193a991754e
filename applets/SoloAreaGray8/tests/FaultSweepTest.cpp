// SoloAreaGray8 under the fault-injection sweep: its presets, the rows no
// state moves, and its own cells (the sweep's view of what no getter shows).
#include "SoloAreaGray8Fixture.h"

#include "AreaAppletSweep.h"

#include <kelo/testing/FaultSweep.h>

#include <sstream>

namespace kelo::soloareagray8::test {
namespace {

using kelo::testing::SweepCell;
namespace presets = kelo::testing::presets;

using kelo::features::test::printable;

// Appends each element's printable form followed by a comma, so {1, 2} gives "1,2," and an empty
// container gives an empty string; the array-valued cells use it so that every element takes part
// in the sweep's comparison.
template <typename Container> std::string printableAll(const Container& values) {
    std::string out;
    for (const auto& value : values) {
        out += printable(value) + ",";
    }
    return out;
}

// The cells the shared sweep does not read: what the simulator runs with, the
// applet's own cells and the lookup table the processing values fill.
std::vector<SweepCell> ownCells(void* applet) {
    // The void pointer must hold an FgQvWrapper pointer: it is cast back to that base first and
    // then down to SoloAreaGray8, so the base-to-derived adjustment is applied.
    const auto& wrapper = *static_cast<SoloAreaGray8*>(static_cast<kelo::core::FgQvWrapper*>(applet));
    // Only camera 0 is read, matching the single DMA and port the sweep declares.
    const CameraState& state = wrapper.cameras[0];
    std::vector<SweepCell> cells = {
        {0, "simulator", kelo::features::test::simulatorCell(state.cache.cameraSimulator().running)},
        {0, "FG_NOISEFILTER", printable(wrapper.noiseFilter)},
        {0, "FG_TRIGGERIN_BYPASS_SRC", printable(state.cache.gray8Trigger().FG_TRIGGERIN_BYPASS_SRC)},
        {0, "triggerOutputSelect", printableAll(wrapper.triggerOutputSelect)},
        {0, "FG_TRIGGERCAMERA_GPO", printableAll(state.cache.areaTrigger().FG_TRIGGERCAMERA_GPO)},
        {0, "gray table", printableAll(state.cache.lookupTable().FG_LUT_VALUE_RED)},
    };
    // Adds one cell per pulse-form generator, named with its index, with downscale, phase, delay
    // and width joined by slashes; a fault that moves any one of the four shows in that
    // generator's cell.
    for (size_t g = 0; g < state.cache.areaTrigger().FG_TRIGGER_PULSEFORMGEN.size(); ++g) {
        const auto& generator = state.cache.areaTrigger().FG_TRIGGER_PULSEFORMGEN[g];
        cells.push_back({0, "FG_TRIGGER_PULSEFORMGEN" + std::to_string(g),
                         printable(generator.downscale) + "/" + printable(generator.downscalePhase) + "/" +
                             printable(generator.delay) + "/" + printable(generator.width)});
    }
    // Returned by value, so each call builds a fresh snapshot of the applet's current state.
    return cells;
}

// The sweep is a function-local static, built once on the first call; the designated initializers
// must follow AppletSweep's member order.
const kelo::testing::AppletSweep& soloAreaGray8Sweep() {
    // The custom gain mode preset writes mode 3 and names the normalization value with it. The
    // unmovable rows hold one pixel format and one output format, plus two actions whose only
    // value is Apply, so no write can move them.
    static const kelo::testing::AppletSweep sweep{
        .library = "SoloAreaGray8",
        .dmas = {0},
        .ports = {0},
        .presets =
            {
                presets::simulatorInPixelFrequencyMode(),
                presets::everyFourthImageSelected(),
                presets::downscalesOfFour(4),
                presets::generatorTriggering(),
                presets::softwareTriggeringThroughTheQueue(),
                {"custom gain mode",
                 {{"FG_SHADING_GAIN_CORRECTION_MODE", "3"}},
                 {"FG_SHADING_GAIN_NORMALIZATION_VALUE"}},
            },
        .unmovable =
            presets::withClears({{"FG_PIXELFORMAT", "one pixel format"},
                                 {"FG_FORMAT", "one output format"},
                                 {"FG_SHADING_APPLY_SETTINGS", "an action: its only value is Apply"},
                                 {"FG_TRIGGERIN_STATS_MINMAXFREQUENCY_CLEAR", "an action: its only value is Apply"}}),
        .notSwept = presets::refusedAtTheStart(),
        .minWritesFailed = 100,
        .minRowsMoved = 40,
        .minMoveWritesFailed = 100,
        .cells = ownCells,
    };
    // Every call returns the same object.
    return sweep;
}

} // namespace

// Registers the sweep under the SoloAreaGray8 name, with the description built above.
KELO_FAULT_SWEEP(SoloAreaGray8, soloAreaGray8Sweep());

} // namespace kelo::soloareagray8::test
