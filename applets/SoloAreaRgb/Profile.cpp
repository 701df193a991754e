// SoloAreaRgb as values: its process layout, its tables, its settings and
// the numbers of its modules.
#include "SoloAreaRgb.h"

#include <features/designs/DesignProfiles.h>
#include <features/families/ComposedApplet.h>
#include <features/framework/SettingRowMacros.h>

namespace kelo::soloareargb {

namespace {

// The rows are expanded from Settings.def through the setting-row macros.
constexpr kelo::features::SettingRow kSettings[] = {
#include "Settings.def"
};
// There are 93 rows: 92 keyed rows plus one default with no key.
static_assert(std::size(kSettings) == 93, "Settings.def: 92 keys and a default without a key");
// 76 of the 93 rows carry a default.
static_assert(kelo::features::defaultCount(kSettings) == 76, "Settings.def: 76 rows with a default");

} // namespace

const kelo::features::AppletProfile& appletProfile() {
    // Built once on first use. The RGB design profile is wrapped as a four-link camera and laid
    // out for kCameraCount cameras together with the applet's tables.
    static const kelo::features::AppletProfile applet = kelo::features::appletLayout(
        kCameraCount, {qvNames, userParameters, parameterInfoTables, kSettings},
        kelo::features::fourLinkCameraProfile(kelo::features::rgb16DesignProfile({
            .base = {.packageFileName = "Mk2/SoloAreaRgb.hap", .families = kelo::features::kColourAreaFamilies},
            .imagePath = {.geometry = kGeometry, .appletVersion = 2, .appletRevision = 1},
            .simulator = kSimulator,
            .areaTrigger = {.triggerOutputSources = kelo::features::triggerOutputSourceRowsOneCamera},
        })));
    return applet;
}

} // namespace kelo::soloareargb
