// The fault-injection sweep of a two-camera area applet: the states some of
// its parameters move only from, the rows no state moves, and its own cells
// (every cache cell named after a family parameter, the generators, the
// simulator state beside the cache and the shared output table). An applet
// adds its name, its floors and the cells that are its own.
#pragma once

#include <features/framework/Applet.h>

#include "SweepPresets.h"

#include <kelo/testing/FaultSweep.h>

#include <sstream>

namespace kelo::features::test {

inline std::string printable(int32_t v) {
    return std::to_string(v);
}
inline std::string printable(int64_t v) {
    return std::to_string(v);
}
inline std::string printable(double v) {
    std::ostringstream out;
    out.precision(17);
    out << v;
    return out.str();
}
inline std::string printable(const std::string& v) {
    return "\"" + v + "\"";
}
template <size_t N> std::string printable(const std::array<int32_t, N>& v) {
    std::string out;
    for (int32_t element : v) {
        out += std::to_string(element) + ",";
    }
    return out;
}

// The simulator's state beside the cache: its size, gaps and frame rate.
template <typename Design> std::string simulatorCell(const Design& d) {
    return printable(d.simulatorWidth) + "+" + printable(d.simulatorLineGap) + " x " + printable(d.simulatorHeight) +
           "+" + printable(d.simulatorFrameGap) + " at " + printable(d.simulatorFrameRate);
}

// The cells of one camera; the lookup tables are left to their getters,
// which read them whole.
template <typename State>
void addCameraCells(std::vector<kelo::testing::SweepCell>& cells, const State& state, int32_t camera) {
    const auto add = [&](const std::string& name, const std::string& value) { cells.push_back({camera, name, value}); };
    const auto& c = state.cache;
#define KELO_PARAMETER_ID(name, id)                                                                                    \
    if constexpr (requires { printable(c.name); }) {                                                                   \
        add(#name, printable(c.name));                                                                                 \
    }
#include <features/vocabulary/ParameterIds.def>
#undef KELO_PARAMETER_ID
    add("FG_TRIGGERCAMERA_GPO", printable(c.FG_TRIGGERCAMERA_GPO));
    for (size_t g = 0; g < c.FG_TRIGGER_PULSEFORMGEN.size(); ++g) {
        const auto& generator = c.FG_TRIGGER_PULSEFORMGEN[g];
        add("FG_TRIGGER_PULSEFORMGEN" + std::to_string(g),
            printable(generator.downscale) + "/" + printable(generator.downscalePhase) + "/" +
                printable(generator.delay) + "/" + printable(generator.width));
    }
    add("simulator", simulatorCell(state.design));
}

inline std::vector<kelo::testing::SweepCell> areaAppletCells(void* applet) {
    const auto& wrapper = *static_cast<Applet*>(static_cast<kelo::core::FgQvWrapper*>(applet));
    std::vector<kelo::testing::SweepCell> cells;
    for (int32_t camera = 0; camera < wrapper.cameraCount(); ++camera) {
        addCameraCells(cells, wrapper.cameras[static_cast<size_t>(camera)], camera);
    }
    cells.push_back({-1, "triggerOutputSources", printable(wrapper.triggerOutputSources)});
    return cells;
}

// How many writes and moves the sweep must reach at least.
struct SweepFloors {
    size_t writesFailed;
    size_t rowsMoved;
    size_t moveWritesFailed;
    size_t presetWritesFailed;
};

// `lutValues`: the parameter of the lookup table's entries (a gray table has
// one, FG_LUT_VALUE).
inline kelo::testing::AppletSweep areaAppletSweep(const std::string& library, const SweepFloors& floors,
                                                  const char* lutValues = "FG_LUT_VALUE_RED") {
    namespace presets = kelo::testing::presets;
    return kelo::testing::AppletSweep{
        .library = library,
        .dmas = {0, 1},
        .ports = {0, 1},
        // States some rows move only from (a range that is empty, or a mode
        // that takes no other value, at the start), and the rows moved there.
        .presets =
            {
                presets::simulatorInPixelFrequencyMode(),
                presets::simulatorInLineRateMode(),
                presets::everyFourthImageSelected(),
                presets::downscalesOfFour(4),
                // One frame per second: a rate whose period does not give it back
                // exactly, so a start of the generator, which stores the rate of the
                // period, changes the cell.
                {"stopped generator at one frame per second",
                 {{"FG_TRIGGER_FRAMESPERSECOND", "1"}},
                 {"FG_TRIGGERSTATE", "FG_AREATRIGGERMODE", "FG_TRIGGERQUEUE_MODE", "FG_TRIGGER_FRAMESPERSECOND"}},
                presets::generatorTriggering(),
                {"external triggering at one frame per second",
                 {{"FG_TRIGGER_FRAMESPERSECOND", "1"}, {"FG_AREATRIGGERMODE", "2"}, {"FG_TRIGGERSTATE", "0"}},
                 {"FG_AREATRIGGERMODE", "FG_TRIGGERSTATE", "FG_TRIGGER_FRAMESPERSECOND", "FG_TRIGGERQUEUE_MODE"}},
                presets::softwareTriggeringThroughTheQueue(),
                presets::customLookupTable(lutValues),
            },
        // The rows no pass moves, and why: each takes a single value.
        .unmovable =
            presets::withClears({{"FG_DEBUGINSERT", "an action: its only value is Apply"},
                                 {"FG_TRIGGERIN_STATS_MINMAXFREQUENCY_CLEAR", "an action: its only value is Apply"}}),
        // Setters the start-up modes refuse.
        .notSwept = presets::refusedAtTheStart(),
        // The output converters' switches and the debug points.
        .libraryFailureWrites = {"VirtualTrash", "_Debug_"},
        // The design's configuration is saved under a name; nothing is saved
        // under the empty one it starts with.
        .startTexts = {{"FG_DEBUGSAVECONFIG", "design.cfg"}},
        // A custom table is read from the table the custom-table preset saved.
        .movedTexts = {{"FG_LUT_CUSTOM_FILE", "saved-b.lut"}},
        .minWritesFailed = floors.writesFailed,
        .minRowsMoved = floors.rowsMoved,
        .minMoveWritesFailed = floors.moveWritesFailed,
        .minPresetWritesFailed = floors.presetWritesFailed,
        .cells = areaAppletCells,
    };
}

} // namespace kelo::features::test
