// DuoLineRgb as values: its process layout, its tables, its settings, the
// numbers of its modules and the start of its shared trigger I/O block.
#include "FgQvWrapperImpl.h"

#include <features/framework/SettingRowMacros.h>

namespace kelo::duolinergb {

namespace {

using kelo::features::TriggerRoute;

constexpr int32_t kCameraProcesses[kCameraCount] = {0, 1};
constexpr int32_t kTriggerProcess = 2;

const kelo::features::SettingRow kSettings[] = {
#include "Settings.def"
};
static_assert(std::size(kSettings) == 108);

// The largest doubles below 1e9 pixels per second and 1000 MHz.
constexpr double kPixelRateLimit = 999999999.9999999;
constexpr double kPixelFrequencyLimit = 999.9999999999999;

} // namespace

const kelo::features::AppletProfile& appletProfile() {
    static const kelo::features::AppletProfile applet{
        .cameraProcesses = kCameraProcesses,
        .triggerProcess = kTriggerProcess,
        .followingCamera = -1,
        .packageFileName = "Mk2/DuoLineRgb.hap",
        .qvNames = qvNames,
        .cameraRoleNames = kCameraRoleNames,
        .userParameters = userParameters,
        .parameterInfo = &parameterInfoTables,
        .settings = kSettings,
        .pixelFormats = pixelFormatRows,
        .geometry = {.maxLineEnd = 16384,
                     .maxFrameEnd = 65535,
                     .minSensorWidth = 8,
                     .maxSensorWidth = 16384,
                     .minWidth = 8,
                     .minHeight = 1,
                     .horizontalStep = 4},
        .simulator = {.granularity = 8,
                      .maxLinePixels = 61440,
                      .maxFrameLines = 65536,
                      .sequenceLength = 2000,
                      .tickSeconds = 8e-9,
                      .pixelClock = kPixelRateLimit,
                      .maxPixelFrequency = 4000.0,
                      .otherModesPixelFrequency = kPixelFrequencyLimit,
                      .nodePixelFrequencyLimit = kPixelFrequencyLimit},
        .lookupTable = {1024, 10, 10, 3, 2, {"[red]", "[green]", "[blue]"}, 1024.0},
        .triggerOutputs = {},
        .gpoStartSources = {5, 5, 5, 5, 5, 5, 5, 5},
        .appletVersion = 2,
        .appletRevision = 1,
        .pipelineBits = 10,
        .colour = {},
        .outputFormats = rgbOutputFormatRows,
        .ownHandlers = kelo::features::lineScanHandlers(),
        .setsUpAreaTrigger = false,
        // GPO 0 to 7: camera 0's flash, ExSync2, ExSync, Vcc, then camera 1's;
        // analysers: camera 0's ExSync and line start; events: its ExSync and
        // flash; every polarity high.
        .triggerIoStart = {TriggerRoute{2002, 1},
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
                           {2002, 1}},
    };
    return applet;
}

} // namespace kelo::duolinergb
