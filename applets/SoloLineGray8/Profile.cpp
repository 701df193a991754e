// SoloLineGray8 as values: its process layout, its tables, its settings, the
// name its design gives the lookup table's role and the numbers of its
// modules.
#include "SoloLineGray8.h"

#include <features/families/ComposedApplet.h>
#include <features/framework/SettingRowMacros.h>
#include <features/gray8/Gray8.h>
#include <features/imagepath/TwoBankFillLevel.h>

namespace kelo::sololinegray8 {

namespace {

using kelo::features::SettingRow;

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
    static const kelo::features::AppletProfile applet =
        kelo::features::appletLayout(kCameraCount, {qvNames, userParameters, parameterInfoTables, kSettings},
                                     {
                                         // The older generation names its package without a directory.
                                         .base = {.packageFileName = "SoloLineGray8.hap",
                                                  .families = kFamilies,
                                                  .cameraRoleNames = kCameraRoleNames},
                                         .imagePath = {.pixelFormats = kelo::features::gray8PixelFormatRows,
                                                       .geometry = kGeometry,
                                                       .pipelineBits = 8,
                                                       .outputFormats = kelo::features::gray8OutputFormatRows,
                                                       .bitAlignments = kelo::features::gray8BitAlignmentRows,
                                                       // The fuller of the two banks.
                                                       .bufferFillLevel = &kelo::features::twoBankBufferFillLevel,
                                                       .appletVersion = 3,
                                                       .appletRevision = 0},
                                         .simulator = kelo::features::kGray8FourLinkSimulator,
                                         .lookupTable = kLookupTable,
                                         .ownHandlers = ownHandlers(),
                                         .lineScan = kLineScan,
                                     });
    return applet;
}

} // namespace kelo::sololinegray8
