// DuoLineRgb as values: its process layout, its tables, its settings, the
// numbers of its modules and the start of its shared trigger I/O block.
#include "DuoLineRgb.h"

#include <features/framework/SettingRowMacros.h>

namespace kelo::duolinergb {

namespace {

constexpr int32_t kCameraProcesses[kCameraCount] = {0, 1};
constexpr int32_t kTriggerProcess = 2;

const kelo::features::SettingRow kSettings[] = {
#include "Settings.def"
};
static_assert(std::size(kSettings) == 108, "Settings.def: 108 rows");

// The families its design has: a line-scan trigger with the shared trigger
// I/O block in place of the area trigger.
const kelo::features::Family* const kFamilies[] = {
    &kelo::features::imagePathFamily,   &kelo::features::cameraSimulatorFamily, &kelo::features::debugFamily,
    &kelo::features::lookupTableFamily, &kelo::features::whiteBalanceFamily,    &kelo::features::lineScanFamily};

} // namespace

const kelo::features::AppletProfile& appletProfile() {
    static const kelo::features::AppletProfile applet{
        .cameraProcesses = kCameraProcesses,
        .triggerProcess = kTriggerProcess,
        .followingCamera = -1,
        .packageFileName = "Mk2/DuoLineRgb.hap",
        .families = kFamilies,
        .qvNames = qvNames,
        .cameraRoleNames = kelo::features::rgbWhiteBalanceRoleNames,
        .userParameters = userParameters,
        .parameterInfo = &parameterInfoTables,
        .settings = kSettings,
        .pixelFormats = kelo::features::rgbPixelFormatRows,
        .geometry = kelo::features::kRgbGeometry,
        .simulator = kelo::features::kRgbSimulator,
        .lookupTable = kelo::features::kRgbLookupTable,
        .triggerOutputs = {},
        .gpoStartSources = {5, 5, 5, 5, 5, 5, 5, 5},
        .appletVersion = 2,
        .appletRevision = 1,
        .pipelineBits = 10,
        .colour = {},
        .outputFormats = kelo::features::rgbOutputFormatRows,
        .triggerIoStart = kelo::features::kTwoCameraTriggerIoStart,
    };
    return applet;
}

} // namespace kelo::duolinergb
