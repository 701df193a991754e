// DuoLineGray as values: its process layout, its tables, its settings, the
// numbers of its modules and the start of its shared trigger I/O block.
#include "DuoLineGray.h"

#include <features/designs/DesignProfiles.h>
#include <features/families/ComposedApplet.h>
#include <features/framework/SettingRowMacros.h>

namespace kelo::duolinegray {

namespace {

constexpr kelo::features::SettingRow kSettings[] = {
#include "Settings.def"
};
static_assert(std::size(kSettings) == 106, "Settings.def: 106 rows");
static_assert(kelo::features::defaultCount(kSettings) == 79, "Settings.def: 79 rows with a default");

} // namespace

const kelo::features::AppletProfile& appletProfile() {
    static const kelo::features::AppletProfile applet = kelo::features::appletLayout(
        kCameraCount, {qvNames, userParameters, parameterInfoTables, kSettings},
        kelo::features::grayDesignProfile({
            .base = {.packageFileName = "Mk2/DuoLineGray.hap",
                     .families = kelo::features::kGrayLineFamilies,
                     .indexFindsDirectQvNames = true},
            .imagePath = {.geometry = kelo::features::kTwoLinkGrayGeometry, .appletVersion = 2, .appletRevision = 1},
            .simulator = kelo::features::kTwoLinkGraySimulator,
            .lookupTable = kelo::features::kTwoLinkGrayLookupTable,
            .lineScan = {.triggerIoStart = kelo::features::kTwoCameraTriggerIoStart},
        }));
    return applet;
}

} // namespace kelo::duolinegray
