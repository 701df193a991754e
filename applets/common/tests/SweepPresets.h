// The fault-injection sweep's presets the area family's applets share: the
// states some parameters move only from, and the rows no state moves
// because each takes a single value. An applet's sweep lists the ones its
// design has, beside its own.
#pragma once

#include <kelo/fg_applet.h>
#include <kelo/testing/FaultSweep.h>

#include <string>

namespace kelo::testing::presets {

inline SweepPreset simulatorInPixelFrequencyMode() {
    return {"simulator in pixel-frequency mode",
            {{"FG_CAMERASIMULATOR_SELECT_MODE", "0"}},
            {"FG_CAMERASIMULATOR_SELECT_MODE", "FG_CAMERASIMULATOR_PIXEL_FREQUENCY", "FG_CAMERASIMULATOR_WIDTH",
             "FG_CAMERASIMULATOR_LINE_GAP", "FG_CAMERASIMULATOR_HEIGHT", "FG_CAMERASIMULATOR_FRAME_GAP"}};
}

inline SweepPreset simulatorInLineRateMode() {
    return {"simulator in line-rate mode",
            {{"FG_CAMERASIMULATOR_SELECT_MODE", "1"}},
            {"FG_CAMERASIMULATOR_SELECT_MODE", "FG_CAMERASIMULATOR_LINERATE", "FG_CAMERASIMULATOR_WIDTH",
             "FG_CAMERASIMULATOR_HEIGHT"}};
}

inline SweepPreset everyFourthImageSelected() {
    return {"every fourth image selected", {{"FG_IMG_SELECT_PERIOD", "4"}}, {"FG_IMG_SELECT", "FG_IMG_SELECT_PERIOD"}};
}

// The input's and each pulse-form generator's downscale at four: their
// phases move from there, and generator 0's downscale moves back.
inline SweepPreset downscalesOfFour(int generators) {
    SweepPreset preset{"downscales of four", {{"FG_TRIGGERIN_DOWNSCALE", "4"}}, {"FG_TRIGGERIN_DOWNSCALE_PHASE"}};
    for (int g = 0; g < generators; ++g) {
        const std::string generator = "FG_TRIGGER_PULSEFORMGEN" + std::to_string(g) + "_DOWNSCALE";
        preset.settings.push_back({generator, "4"});
        preset.parameters.push_back(generator + "_PHASE");
    }
    preset.parameters.push_back("FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE");
    return preset;
}

inline SweepPreset generatorTriggering() {
    return {"generator triggering",
            {{"FG_TRIGGERSTATE", "0"}},
            {"FG_AREATRIGGERMODE", "FG_TRIGGERSTATE", "FG_TRIGGER_FRAMESPERSECOND", "FG_TRIGGERQUEUE_MODE"}};
}

inline SweepPreset softwareTriggeringThroughTheQueue() {
    return {"software triggering through the queue",
            {{"FG_AREATRIGGERMODE", "4"}, {"FG_TRIGGERSTATE", "0"}, {"FG_TRIGGERQUEUE_MODE", "1"}},
            {"FG_SENDSOFTWARETRIGGER", "FG_AREATRIGGERMODE", "FG_TRIGGERSTATE", "FG_TRIGGERQUEUE_MODE"}};
}

// A table saved twice and loaded back as the custom table; `values` is the
// row the table's entries are published under.
inline SweepPreset customLookupTable(const std::string& values) {
    return {"custom lookup table",
            {{"FG_LUT_SAVE_FILE", "saved-b.lut"},
             {"FG_LUT_SAVE_FILE", "saved-a.lut"},
             {"FG_LUT_TYPE", "0"},
             {"FG_LUT_CUSTOM_FILE", "saved-a.lut"}},
            {"FG_LUT_TYPE", "FG_LUT_CUSTOM_FILE", values, "FG_PROCESSING_GAIN"}};
}

// The trigger block's clears: actions whose only value is Apply.
inline std::map<std::string, std::string> triggerClears() {
    const std::string why = "an action: its only value is Apply";
    return {{"FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CLEAR", why},
            {"FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR", why},
            {"FG_TRIGGEROUT_STATS_PULSECOUNT_CLEAR", why},
            {"FG_MISSING_CAMERA_FRAME_RESPONSE_CLEAR", why}};
}

// The trigger block's clears and the applet's own single-value rows.
inline std::map<std::string, std::string> withClears(std::map<std::string, std::string> rows) {
    rows.merge(triggerClears());
    return rows;
}

// The line rate outside the simulator's line-rate mode, software pulses
// outside the software trigger mode.
inline std::vector<std::pair<std::string, int32_t>> refusedAtTheStart() {
    return {{"FG_CAMERASIMULATOR_LINERATE", FG_ERROR_VALUE_RANGE}, {"FG_SENDSOFTWARETRIGGER", -2140}};
}

} // namespace kelo::testing::presets
