// SoloLineRgb as values: its process layout, its tables, its settings, the
// numbers of its modules and the start of its trigger I/O block.
#include "SoloLineRgb.h"

#include <features/framework/SettingRowMacros.h>
#include <features/imagepath/TwoBankFillLevel.h>

namespace kelo::sololinergb {

namespace {

using kelo::features::TriggerRoute;

constexpr int32_t kCameraProcesses[kCameraCount] = {0};
// The trigger I/O block has a process of its own but no DMA channel.
constexpr int32_t kTriggerProcess = 1;

constexpr kelo::features::SettingRow kSettings[] = {
#include "Settings.def"
};
static_assert(std::size(kSettings) == 109, "Settings.def: 109 keys");
static_assert(kelo::features::defaultCount(kSettings) == 82, "Settings.def: 82 rows with a default");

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
        .packageFileName = "Mk2/SoloLineRgb.hap",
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
        .gpoStartSources = {5, 5, 5, 5, 5, 5, 5, 5},
        .appletVersion = 2,
        .appletRevision = 1,
        .pipelineBits = kelo::features::kRgb16PipelineBits,
        .colour = kelo::features::kNoColourPhase,
        .outputFormats = kelo::features::outputFormatRows,
        // A sensor width is taken only while the link's pixel parallelism reads.
        .sensorWidthReadsParallelism = true,
        .bufferFillLevel = &kelo::features::twoBankBufferFillLevel,
        // GPO 0 to 2: the camera's flash, ExSync2 and ExSync, the others Vcc;
        // analysers: its ExSync and line start; events: its ExSync and flash;
        // every polarity high.
        .triggerIoStart = {TriggerRoute{2002, 1},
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
                           {2002, 1}},
    };
    return applet;
}

} // namespace kelo::sololinergb
