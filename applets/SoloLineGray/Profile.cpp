// SoloLineGray as values: its process layout, its tables, its settings, the
// numbers of its modules and the start of its trigger I/O block.
#include "SoloLineGray.h"

#include <features/framework/DesignProfiles.h>
#include <features/framework/SettingRowMacros.h>

namespace kelo::sololinegray {

namespace {

constexpr int32_t kCameraProcesses[kCameraCount] = {0};
// The trigger I/O block has a process of its own but no DMA channel.
constexpr int32_t kTriggerProcess = 1;

constexpr kelo::features::SettingRow kSettings[] = {
#include "Settings.def"
};
static_assert(std::size(kSettings) == 106, "Settings.def: 106 keys");
static_assert(kelo::features::defaultCount(kSettings) == 79, "Settings.def: 79 rows with a default");

// The families its design has: a line-scan trigger with the shared trigger
// I/O block in place of the area trigger, and no white balance.
const kelo::features::Family* const kFamilies[] = {&kelo::features::imagePathFamily,
                                                   &kelo::features::cameraSimulatorFamily, &kelo::features::debugFamily,
                                                   &kelo::features::lookupTableFamily, &kelo::features::lineScanFamily};

} // namespace

const kelo::features::AppletProfile& appletProfile() {
    static const kelo::features::AppletProfile applet =
        kelo::features::fourLinkCameraProfile(kelo::features::grayDesignProfile(
            {
                .cameraProcesses = kCameraProcesses,
                .triggerProcess = kTriggerProcess,
                .followingCamera = -1,
                .packageFileName = "Mk2/SoloLineGray.hap",
                .families = kFamilies,
                .qvNames = qvNames,
                .userParameters = userParameters,
                .parameterInfo = &parameterInfoTables,
                .settings = kSettings,
                .geometry = kGeometry,
                .simulator = kSimulator,
                .triggerOutputs = {},
                .gpoStartSources = {5, 5, 5, 5, 5, 5, 5, 5},
                .appletVersion = 2,
                .appletRevision = 1,
                .triggerIoStart = kelo::features::kOneCameraTriggerIoStart,
            },
            kLookupTable));
    return applet;
}

} // namespace kelo::sololinegray
