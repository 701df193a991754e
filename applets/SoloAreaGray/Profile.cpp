// SoloAreaGray as values: its process layout, its tables, its settings and
// the numbers of its modules.
#include "SoloAreaGray.h"

#include <features/framework/SettingRowMacros.h>
#include <features/imagepath/TwoBankFillLevel.h>

namespace kelo::soloareagray {

namespace {

constexpr int32_t kCameraProcesses[kCameraCount] = {0};
// The trigger block has a process of its own but no DMA channel.
constexpr int32_t kTriggerProcess = 1;

constexpr kelo::features::SettingRow kSettings[] = {
#include "Settings.def"
};
static_assert(std::size(kSettings) == 90, "Settings.def: 89 keys and one default without a key");
static_assert(kelo::features::defaultCount(kSettings) == 73, "Settings.def: 73 rows with a default");

// The families its design has: no white balance.
const kelo::features::Family* const kFamilies[] = {
    &kelo::features::imagePathFamily, &kelo::features::cameraSimulatorFamily, &kelo::features::debugFamily,
    &kelo::features::lookupTableFamily, &kelo::features::areaTriggerFamily};

} // namespace

const kelo::features::AppletProfile& appletProfile() {
    static const kelo::features::AppletProfile applet{
        .cameraProcesses = kCameraProcesses,
        .triggerProcess = kTriggerProcess,
        .followingCamera = -1,
        .packageFileName = "Mk2/SoloAreaGray.hap",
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
        .appletVersion = 2,
        .appletRevision = 1,
        // 16 bits a pixel: FG_PIXELDEPTH and the right-aligned shift's cap.
        .pipelineBits = 16,
        .colour = kelo::features::kNoColourPhase,
        .outputFormats = kelo::features::grayOutputFormatRows,
        // A sensor width is taken only while the link's pixel parallelism reads.
        .sensorWidthReadsParallelism = true,
        .triggerOutputSources = kelo::features::triggerOutputSourceRowsOneCamera,
        // The image buffer spans two DRAM banks.
        .bufferFillLevel = &kelo::features::twoBankBufferFillLevel,
    };
    return applet;
}

} // namespace kelo::soloareagray
