// The area trigger's cells of one camera: mode and state, frequency, input
// and its statistics, sequencer and queue, the pulse-form generators, the
// camera-control output and GPOs, output statistics and event.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kelo::features {

// The camera-control lines, and the board's digital outputs GPO 0 to 7.
inline constexpr size_t kGpoCount = 8;

struct AreaTriggerCells {
    int32_t FG_AREATRIGGERMODE = 0;
    int32_t FG_TRIGGERSTATE = 0;
    double FG_TRIGGER_FRAMESPERSECOND = 0.0;
    int32_t FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CLEAR = 1;
    double FG_TRIGGERIN_DEBOUNCE = 0.0;
    int32_t FG_TRIGGERIN_SRC = 0;
    int32_t FG_TRIGGERIN_POLARITY = 0;
    int32_t FG_TRIGGERIN_DOWNSCALE = 0;
    int32_t FG_TRIGGERIN_DOWNSCALE_PHASE = 0;
    int32_t FG_TRIGGERIN_STATS_SOURCE = 0;
    int32_t FG_TRIGGERIN_STATS_POLARITY = 0;
    int32_t FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR = 1;
    int32_t FG_TRIGGERIN_STATS_MINMAXFREQUENCY_CLEAR = 1;
    int32_t FG_TRIGGER_MULTIPLY_PULSES = 0;
    int32_t FG_TRIGGERQUEUE_MODE = 0;
    int32_t FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_ON_THRESHOLD = 0;
    int32_t FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_OFF_THRESHOLD = 0;
    struct PulseFormGenerator {
        int32_t downscale = 0;
        int32_t downscalePhase = 0;
        double delay = 0.0;
        double width = 0.0;
    };
    // FG_TRIGGER_PULSEFORMGEN0_* to FG_TRIGGER_PULSEFORMGEN3_*
    std::array<PulseFormGenerator, 4> FG_TRIGGER_PULSEFORMGEN{};
    int32_t FG_TRIGGERCAMERA_OUT_SELECT = 0;
    std::array<int32_t, kGpoCount> FG_TRIGGERCAMERA_GPO{};
    int32_t FG_TRIGGEROUT_STATS_SOURCE = 0;
    int32_t FG_TRIGGEROUT_STATS_PULSECOUNT_CLEAR = 1;
    int32_t FG_MISSING_CAMERA_FRAME_RESPONSE_CLEAR = 1;
    int32_t FG_TRIGGER_OUTPUT_EVENT_SELECT = 0;
};

} // namespace kelo::features
