// SoloLineGray as values: its process layout, its tables, its settings, the
// numbers of its modules and the start of its trigger I/O block.
#include "SoloLineGray.h"

#include <features/designs/DesignProfiles.h>
#include <features/families/ComposedApplet.h>
#include <features/framework/SettingRowMacros.h>

namespace kelo::sololinegray {

namespace {

constexpr kelo::features::SettingRow kSettings[] = {
#include "Settings.def"
};
static_assert(std::size(kSettings) == 106, "Settings.def: 106 keys");
static_assert(kelo::features::defaultCount(kSettings) == 79, "Settings.def: 79 rows with a default");

} // namespace

const kelo::features::AppletProfile& appletProfile() {
    static const kelo::features::AppletProfile applet = kelo::features::appletLayout(
        kCameraCount, {qvNames, userParameters, parameterInfoTables, kSettings},
        kelo::features::fourLinkCameraProfile(kelo::features::grayDesignProfile({
            .base = {.packageFileName = "Mk2/SoloLineGray.hap", .families = kelo::features::kGrayLineFamilies},
            .imagePath = {.geometry = kGeometry, .appletVersion = 2, .appletRevision = 1},
            .simulator = kSimulator,
            .lookupTable = kLookupTable,
            .lineScan = {.triggerIoStart = kelo::features::kOneCameraTriggerIoStart},
        })));
    return applet;
}

} // namespace kelo::sololinegray
