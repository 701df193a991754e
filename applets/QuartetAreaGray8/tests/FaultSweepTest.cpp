// QuartetAreaGray8 under the fault-injection sweep on all four ports: the
// states some parameters move only from, and the parameters no state moves.
#include "SweepPresets.h"

#include <kelo/fg_applet.h>
#include <kelo/testing/FaultSweep.h>

namespace {

namespace presets = kelo::testing::presets;

const kelo::testing::AppletSweep& quartetAreaGray8Sweep() {
    static const kelo::testing::AppletSweep sweep{
        .library = "QuartetAreaGray8",
        .dmas = {0, 1, 2, 3},
        .ports = {0, 1, 2, 3},
        .presets =
            {
                presets::simulatorInPixelFrequencyMode(),
                presets::simulatorInLineRateMode(),
                presets::everyFourthImageSelected(),
                presets::downscalesOfFour(2),
                presets::generatorTriggering(),
                {"external triggering",
                 {{"FG_AREATRIGGERMODE", "2"}, {"FG_TRIGGERSTATE", "0"}},
                 {"FG_AREATRIGGERMODE", "FG_TRIGGERSTATE", "FG_TRIGGERQUEUE_MODE", "FG_TRIGGEROUT_SELECT0"}},
                {"outputs stopped at once",
                 {{"FG_TRIGGERSTATE", "0"}, {"FG_TRIGGERSTATE", "1"}},
                 {"FG_TRIGGERSTATE", "FG_AREATRIGGERMODE", "FG_TRIGGEROUT_SELECT1"}},
                presets::softwareTriggeringThroughTheQueue(),
                presets::customLookupTable("FG_LUT_VALUE"),
            },
        // The rows no pass moves, and why: each takes a single value.
        .unmovable = presets::withClears(
            {{"FG_PIXELFORMAT", "the design takes Mono8 only"}, {"FG_FORMAT", "the design puts out Gray 8bit only"}}),
        .notSwept = presets::refusedAtTheStart(),
        .movedTexts = {{"FG_LUT_CUSTOM_FILE", "saved-b.lut"}},
        .minWritesFailed = 94,
        .minRowsMoved = 40,
        .minMoveWritesFailed = 100,
        .minPresetWritesFailed = 40,
    };
    return sweep;
}

} // namespace

KELO_FAULT_SWEEP(QuartetAreaGray8, quartetAreaGray8Sweep());
