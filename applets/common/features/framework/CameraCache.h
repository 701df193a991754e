// The cached value of every user parameter of one camera process. A cell
// that the applet's settings rows give a default starts with that default
// (AreaApplet::runStartupSteps); where every applet that has the parameter
// has such a row, the cell reads 0 here and that value is never seen. The
// other values are the ones the getters report until a setter changes them.
#pragma once

#include <kelo/applet/DesignDescription.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kelo::features {

inline constexpr size_t kGpoCount = 8;

// A route of the line-scan applets' shared trigger I/O block: the signal that
// drives a consumer and its polarity. Routes 0 to 7 are GPO 0 to 7, 8 and 9
// the signal analysers, 10 and 11 the custom signal events.
struct TriggerRoute {
    int32_t source = 0;
    int32_t polarity = 1;
};
inline constexpr size_t kTriggerIoRouteCount = 12;
inline constexpr size_t kFirstAnalyzerRoute = 8;
inline constexpr size_t kFirstCustomEventRoute = 10;
using TriggerIoRoutes = std::array<TriggerRoute, kTriggerIoRouteCount>;

struct ProcessCache {
    int32_t FG_TIMEOUT = 0;
    int32_t FG_PIXELFORMAT = 0;
    int32_t FG_CXP_TRIGGER_PACKET_MODE = 0;
    int32_t FG_DEBUGSOURCE = 0;
    int32_t FG_DEBUGINENABLE = 0;
    std::string FG_DEBUGFILE;
    int32_t FG_DEBUGINSERT = 1;
    int64_t FG_DEBUGWRITEPIXEL = 0;
    int32_t FG_DEBUGWRITEFLAG = 0;
    int32_t FG_DEBUGOUTENABLE = 0;
    std::string FG_DEBUGSAVECONFIG;
    int32_t FG_VANTAGEPOINT = 0;
    int32_t FG_SENSORWIDTH = 0;
    int32_t FG_WIDTH = 0;
    int32_t FG_HEIGHT = 0;
    int32_t FG_XOFFSET = 0;
    int32_t FG_YOFFSET = 0;
    int32_t FG_FORMAT = 0;
    int32_t FG_BITALIGNMENT = 0;
    int32_t FG_CUSTOM_BIT_SHIFT_RIGHT = 0;
    int32_t FG_CAMERASIMULATOR_ENABLE = 0;
    int32_t FG_CAMERASIMULATOR_WIDTH = 1024;
    int32_t FG_CAMERASIMULATOR_LINE_GAP = 0;
    int32_t FG_CAMERASIMULATOR_HEIGHT = 1024;
    int32_t FG_CAMERASIMULATOR_FRAME_GAP = 0;
    int32_t FG_CAMERASIMULATOR_PATTERN = 0;
    int32_t FG_CAMERASIMULATOR_PATTERN_OFFSET = 0;
    int32_t FG_CAMERASIMULATOR_ROLL = 0;
    int32_t FG_CAMERASIMULATOR_SELECT_MODE = 0;
    double FG_CAMERASIMULATOR_PIXEL_FREQUENCY = 40.0;
    double FG_CAMERASIMULATOR_LINERATE = 10240.0;
    double FG_CAMERASIMULATOR_FRAMERATE = 10.0;
    int32_t FG_CAMERASIMULATOR_TRIGGER_MODE = 0;
    int32_t FG_IMG_SELECT_PERIOD = 0;
    int32_t FG_IMG_SELECT = 0;
    // The lookup table's switch, where the design has one (off: the
    // processing values are read-only).
    int32_t FG_LUT_ENABLE = 0;
    int32_t FG_LUT_TYPE = 0;
    std::vector<int32_t> FG_LUT_VALUE_RED{};
    std::vector<int32_t> FG_LUT_VALUE_GREEN{};
    std::vector<int32_t> FG_LUT_VALUE_BLUE{};
    std::string FG_LUT_CUSTOM_FILE;
    std::string FG_LUT_SAVE_FILE;
    double FG_PROCESSING_OFFSET = 0.0;
    double FG_PROCESSING_GAIN = 1.0;
    double FG_PROCESSING_GAMMA = 1.0;
    int32_t FG_PROCESSING_INVERT = 0;
    double FG_SCALINGFACTOR_GREEN = 0.0;
    double FG_SCALINGFACTOR_RED = 0.0;
    double FG_SCALINGFACTOR_BLUE = 0.0;
    int32_t FG_AREATRIGGERMODE = 0;
    int32_t FG_TRIGGERSTATE = 0;
    double FG_TRIGGER_FRAMESPERSECOND = 0.0;
    int32_t FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CLEAR = 1;
    double FG_TRIGGERIN_DEBOUNCE = 0.0;
    int32_t FG_TRIGGERIN_SRC = 0;
    int32_t FG_TRIGGERIN_POLARITY = 0;
    int32_t FG_TRIGGERIN_DOWNSCALE = 0;
    int32_t FG_TRIGGERIN_DOWNSCALE_PHASE = 0;
    int32_t FG_SENDSOFTWARETRIGGER = 1;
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
    // The 8-bit gray designs' bypass input and their two digital outputs per
    // camera.
    int32_t FG_TRIGGERIN_BYPASS_SRC = 0;
    int32_t FG_TRIGGEROUT_SELECT0 = 0;
    int32_t FG_TRIGGEROUT_SELECT1 = 0;

    // ---- line scan: the camera's line-trigger module
    int32_t FG_LINETRIGGERMODE = 0;
    int32_t FG_EXSYNCON = 0;
    int32_t FG_LINETRIGGERINSRC = 0;
    int32_t FG_LINETRIGGERINPOLARITY = 0;
    double FG_LINETRIGGERDEBOUNCING = 0.0;
    int32_t FG_LINE_DOWNSCALE = 0;
    int32_t FG_LINE_DOWNSCALEINIT = 0;
    int32_t FG_SHAFTENCODERON = 0;
    int32_t FG_SHAFTENCODERMODE = 0;
    int32_t FG_SHAFTENCODERINSRC = 0;
    int32_t FG_SHAFTENCODERLEADING = 0;
    int32_t FG_SHAFTENCODER_COMPENSATION_ENABLE = 0;
    int32_t FG_SHAFTENCODER_COMPENSATION_COUNT = 0;
    double FG_LINEPERIODE = 0.0;
    double FG_LINEEXPOSURE = 0.0;
    int32_t FG_EXSYNCPOLARITY = 0;
    double FG_LINETRIGGERDELAY = 0.0;
    int32_t FG_IMGTRIGGERMODE = 0;
    int32_t FG_IMGTRIGGERON = 0;
    int32_t FG_FLASHON = 0;
    int32_t FG_IMGTRIGGER_ASYNC_HEIGHT = 0;
    int32_t FG_IMGTRIGGERINSRC = 0;
    int32_t FG_IMGTRIGGERINPOLARITY = 0;
    int32_t FG_IMGTRIGGERGATEDELAY = 0;
    double FG_IMGTRIGGERDEBOUNCING = 0.0;
    int32_t FG_FLASH_POLARITY = 0;
    int32_t FG_STROBEPULSEDELAY = 0;
    int32_t FG_SETSOFTWARETRIGGER = 0;
    // ---- line scan: the camera's route of the shared trigger I/O block
    int32_t FG_TRIGGERCAMERA_SOURCE = 0;
    int32_t FG_TRIGGERCAMERA_POLARITY = 0;
    // What this port was last given for the shared routes; the routes in
    // force are the applet's TriggerIoCache.
    TriggerIoRoutes triggerIoRoutes{};
    int32_t FG_DIGIO_OUTPUT = 0;
    int32_t FG_SIGNAL_ANALYZER_CLEAR = 0;
};

// Everything the applet keeps for one camera process.
struct CameraState {
    // The lookup tables hold `lutEntries` entries per colour.
    explicit CameraState(size_t lutEntries) {
        cache.FG_LUT_VALUE_RED.resize(lutEntries);
        cache.FG_LUT_VALUE_GREEN.resize(lutEntries);
        cache.FG_LUT_VALUE_BLUE.resize(lutEntries);
    }

    ProcessCache cache;
    kelo::applet::DesignDescription design;
};

} // namespace kelo::features
