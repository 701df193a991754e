// DuoAreaGray as values: its process layout, its tables, its settings and
// the numbers of its modules.
#include "DuoAreaGray.h"

#include <features/framework/DesignProfiles.h>
#include <features/framework/SettingRowMacros.h>

namespace kelo::duoareagray {

namespace {

constexpr int32_t kCameraProcesses[kCameraCount] = {0, 1};
constexpr int32_t kTriggerProcess = 2;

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
    static const kelo::features::AppletProfile applet = kelo::features::grayDesignProfile(
        {
            .cameraProcesses = kCameraProcesses,
            .triggerProcess = kTriggerProcess,
            .followingCamera = 1,
            .packageFileName = "Mk2/DuoAreaGray.hap",
            .families = kFamilies,
            .qvNames = qvNames,
            .userParameters = userParameters,
            .parameterInfo = &parameterInfoTables,
            .settings = kSettings,
            .geometry = kGeometry,
            .simulator = kSimulator,
            .triggerOutputs = {},
            .appletVersion = 2,
            .appletRevision = 1,
        },
        kLookupTable);
    return applet;
}

} // namespace kelo::duoareagray
