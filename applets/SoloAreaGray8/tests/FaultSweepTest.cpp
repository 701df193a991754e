// SoloAreaGray8 under the fault-injection sweep: its presets, the rows no
// state moves, and its own cells (the sweep's view of what no getter shows).
#include "SoloAreaGray8Fixture.h"

#include <kelo/testing/FaultSweep.h>

#include <sstream>

namespace kelo::soloareagray8::test {
namespace {

using kelo::testing::SweepCell;

std::string printable(int32_t v) {
    return std::to_string(v);
}
std::string printable(double v) {
    std::ostringstream out;
    out.precision(17);
    out << v;
    return out.str();
}
template <typename Container> std::string printableAll(const Container& values) {
    std::string out;
    for (const auto& value : values) {
        out += printable(value) + ",";
    }
    return out;
}

// The cells beside the shared cache: the simulator state, the applet's own
// cells and the lookup table the processing values fill.
std::vector<SweepCell> ownCells(void* applet) {
    const auto& wrapper = *static_cast<FgQvWrapperImpl*>(static_cast<kelo::core::FgQvWrapper*>(applet));
    const CameraState& state = wrapper.cameras[0];
    const auto& d = state.design;
    std::vector<SweepCell> cells = {
        {0, "simulator",
         printable(d.simulatorWidth) + "+" + printable(d.simulatorLineGap) + " x " + printable(d.simulatorHeight) +
             "+" + printable(d.simulatorFrameGap) + " at " + printable(d.simulatorFrameRate)},
        {0, "FG_NOISEFILTER", printable(wrapper.noiseFilter)},
        {0, "FG_TRIGGERIN_BYPASS_SRC", printable(wrapper.triggerInputBypassSource)},
        {0, "triggerOutputSelect", printableAll(wrapper.triggerOutputSelect)},
        {0, "FG_TRIGGERCAMERA_GPO", printableAll(state.cache.FG_TRIGGERCAMERA_GPO)},
        {0, "gray table", printableAll(state.cache.FG_LUT_VALUE_RED)},
    };
    for (size_t g = 0; g < state.cache.FG_TRIGGER_PULSEFORMGEN.size(); ++g) {
        const auto& generator = state.cache.FG_TRIGGER_PULSEFORMGEN[g];
        cells.push_back({0, "FG_TRIGGER_PULSEFORMGEN" + std::to_string(g),
                         printable(generator.downscale) + "/" + printable(generator.downscalePhase) + "/" +
                             printable(generator.delay) + "/" + printable(generator.width)});
    }
    return cells;
}

const kelo::testing::AppletSweep& soloAreaGray8Sweep() {
    static const kelo::testing::AppletSweep sweep{
        .library = "SoloAreaGray8",
        .dmas = {0},
        .ports = {0},
        .presets =
            {
                {"simulator in pixel-frequency mode",
                 {{"FG_CAMERASIMULATOR_SELECT_MODE", "0"}},
                 {"FG_CAMERASIMULATOR_SELECT_MODE", "FG_CAMERASIMULATOR_PIXEL_FREQUENCY", "FG_CAMERASIMULATOR_WIDTH",
                  "FG_CAMERASIMULATOR_LINE_GAP", "FG_CAMERASIMULATOR_HEIGHT", "FG_CAMERASIMULATOR_FRAME_GAP"}},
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
                {"generator triggering",
                 {{"FG_TRIGGERSTATE", "0"}},
                 {"FG_AREATRIGGERMODE", "FG_TRIGGERSTATE", "FG_TRIGGER_FRAMESPERSECOND", "FG_TRIGGERQUEUE_MODE"}},
                {"software triggering through the queue",
                 {{"FG_AREATRIGGERMODE", "4"}, {"FG_TRIGGERSTATE", "0"}, {"FG_TRIGGERQUEUE_MODE", "1"}},
                 {"FG_SENDSOFTWARETRIGGER", "FG_AREATRIGGERMODE", "FG_TRIGGERSTATE", "FG_TRIGGERQUEUE_MODE"}},
                {"custom gain mode",
                 {{"FG_SHADING_GAIN_CORRECTION_MODE", "3"}},
                 {"FG_SHADING_GAIN_NORMALIZATION_VALUE"}},
            },
        .unmovable =
            {
                {"FG_PIXELFORMAT", "one pixel format"},
                {"FG_FORMAT", "one output format"},
                {"FG_SHADING_APPLY_SETTINGS", "an action: its only value is Apply"},
                {"FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CLEAR", "an action: its only value is Apply"},
                {"FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR", "an action: its only value is Apply"},
                {"FG_TRIGGERIN_STATS_MINMAXFREQUENCY_CLEAR", "an action: its only value is Apply"},
                {"FG_TRIGGEROUT_STATS_PULSECOUNT_CLEAR", "an action: its only value is Apply"},
                {"FG_MISSING_CAMERA_FRAME_RESPONSE_CLEAR", "an action: its only value is Apply"},
            },
        .notSwept = {{"FG_CAMERASIMULATOR_LINERATE", FG_ERROR_VALUE_RANGE}, {"FG_SENDSOFTWARETRIGGER", -2140}},
        .minWritesFailed = 100,
        .minRowsMoved = 40,
        .minMoveWritesFailed = 100,
        .cells = ownCells,
    };
    return sweep;
}

} // namespace

KELO_FAULT_SWEEP(SoloAreaGray8, soloAreaGray8Sweep());

} // namespace kelo::soloareagray8::test
