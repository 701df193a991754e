// SoloLineGray8 as values: its process layout, its tables, its settings, the
// name its design gives the lookup table's role and the numbers of its
// modules.
#include "SoloLineGray8.h"

#include <features/framework/SettingRowMacros.h>
#include <features/imagepath/TwoBankFillLevel.h>

namespace kelo::sololinegray8 {

namespace {

using kelo::features::SettingRow;

constexpr int32_t kCameraProcesses[kCameraCount] = {0};
// The trigger I/O block: the two digital outputs and the input status.
constexpr int32_t kTriggerProcess = 1;

// This applet's own cells in a settings row: `line8.<member>`.
#define KELO_CELL_line8 &line8(applet)

const SettingRow kSettings[] = {
#include "Settings.def"
};

static_assert(std::size(kSettings) == 63, "Settings.def: 63 keys");

// The design's one gray table, and the two DRAM banks of its image buffer.
constexpr kelo::features::CameraRoleName kCameraRoleNames[] = {
    {kelo::features::CameraQv::ProcessN_LookupTable_R_0_LUTcontent, "ProcessN_LookupTable_LookupTable_LUTcontent"},
    {kelo::features::CameraQv::ProcessN_Buffer_0_DRAM_DRAM_A_0_FillLevel, "ProcessN_Buffer_0_DRAM_A_0_FillLevel"},
    {kelo::features::CameraQv::ProcessN_Buffer_0_DRAM_DRAM_A_1_FillLevel, "ProcessN_Buffer_0_DRAM_A_1_FillLevel"},
};

// The families its design has: the line-scan trigger without the shared
// trigger I/O block, no debug points, no white balance. Its window, mirror,
// digital I/O and trigger-input codes are its own handlers.
const kelo::features::Family* const kFamilies[] = {&kelo::features::imagePathFamily,
                                                   &kelo::features::cameraSimulatorFamily,
                                                   &kelo::features::lookupTableFamily, &kelo::features::lineScanFamily};

} // namespace

const kelo::features::AppletProfile& appletProfile() {
    static const kelo::features::AppletProfile applet{
        .cameraProcesses = kCameraProcesses,
        .triggerProcess = kTriggerProcess,
        .followingCamera = -1,
        // The older generation names its package without a directory.
        .packageFileName = "SoloLineGray8.hap",
        .families = kFamilies,
        .qvNames = qvNames,
        .cameraRoleNames = kCameraRoleNames,
        .userParameters = userParameters,
        .parameterInfo = &parameterInfoTables,
        .settings = kSettings,
        .pixelFormats = kelo::features::gray8PixelFormatRows,
        .geometry = kGeometry,
        .simulator = {.granularity = 20,
                      .maxLinePixels = 65536,
                      .maxFrameLines = 65536,
                      .sequenceLength = 2000,
                      .tickSeconds = 8e-9,
                      .pixelClock = 2.5e9,
                      .maxPixelFrequency = 4000.0,
                      .otherModesPixelFrequency = 2500.0,
                      .nodePixelFrequencyLimit = 2500.0},
        .lookupTable = kLookupTable,
        .triggerOutputs = {},
        .appletVersion = 3,
        .appletRevision = 0,
        .pipelineBits = 8,
        .colour = {},
        // The fuller of the two banks.
        .bufferFillLevel = &kelo::features::twoBankBufferFillLevel,
        .ownHandlers = ownHandlers(),
        // The delay of ExSync2 is not tied to the period; the multi-buffer
        // image trigger takes windows of at least 8 lines.
        .lineScan = {.delayWithinPeriod = false, .minAsyncImageHeight = 8},
    };
    return applet;
}

} // namespace kelo::sololinegray8
