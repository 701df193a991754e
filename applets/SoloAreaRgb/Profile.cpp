// SoloAreaRgb as values: its process layout, its tables, its settings and
// the numbers of its modules.
#include "SoloAreaRgb.h"

#include <features/framework/DesignProfiles.h>
#include <features/framework/SettingRowMacros.h>

namespace kelo::soloareargb {

namespace {

constexpr int32_t kCameraProcesses[kCameraCount] = {0};
// The trigger block has a process of its own but no DMA channel.
constexpr int32_t kTriggerProcess = 1;

constexpr kelo::features::SettingRow kSettings[] = {
#include "Settings.def"
};
static_assert(std::size(kSettings) == 93, "Settings.def: 92 keys and a default without a key");
static_assert(kelo::features::defaultCount(kSettings) == 76, "Settings.def: 76 rows with a default");

// The families its design has.
const kelo::features::Family* const kFamilies[] = {
    &kelo::features::imagePathFamily,   &kelo::features::cameraSimulatorFamily, &kelo::features::debugFamily,
    &kelo::features::lookupTableFamily, &kelo::features::whiteBalanceFamily,    &kelo::features::areaTriggerFamily};

} // namespace

const kelo::features::AppletProfile& appletProfile() {
    static const kelo::features::AppletProfile applet =
        kelo::features::fourLinkCameraProfile(kelo::features::rgb16DesignProfile({
            .cameraProcesses = kCameraProcesses,
            .triggerProcess = kTriggerProcess,
            .followingCamera = -1,
            .packageFileName = "Mk2/SoloAreaRgb.hap",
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
            .triggerOutputSources = kelo::features::triggerOutputSourceRowsOneCamera,
        }));
    return applet;
}

} // namespace kelo::soloareargb
