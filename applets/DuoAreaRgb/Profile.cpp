// DuoAreaRgb as values: its process layout, its tables, its settings and the
// numbers of its modules.
#include "DuoAreaRgb.h"

#include <features/framework/SettingRowMacros.h>

namespace kelo::duoareargb {

namespace {

constexpr int32_t kCameraProcesses[kCameraCount] = {0, 1};

constexpr kelo::features::SettingRow kSettings[] = {
#include "Settings.def"
};
static_assert(std::size(kSettings) == 92, "Settings.def: 92 rows");
static_assert(kelo::features::defaultCount(kSettings) == 75, "Settings.def: 75 rows with a default");

// The families its design has.
const kelo::features::Family* const kFamilies[] = {
    &kelo::features::imagePathFamily,   &kelo::features::cameraSimulatorFamily, &kelo::features::debugFamily,
    &kelo::features::lookupTableFamily, &kelo::features::whiteBalanceFamily,    &kelo::features::areaTriggerFamily};

} // namespace

const kelo::features::AppletProfile& appletProfile() {
    static const kelo::features::AppletProfile applet{
        .cameraProcesses = kCameraProcesses,
        .triggerProcess = 2,
        .followingCamera = 1,
        .packageFileName = "Mk2/DuoAreaRgb.hap",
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
        .appletVersion = 2,
        .appletRevision = 1,
        // The pipeline carries 10 bits a component: the right-aligned shift's cap.
        .pipelineBits = 10,
        .colour = kelo::features::kNoColourPhase,
        .outputFormats = kelo::features::rgbOutputFormatRows,
        .sensorWidthReadsParallelism = true,
        // A stored 48-bit left-aligned format loads on a design narrower than it.
        .negativeLeftAlignedShift = true,
    };
    return applet;
}

} // namespace kelo::duoareargb
