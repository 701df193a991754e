// SoloLineGray as values: its process layout, its tables, its settings, the
// numbers of its modules and the start of its trigger I/O block.
#include "SoloLineGray.h"

#include <features/framework/SettingRowMacros.h>
#include <features/imagepath/TwoBankFillLevel.h>

namespace kelo::sololinegray {

namespace {

using kelo::features::TriggerRoute;

constexpr int32_t kCameraProcesses[kCameraCount] = {0};
// The trigger I/O block has a process of its own but no DMA channel.
constexpr int32_t kTriggerProcess = 1;

constexpr kelo::features::SettingRow kSettings[] = {
#include "Settings.def"
};
static_assert(std::size(kSettings) == 106, "Settings.def: 106 keys");
static_assert(kelo::features::defaultCount(kSettings) == 79, "Settings.def: 79 rows with a default");

// The families its design has: a line-scan trigger with the shared trigger
// I/O block in place of the area trigger, and no white balance.
const kelo::features::Family* const kFamilies[] = {&kelo::features::imagePathFamily,
                                                   &kelo::features::cameraSimulatorFamily, &kelo::features::debugFamily,
                                                   &kelo::features::lookupTableFamily, &kelo::features::lineScanFamily};

} // namespace

const kelo::features::AppletProfile& appletProfile() {
    static const kelo::features::AppletProfile applet{
        .cameraProcesses = kCameraProcesses,
        .triggerProcess = kTriggerProcess,
        .followingCamera = -1,
        .packageFileName = "Mk2/SoloLineGray.hap",
        .families = kFamilies,
        .qvNames = qvNames,
        .cameraRoleNames = kelo::features::grayLutBankRoleNames(kLookupTable.bankCount),
        .userParameters = userParameters,
        .parameterInfo = &parameterInfoTables,
        .settings = kSettings,
        .pixelFormats = kelo::features::grayPixelFormatRows,
        .geometry = kGeometry,
        .simulator = kSimulator,
        .lookupTable = kLookupTable,
        .triggerOutputs = {},
        .gpoStartSources = {5, 5, 5, 5, 5, 5, 5, 5},
        .appletVersion = 2,
        .appletRevision = 1,
        // 16 bits a pixel: FG_PIXELDEPTH and the right-aligned shift's cap.
        .pipelineBits = 16,
        .colour = kelo::features::kNoColourPhase,
        .outputFormats = kelo::features::grayOutputFormatRows,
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

} // namespace kelo::sololinegray
