// The fault-injection sweep of the Bayer area applets: their presets, the
// rows no state moves, and their own cells (the sweep's view of what no
// getter shows). An applet's sweep names its library, its DMA indices and
// how far the sweep must at least reach.
#pragma once

#include <features/framework/AreaApplet.h>

#include <kelo/testing/FaultSweep.h>

#include <sstream>
#include <string>
#include <vector>

namespace kelo::applettest {

using kelo::testing::SweepCell;

// ---- the applet's own cells -------------------------------------------------
// Every cell of a camera's cache that is named after its parameter (but the
// lookup tables, which their getters read whole), the generators' cells, the
// simulator state beside the cache and the shared output table.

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

template <typename Add, typename Cell> void addCell(Add& add, const char* name, const Cell& cell) {
    add(name, printable(cell));
}
template <typename Add> void addCell(Add&, const char*, const std::vector<int32_t>&) {}

template <typename State> void addCells(std::vector<SweepCell>& cells, const State& state, int32_t camera) {
    const auto add = [&](const std::string& name, const std::string& value) { cells.push_back({camera, name, value}); };
    const auto& c = state.cache;
#define KELO_USER_PARAMETER(name, id, form, access, description)                                                       \
    if constexpr (requires { c.name; }) {                                                                              \
        addCell(add, #name, c.name);                                                                                   \
    }
#include <features/vocabulary/AreaUserParameters.def>
#undef KELO_USER_PARAMETER
    add("FG_TRIGGERCAMERA_GPO", printable(c.FG_TRIGGERCAMERA_GPO));
    for (size_t g = 0; g < c.FG_TRIGGER_PULSEFORMGEN.size(); ++g) {
        const auto& generator = c.FG_TRIGGER_PULSEFORMGEN[g];
        add("FG_TRIGGER_PULSEFORMGEN" + std::to_string(g),
            printable(generator.downscale) + "/" + printable(generator.downscalePhase) + "/" +
                printable(generator.delay) + "/" + printable(generator.width));
    }
    const auto& d = state.design;
    add("simulator", printable(d.simulatorWidth) + "+" + printable(d.simulatorLineGap) + " x " +
                         printable(d.simulatorHeight) + "+" + printable(d.simulatorFrameGap) + " at " +
                         printable(d.simulatorFrameRate));
    add("Bayer pattern", printable(d.bayerPatternCode));
}

inline std::vector<SweepCell> areaCells(void* applet) {
    const auto& wrapper = *static_cast<kelo::features::AreaApplet*>(static_cast<kelo::core::FgQvWrapper*>(applet));
    std::vector<SweepCell> cells;
    for (int32_t camera = 0; camera < wrapper.cameraCount(); ++camera) {
        addCells(cells, wrapper.cameras[static_cast<size_t>(camera)], camera);
    }
    cells.push_back({-1, "triggerOutputSources", printable(wrapper.triggerOutputSources)});
    return cells;
}

// ---- the description --------------------------------------------------------

// What a sweep of one Bayer area applet must at least reach.
struct SweepReach {
    size_t writesFailed;
    size_t rowsMoved;
    size_t moveWritesFailed;
    size_t presetWritesFailed;
};

inline kelo::testing::AppletSweep bayerAreaSweep(const char* library, std::vector<uint32_t> dmas,
                                                 const SweepReach& reach) {
    std::vector<int32_t> ports(dmas.begin(), dmas.end());
    return kelo::testing::AppletSweep{
        .library = library,
        .dmas = std::move(dmas),
        .ports = std::move(ports),
        // States some rows move only from (a range that is empty, or a mode
        // that takes no other value, at the start), and the rows moved there.
        .presets =
            {
                {"simulator in pixel-frequency mode",
                 {{"FG_CAMERASIMULATOR_SELECT_MODE", "0"}},
                 {"FG_CAMERASIMULATOR_SELECT_MODE", "FG_CAMERASIMULATOR_PIXEL_FREQUENCY", "FG_CAMERASIMULATOR_WIDTH",
                  "FG_CAMERASIMULATOR_LINE_GAP", "FG_CAMERASIMULATOR_HEIGHT", "FG_CAMERASIMULATOR_FRAME_GAP"}},
                {"simulator in line-rate mode",
                 {{"FG_CAMERASIMULATOR_SELECT_MODE", "1"}},
                 {"FG_CAMERASIMULATOR_SELECT_MODE", "FG_CAMERASIMULATOR_LINERATE", "FG_CAMERASIMULATOR_WIDTH",
                  "FG_CAMERASIMULATOR_HEIGHT"}},
                {"every fourth image selected",
                 {{"FG_IMG_SELECT_PERIOD", "4"}},
                 {"FG_IMG_SELECT", "FG_IMG_SELECT_PERIOD"}},
                {"downscales of four",
                 {{"FG_TRIGGERIN_DOWNSCALE", "4"},
                  {"FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE", "4"},
                  {"FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE", "4"},
                  {"FG_TRIGGER_PULSEFORMGEN2_DOWNSCALE", "4"},
                  {"FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE", "4"}},
                 {"FG_TRIGGERIN_DOWNSCALE_PHASE", "FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE_PHASE",
                  "FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE_PHASE", "FG_TRIGGER_PULSEFORMGEN2_DOWNSCALE_PHASE",
                  "FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE_PHASE", "FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE"}},
                // One frame per second: a rate whose period does not give it back
                // exactly, so a start of the generator, which stores the rate of the
                // period, changes the cell.
                {"stopped generator at one frame per second",
                 {{"FG_TRIGGER_FRAMESPERSECOND", "1"}},
                 {"FG_TRIGGERSTATE", "FG_AREATRIGGERMODE", "FG_TRIGGERQUEUE_MODE", "FG_TRIGGER_FRAMESPERSECOND"}},
                {"generator triggering",
                 {{"FG_TRIGGERSTATE", "0"}},
                 {"FG_AREATRIGGERMODE", "FG_TRIGGERSTATE", "FG_TRIGGER_FRAMESPERSECOND", "FG_TRIGGERQUEUE_MODE"}},
                {"external triggering at one frame per second",
                 {{"FG_TRIGGER_FRAMESPERSECOND", "1"}, {"FG_AREATRIGGERMODE", "2"}, {"FG_TRIGGERSTATE", "0"}},
                 {"FG_AREATRIGGERMODE", "FG_TRIGGERSTATE", "FG_TRIGGER_FRAMESPERSECOND", "FG_TRIGGERQUEUE_MODE"}},
                {"software triggering through the queue",
                 {{"FG_AREATRIGGERMODE", "4"}, {"FG_TRIGGERSTATE", "0"}, {"FG_TRIGGERQUEUE_MODE", "1"}},
                 {"FG_SENDSOFTWARETRIGGER", "FG_AREATRIGGERMODE", "FG_TRIGGERSTATE", "FG_TRIGGERQUEUE_MODE"}},
                {"custom lookup table",
                 {{"FG_LUT_SAVE_FILE", "saved-b.lut"},
                  {"FG_LUT_SAVE_FILE", "saved-a.lut"},
                  {"FG_LUT_TYPE", "0"},
                  {"FG_LUT_CUSTOM_FILE", "saved-a.lut"}},
                 {"FG_LUT_TYPE", "FG_LUT_CUSTOM_FILE", "FG_LUT_VALUE_RED", "FG_PROCESSING_GAIN"}},
            },
        // The rows no pass moves, and why: each takes a single value.
        .unmovable =
            {
                {"FG_DEBUGINSERT", "an action: its only value is Apply"},
                {"FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CLEAR", "an action: its only value is Apply"},
                {"FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR", "an action: its only value is Apply"},
                {"FG_TRIGGERIN_STATS_MINMAXFREQUENCY_CLEAR", "an action: its only value is Apply"},
                {"FG_TRIGGEROUT_STATS_PULSECOUNT_CLEAR", "an action: its only value is Apply"},
                {"FG_MISSING_CAMERA_FRAME_RESPONSE_CLEAR", "an action: its only value is Apply"},
            },
        // Setters the start-up modes refuse: the line rate outside the
        // simulator's line-rate mode, software pulses outside the software
        // trigger mode.
        .notSwept = {{"FG_CAMERASIMULATOR_LINERATE", FG_ERROR_VALUE_RANGE}, {"FG_SENDSOFTWARETRIGGER", -2140}},
        // The output converters' switches and the debug points.
        .libraryFailureWrites = {"VirtualTrash", "_Debug_"},
        // The design's configuration is saved under a name; nothing is saved
        // under the empty one it starts with.
        .startTexts = {{"FG_DEBUGSAVECONFIG", "design.cfg"}},
        // A custom table is read from the table the custom-table preset saved.
        .movedTexts = {{"FG_LUT_CUSTOM_FILE", "saved-b.lut"}},
        .minWritesFailed = reach.writesFailed,
        .minRowsMoved = reach.rowsMoved,
        .minMoveWritesFailed = reach.moveWritesFailed,
        .minPresetWritesFailed = reach.presetWritesFailed,
        .cells = areaCells,
    };
}

} // namespace kelo::applettest
