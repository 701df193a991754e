// SoloAreaRgb as values: its process layout, its tables, its settings and
// the numbers of its modules.
#include "SoloAreaRgb.h"

#include <features/framework/SettingRowMacros.h>
#include <features/imagepath/TwoBankFillLevel.h>

namespace kelo::soloareargb {

namespace {

constexpr int32_t kCameraProcesses[kCameraCount] = {0};
// The trigger block has a process of its own but no DMA channel.
constexpr int32_t kTriggerProcess = 1;

constexpr kelo::features::SettingRow kSettings[] = {
#include "Settings.def"
};
static_assert(std::size(kSettings) == 93, "Settings.def: 92 keys and a default without a key");
static_assert(kelo::features::defaultCount(kSettings) == 76, "Settings.def: 76 rows with a default");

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
        .packageFileName = "Mk2/SoloAreaRgb.hap",
        .families = kFamilies,
        .qvNames = qvNames,
        .cameraRoleNames = kelo::features::rgbWhiteBalanceRoleNames,
        .userParameters = userParameters,
        .parameterInfo = &parameterInfoTables,
        .settings = kSettings,
        .pixelFormats = kelo::features::rgb16PixelFormatRows,
        .geometry = kGeometry,
        .simulator = kSimulator,
        .lookupTable = kelo::features::kRgb16LookupTable,
        .triggerOutputs = {},
        .appletVersion = 2,
        .appletRevision = 1,
        .pipelineBits = kelo::features::kRgb16PipelineBits,
        .colour = kelo::features::kNoColourPhase,
        // A sensor width is taken only while the link's pixel parallelism reads.
        .sensorWidthReadsParallelism = true,
        .triggerOutputSources = kelo::features::triggerOutputSourceRowsOneCamera,
        .bufferFillLevel = &kelo::features::twoBankBufferFillLevel,
    };
    return applet;
}

} // namespace kelo::soloareargb
