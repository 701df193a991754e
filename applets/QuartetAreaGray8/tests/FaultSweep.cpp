// QuartetAreaGray8 under the fault-injection sweep on all four ports: the
// states some parameters move only from, and the parameters no state moves.
#include <kelo/fg_applet.h>
#include <kelo/testing/FaultSweep.h>

namespace {

// Builds the sweep description once, as a function-local static, and gives every caller the same
// object by reference.
const kelo::testing::AppletSweep& quartetAreaGray8Sweep() {
    // DMAs and ports 0 to 3 cover the four cameras; the trigger process has no DMA of its own and
    // is not listed. Each preset has a name, the writes that set up its state in the order given,
    // and the parameters swept from that state. In "outputs stopped at once" the state goes to 0
    // before 1. The lookup-table preset saves saved-b.lut and saved-a.lut before it switches to
    // type 0 and loads saved-a.lut, so saved-b.lut, the moved text, already exists.
    static const kelo::testing::AppletSweep sweep{
        .library = "QuartetAreaGray8",
        .dmas = {0, 1, 2, 3},
        .ports = {0, 1, 2, 3},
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
                  {"FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE", "4"}},
                 {"FG_TRIGGERIN_DOWNSCALE_PHASE", "FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE_PHASE",
                  "FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE_PHASE", "FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE"}},
                {"generator triggering",
                 {{"FG_TRIGGERSTATE", "0"}},
                 {"FG_AREATRIGGERMODE", "FG_TRIGGERSTATE", "FG_TRIGGER_FRAMESPERSECOND", "FG_TRIGGERQUEUE_MODE"}},
                {"external triggering",
                 {{"FG_AREATRIGGERMODE", "2"}, {"FG_TRIGGERSTATE", "0"}},
                 {"FG_AREATRIGGERMODE", "FG_TRIGGERSTATE", "FG_TRIGGERQUEUE_MODE", "FG_TRIGGEROUT_SELECT0"}},
                {"outputs stopped at once",
                 {{"FG_TRIGGERSTATE", "0"}, {"FG_TRIGGERSTATE", "1"}},
                 {"FG_TRIGGERSTATE", "FG_AREATRIGGERMODE", "FG_TRIGGEROUT_SELECT1"}},
                {"software triggering through the queue",
                 {{"FG_AREATRIGGERMODE", "4"}, {"FG_TRIGGERSTATE", "0"}, {"FG_TRIGGERQUEUE_MODE", "1"}},
                 {"FG_SENDSOFTWARETRIGGER", "FG_AREATRIGGERMODE", "FG_TRIGGERSTATE", "FG_TRIGGERQUEUE_MODE"}},
                {"custom lookup table",
                 {{"FG_LUT_SAVE_FILE", "saved-b.lut"},
                  {"FG_LUT_SAVE_FILE", "saved-a.lut"},
                  {"FG_LUT_TYPE", "0"},
                  {"FG_LUT_CUSTOM_FILE", "saved-a.lut"}},
                 {"FG_LUT_TYPE", "FG_LUT_CUSTOM_FILE", "FG_LUT_VALUE", "FG_PROCESSING_GAIN"}},
            },
        // The rows no pass moves, and why: each takes a single value.
        .unmovable =
            {
                {"FG_PIXELFORMAT", "the design takes Mono8 only"},
                {"FG_FORMAT", "the design puts out Gray 8bit only"},
                {"FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CLEAR", "an action: its only value is Apply"},
                {"FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR", "an action: its only value is Apply"},
                {"FG_TRIGGEROUT_STATS_PULSECOUNT_CLEAR", "an action: its only value is Apply"},
                {"FG_MISSING_CAMERA_FRAME_RESPONSE_CLEAR", "an action: its only value is Apply"},
            },
        // The line rate outside the simulator's line-rate mode, software
        // pulses outside the software trigger mode.
        .notSwept = {{"FG_CAMERASIMULATOR_LINERATE", FG_ERROR_VALUE_RANGE}, {"FG_SENDSOFTWARETRIGGER", -2140}},
        .movedTexts = {{"FG_LUT_CUSTOM_FILE", "saved-b.lut"}},
        .minWritesFailed = 94,
        .minRowsMoved = 40,
        .minMoveWritesFailed = 100,
        .minPresetWritesFailed = 40,
    };
    // The reference stays valid for the rest of the program, since it names the static.
    return sweep;
}

} // namespace

// Registers the sweep under the QuartetAreaGray8 name; every preset, expectation and bound comes
// from the description above.
KELO_FAULT_SWEEP(QuartetAreaGray8, quartetAreaGray8Sweep());
