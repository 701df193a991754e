// DuoLineRgb as values: its process layout, its tables, its settings, the
// numbers of its modules and the start of its shared trigger I/O block.
#include "DuoLineRgb.h"

#include <features/families/ComposedApplet.h>
#include <features/framework/SettingRowMacros.h>

namespace kelo::duolinergb {

namespace {

// One row per entry of Settings.def, expanded by the macros from SettingRowMacros.h.
const kelo::features::SettingRow kSettings[] = {
#include "Settings.def"
};
// Adding or dropping a row in Settings.def fails the build here instead of changing the settings
// at start-up.
static_assert(std::size(kSettings) == 108, "Settings.def: 108 rows");

} // namespace

// Built once on the first call and shared by reference. The applet type, its event bindings and
// its Info names all take this function as a template argument.
const kelo::features::AppletProfile& appletProfile() {
    // Lays out kCameraCount cameras over the four tables. The RGB-specific pieces come from the
    // family's constants: formats, geometry, LUT, simulator, white-balance role names and the
    // two-camera trigger I/O start.
    static const kelo::features::AppletProfile applet =
        kelo::features::appletLayout(kCameraCount, {qvNames, userParameters, parameterInfoTables, kSettings},
                                     {
                                         .base = {.packageFileName = "Mk2/DuoLineRgb.hap",
                                                  .families = kelo::features::kColourLineFamilies,
                                                  .cameraRoleNames = kelo::features::rgbWhiteBalanceRoleNames},
                                         .imagePath = {.pixelFormats = kelo::features::rgbPixelFormatRows,
                                                       .geometry = kelo::features::kRgbGeometry,
                                                       .pipelineBits = 10,
                                                       .outputFormats = kelo::features::rgbOutputFormatRows,
                                                       .appletVersion = 2,
                                                       .appletRevision = 1},
                                         .simulator = kelo::features::kRgbSimulator,
                                         .lookupTable = kelo::features::kRgbLookupTable,
                                         .lineScan = {.triggerIoStart = kelo::features::kTwoCameraTriggerIoStart},
                                     });
    return applet;
}

} // namespace kelo::duolinergb
