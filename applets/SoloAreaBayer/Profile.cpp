// SoloAreaBayer as values: its process layout, its tables, its settings and
// the numbers of its modules.
#include "FgQvWrapperImpl.h"

#include <features/framework/AreaSettings.h>

namespace kelo::soloareabayer {

namespace {

constexpr int32_t kCameraProcesses[kCameraCount] = {0};
// The trigger block has a process of its own but no DMA channel.
constexpr int32_t kTriggerProcess = 1;

} // namespace

const kelo::features::AppletProfile& appletProfile() {
    static const kelo::features::AppletProfile applet{
        .cameraProcesses = kCameraProcesses,
        .triggerProcess = kTriggerProcess,
        .followingCamera = -1,
        .packageFileName = "Mk2/SoloAreaBayer.hap",
        .qvNames = qvNames,
        .cameraRoleNames = kelo::features::bayerWhiteBalanceRoleNames,
        .userParameters = userParameters,
        .parameterInfo = &parameterInfoTables,
        .settings = kelo::features::bayerAreaSettings(),
        .pixelFormats = kelo::features::bayerPixelFormatRows,
        .geometry = {.maxLineEnd = 32704,
                     .maxFrameEnd = 65535,
                     .minSensorWidth = 64,
                     .maxSensorWidth = 32704,
                     .minWidth = 64,
                     .minHeight = 4,
                     .horizontalStep = 32},
        // Four links carry 2.5 GPixel/s in units of 20 pixels.
        .simulator = {.granularity = 20,
                      .maxLinePixels = 57240,
                      .maxFrameLines = 65536,
                      .sequenceLength = 2000,
                      .tickSeconds = 8e-9,
                      .pixelClock = 2.5e9,
                      .maxPixelFrequency = 4000.0,
                      .otherModesPixelFrequency = 2500.0,
                      .nodePixelFrequencyLimit = 2500.0,
                      .startWidth = 1040},
        .lookupTable = {16384, 14, 14, 3, 8, {"[red]", "[green]", "[blue]"}, 16384.0},
        .triggerOutputs = {},
        // GPO 0 and 1 show the inverted pulse generators 0 and 1, the rest stay high.
        .gpoStartSources = {60, 61, 5, 5, 5, 5, 5, 5},
        .appletVersion = 2,
        .appletRevision = 1,
        .pipelineBits = 14,
        .colour = kelo::features::bayerColourHooks,
        .triggerOutputSources = kelo::features::triggerOutputSourceRowsOneCamera,
        .bufferFillLevel = &bufferFillLevel,
    };
    return applet;
}

} // namespace kelo::soloareabayer
