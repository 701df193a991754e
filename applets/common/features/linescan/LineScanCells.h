// The line scan's cells of one camera: its line-trigger module and its route
// of the trigger I/O block the cameras share.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kelo::features {

// A route of the shared trigger I/O block: the signal that drives a consumer
// and its polarity. Routes 0 to 7 are GPO 0 to 7, 8 and 9 the signal
// analysers, 10 and 11 the custom signal events.
struct TriggerRoute {
    int32_t source = 0;
    int32_t polarity = 1;
};
inline constexpr size_t kTriggerIoRouteCount = 12;
inline constexpr size_t kFirstAnalyzerRoute = 8;
inline constexpr size_t kFirstCustomEventRoute = 10;
using TriggerIoRoutes = std::array<TriggerRoute, kTriggerIoRouteCount>;

// The routes the two-camera designs start with: GPO 0 to 7 carry camera 0's
// flash, ExSync2, ExSync, Vcc, then camera 1's; the analysers camera 0's
// ExSync and line start; the events its ExSync and flash; every polarity
// high.
inline constexpr TriggerIoRoutes kTwoCameraTriggerIoStart{TriggerRoute{2002, 1},
                                                          {2001, 1},
                                                          {2000, 1},
                                                          {5, 1},
                                                          {2012, 1},
                                                          {2011, 1},
                                                          {2010, 1},
                                                          {5, 1},
                                                          {2000, 1},
                                                          {2100, 1},
                                                          {2000, 1},
                                                          {2002, 1}};

// The routes the one-camera designs start with: GPO 0 to 2 carry the
// camera's flash, ExSync2 and ExSync, the others Vcc; the analysers its
// ExSync and line start; the events its ExSync and flash; every polarity
// high.
inline constexpr TriggerIoRoutes kOneCameraTriggerIoStart{TriggerRoute{2002, 1},
                                                          {2001, 1},
                                                          {2000, 1},
                                                          {5, 1},
                                                          {5, 1},
                                                          {5, 1},
                                                          {5, 1},
                                                          {5, 1},
                                                          {2000, 1},
                                                          {2100, 1},
                                                          {2000, 1},
                                                          {2002, 1}};

struct LineScanCells {
    // ---- the camera's line-trigger module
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
    // ---- the camera's route of the shared trigger I/O block
    int32_t FG_TRIGGERCAMERA_SOURCE = 0;
    int32_t FG_TRIGGERCAMERA_POLARITY = 0;
    // What this port was last given for the shared routes; the routes in
    // force are the board's triggerIo.
    TriggerIoRoutes triggerIoRoutes{};
    int32_t FG_DIGIO_OUTPUT = 0;
    int32_t FG_SIGNAL_ANALYZER_CLEAR = 0;
};

} // namespace kelo::features
