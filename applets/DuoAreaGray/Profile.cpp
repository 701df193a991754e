// DuoAreaGray as values: its process layout, its tables, its settings and
// the numbers of its modules.
#include "DuoAreaGray.h"

#include <features/designs/DesignProfiles.h>
#include <features/families/ComposedApplet.h>
#include <features/framework/SettingRowMacros.h>

namespace kelo::duoareagray {

namespace {

// The rows come from Settings.def, expanded by the macros of SettingRowMacros.h, and go into the
// profile with the QV names, user parameters and parameter-info tables.
constexpr kelo::features::SettingRow kSettings[] = {
#include "Settings.def"
};
static_assert(std::size(kSettings) == 90, "Settings.def: 89 keys and one default without a key");
// 73 of the 90 rows carry a default, so 17 do not; a change to Settings.def that alters either
// count stops the build here.
static_assert(kelo::features::defaultCount(kSettings) == 73, "Settings.def: 73 rows with a default");

} // namespace

// The profile is built on the first call and kept in a function-local static, so every caller
// shares the same object. In followingCameras, 0b10 sets only bit 1: camera B follows the trigger
// and camera A does not.
const kelo::features::AppletProfile& appletProfile() {
    static const kelo::features::AppletProfile applet = kelo::features::appletLayout(
        kCameraCount, {qvNames, userParameters, parameterInfoTables, kSettings},
        kelo::features::grayDesignProfile({
            .base = {.packageFileName = "Mk2/DuoAreaGray.hap", .families = kelo::features::kGrayAreaFamilies},
            .imagePath = {.geometry = kGeometry, .appletVersion = 2, .appletRevision = 1},
            .simulator = kSimulator,
            .lookupTable = kLookupTable,
            .areaTrigger = {.block = {.followingCameras = 0b10}},
        }));
    return applet;
}

} // namespace kelo::duoareagray
