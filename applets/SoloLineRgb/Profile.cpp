// SoloLineRgb as values: its process layout, its tables, its settings, the
// numbers of its modules and the start of its trigger I/O block.
#include "SoloLineRgb.h"

#include <features/designs/DesignProfiles.h>
#include <features/families/ComposedApplet.h>
#include <features/framework/SettingRowMacros.h>

namespace kelo::sololinergb {

namespace {

constexpr kelo::features::SettingRow kSettings[] = {
#include "Settings.def"
};
static_assert(std::size(kSettings) == 109, "Settings.def: 109 keys");
static_assert(kelo::features::defaultCount(kSettings) == 82, "Settings.def: 82 rows with a default");

} // namespace

const kelo::features::AppletProfile& appletProfile() {
    static const kelo::features::AppletProfile applet = kelo::features::appletLayout(
        kCameraCount, {qvNames, userParameters, parameterInfoTables, kSettings},
        kelo::features::fourLinkCameraProfile(kelo::features::rgb16DesignProfile({
            .base = {.packageFileName = "Mk2/SoloLineRgb.hap", .families = kelo::features::kColourLineFamilies},
            .imagePath = {.geometry = kGeometry,
                          .outputFormats = kelo::features::outputFormatRows,
                          .appletVersion = 2,
                          .appletRevision = 1},
            .simulator = kSimulator,
            .lineScan = {.triggerIoStart = kelo::features::kOneCameraTriggerIoStart},
        })));
    return applet;
}

} // namespace kelo::sololinergb
