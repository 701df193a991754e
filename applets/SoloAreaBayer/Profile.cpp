// SoloAreaBayer as values: its process layout, its tables, its settings and
// the numbers of its modules.
#include "SoloAreaBayer.h"

#include <features/framework/SettingRowMacros.h>
#include <features/imagepath/TwoBankFillLevel.h>

namespace kelo::soloareabayer {

namespace {

constexpr int32_t kCameraProcesses[kCameraCount] = {0};
// The trigger block has a process of its own but no DMA channel.
constexpr int32_t kTriggerProcess = 1;

// The reference's keys and defaults: the port sections are the same.
const kelo::features::SettingRow kSettings[] = {
#include "Settings.def"
};
static_assert(std::size(kSettings) == 92, "Settings.def: 92 rows");

// The families its design has.
const kelo::features::Family* const kFamilies[] = {
    &kelo::features::imagePathFamily,   &kelo::features::cameraSimulatorFamily, &kelo::features::debugFamily,
    &kelo::features::lookupTableFamily, &kelo::features::whiteBalanceFamily,    &kelo::features::areaTriggerFamily};

} // namespace

const kelo::features::AppletProfile& appletProfile() {
    static const kelo::features::AppletProfile applet{
        .cameraProcesses = kCameraProcesses,
        .triggerProcess = kTriggerProcess,
        .followingCamera = -1,
        .packageFileName = "Mk2/SoloAreaBayer.hap",
        .families = kFamilies,
        .qvNames = qvNames,
        .cameraRoleNames = kelo::features::bayerWhiteBalanceRoleNames,
        .userParameters = userParameters,
        .parameterInfo = &parameterInfoTables,
        .settings = kSettings,
        .pixelFormats = kelo::features::bayerPixelFormatRows,
        .geometry = kGeometry,
        .simulator = kSimulator,
        .lookupTable = kLookupTable,
        .triggerOutputs = {},
        .appletVersion = 2,
        .appletRevision = 1,
        .pipelineBits = 14,
        .colour = kelo::features::bayerColourHooks,
        // A sensor width is taken only while the link's pixel parallelism reads.
        .sensorWidthReadsParallelism = true,
        .triggerOutputSources = kelo::features::triggerOutputSourceRowsOneCamera,
        .bufferFillLevel = &kelo::features::twoBankBufferFillLevel,
        .indexFindsDirectQvNames = true,
    };
    return applet;
}

} // namespace kelo::soloareabayer
