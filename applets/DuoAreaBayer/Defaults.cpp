// The values DuoAreaBayer writes at start-up, in the order they are written,
// the same for both cameras. The order matters: the pixel format before the
// geometry, the sensor width before the width and offsets, the trigger mode
// and state before the frequency, each generator's downscale before its
// delay and width.
#include "FgQvWrapperImpl.h"

#include <features/ConfigurationKeys.h>

namespace kelo::duoareabayer {

namespace {

using kelo::features::DefaultRow;
using kelo::features::KeyKind;

// Builds a row with no text value. FG_DEBUGFILE's row is spelled out in full because it is the
// only row carrying a text value, with 0 as its integer. The value comments name the infoEnumNames
// entries with the same number, so 785 beside FG_PIXELFORMAT is BayerGR8 there.
#define KELO_DEFAULT(name, kind, value)                                                                                \
    DefaultRow {                                                                                                       \
        idOf(Param::name), KeyKind::kind, value, nullptr                                                               \
    }
// Four rows per generator: downscale 1 first, then phase 0, delay 0.0 and width 4.0, which keeps
// each generator's downscale ahead of its delay and width. Four expansions give 16 of the 75 rows,
// with the same four names in the same order as KELO_GENERATOR_KEYS in the configuration table.
#define KELO_GENERATOR_DEFAULTS(k)                                                                                     \
    KELO_DEFAULT(FG_TRIGGER_PULSEFORMGEN##k##_DOWNSCALE, Int, 1),                                                      \
        KELO_DEFAULT(FG_TRIGGER_PULSEFORMGEN##k##_DOWNSCALE_PHASE, Int, 0),                                            \
        KELO_DEFAULT(FG_TRIGGER_PULSEFORMGEN##k##_DELAY, Double, 0.0),                                                 \
        KELO_DEFAULT(FG_TRIGGER_PULSEFORMGEN##k##_WIDTH, Double, 4.0)

// clang-format off
constexpr DefaultRow kDefaults[] = {
    KELO_DEFAULT(FG_TIMEOUT, Int, 1000000),
    KELO_DEFAULT(FG_PIXELFORMAT, Int, 785),                  // BayerGR8
    KELO_DEFAULT(FG_CXP_TRIGGER_PACKET_MODE, Int, 0),        // FG_STANDARD
    DefaultRow{idOf(Param::FG_DEBUGFILE), KeyKind::Text, 0, ""},
    KELO_DEFAULT(FG_VANTAGEPOINT, Int, 0),                   // FG_VANTAGEPOINT_TOP_LEFT
    KELO_DEFAULT(FG_SENSORWIDTH, Int, 1024),
    KELO_DEFAULT(FG_WIDTH, Int, 1024),
    KELO_DEFAULT(FG_HEIGHT, Int, 1024),
    KELO_DEFAULT(FG_XOFFSET, Int, 0),
    KELO_DEFAULT(FG_YOFFSET, Int, 0),
    KELO_DEFAULT(FG_FORMAT, Int, 2),                         // FG_COL24
    KELO_DEFAULT(FG_BITALIGNMENT, Int, 1),                   // FG_LEFT_ALIGNED
    KELO_DEFAULT(FG_CUSTOM_BIT_SHIFT_RIGHT, Int, 0),
    KELO_DEFAULT(FG_CAMERASIMULATOR_ENABLE, Int, 0),         // FG_CAMPORT
    KELO_DEFAULT(FG_CAMERASIMULATOR_PATTERN, Int, 3),        // FG_DIAGONAL
    KELO_DEFAULT(FG_CAMERASIMULATOR_PATTERN_OFFSET, Int, 0),
    KELO_DEFAULT(FG_CAMERASIMULATOR_ROLL, Int, 1),           // FG_ON
    KELO_DEFAULT(FG_CAMERASIMULATOR_SELECT_MODE, Int, 2),    // FG_FRAMERATE
    KELO_DEFAULT(FG_CAMERASIMULATOR_TRIGGER_MODE, Int, 0),   // SIMULATION_FREE_RUN
    KELO_DEFAULT(FG_IMG_SELECT_PERIOD, Int, 1),
    KELO_DEFAULT(FG_IMG_SELECT, Int, 0),
    KELO_DEFAULT(FG_LUT_TYPE, Int, 3),                       // LUT_TYPE_PROCESSING
    KELO_DEFAULT(FG_SCALINGFACTOR_GREEN, Double, 1.0),
    KELO_DEFAULT(FG_SCALINGFACTOR_RED, Double, 1.0),
    KELO_DEFAULT(FG_SCALINGFACTOR_BLUE, Double, 1.0),
    KELO_DEFAULT(FG_AREATRIGGERMODE, Int, 1),                // ATM_GENERATOR
    KELO_DEFAULT(FG_TRIGGERSTATE, Int, 2),                   // TS_SYNC_STOP
    KELO_DEFAULT(FG_TRIGGER_FRAMESPERSECOND, Double, 8.0),
    KELO_DEFAULT(FG_TRIGGERIN_DEBOUNCE, Double, 1.0),
    KELO_DEFAULT(FG_TRIGGERIN_SRC, Int, 0),                  // TRGINSRC_GPI_0
    KELO_DEFAULT(FG_TRIGGERIN_POLARITY, Int, 0),             // HIGH_ACTIVE
    KELO_DEFAULT(FG_TRIGGERIN_DOWNSCALE, Int, 1),
    KELO_DEFAULT(FG_TRIGGERIN_DOWNSCALE_PHASE, Int, 0),
    KELO_DEFAULT(FG_TRIGGERIN_STATS_SOURCE, Int, 0),         // TRGINSRC_GPI_0
    KELO_DEFAULT(FG_TRIGGERIN_STATS_POLARITY, Int, 0),       // HIGH_ACTIVE
    KELO_DEFAULT(FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR, Int, 1), // FG_APPLY
    KELO_DEFAULT(FG_TRIGGER_MULTIPLY_PULSES, Int, 1),
    KELO_DEFAULT(FG_TRIGGERQUEUE_MODE, Int, 0),              // FG_OFF
    KELO_DEFAULT(FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_ON_THRESHOLD, Int, 2047),
    KELO_DEFAULT(FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_OFF_THRESHOLD, Int, 2),
    KELO_GENERATOR_DEFAULTS(0),
    KELO_GENERATOR_DEFAULTS(1),
    KELO_GENERATOR_DEFAULTS(2),
    KELO_GENERATOR_DEFAULTS(3),
    KELO_DEFAULT(FG_TRIGGERCAMERA_OUT_SELECT, Int, 0),       // PULSEGEN0
    KELO_DEFAULT(FG_TRIGGERCAMERA_GPO0, Int, 4),             // GND
    KELO_DEFAULT(FG_TRIGGERCAMERA_GPO1, Int, 4),
    KELO_DEFAULT(FG_TRIGGERCAMERA_GPO2, Int, 4),
    KELO_DEFAULT(FG_TRIGGERCAMERA_GPO3, Int, 4),
    KELO_DEFAULT(FG_TRIGGERCAMERA_GPO4, Int, 4),
    KELO_DEFAULT(FG_TRIGGERCAMERA_GPO5, Int, 4),
    KELO_DEFAULT(FG_TRIGGERCAMERA_GPO6, Int, 4),
    KELO_DEFAULT(FG_TRIGGERCAMERA_GPO7, Int, 4),
    KELO_DEFAULT(FG_TRIGGEROUT_SELECT_GPO_0, Int, 60),       // CAM_A_NOT_PULSEGEN0
    KELO_DEFAULT(FG_TRIGGEROUT_SELECT_GPO_1, Int, 61),       // CAM_A_NOT_PULSEGEN1
    KELO_DEFAULT(FG_TRIGGEROUT_SELECT_GPO_2, Int, 5),        // VCC
    KELO_DEFAULT(FG_TRIGGEROUT_SELECT_GPO_3, Int, 5),
    KELO_DEFAULT(FG_TRIGGEROUT_SELECT_GPO_4, Int, 5),
    KELO_DEFAULT(FG_TRIGGEROUT_SELECT_GPO_5, Int, 5),
    KELO_DEFAULT(FG_TRIGGEROUT_SELECT_GPO_6, Int, 5),
    KELO_DEFAULT(FG_TRIGGEROUT_SELECT_GPO_7, Int, 5),
    KELO_DEFAULT(FG_TRIGGEROUT_STATS_SOURCE, Int, 0),        // PULSEGEN0
    KELO_DEFAULT(FG_TRIGGER_OUTPUT_EVENT_SELECT, Int, 0),    // PULSEGEN0
};
// clang-format on
static_assert(std::size(kDefaults) == 75);

#undef KELO_GENERATOR_DEFAULTS
#undef KELO_DEFAULT

} // namespace

// Writes all 75 rows to camera 0, then all 75 to camera 1, so the second camera starts from the
// same values. The default window covers the default sensor: width and height 1024 at offsets 0
// with sensor width 1024. The queue's on threshold is 2047 and its off threshold 2, both written
// after the queue mode.
void FgQvWrapperImpl::applyDefaults() {
    // The loop bound is kCameraCount, so each camera gets one pass over the table.
    for (int32_t camera = 0; camera < kCameraCount; ++camera) {
        // The array is passed whole; its row order is the write order the dependencies above rely
        // on, so a new row goes after the values it depends on.
        kelo::features::applyDefaultRows(*this, camera, kDefaults);
    }
}

} // namespace kelo::duoareabayer
