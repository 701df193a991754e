// DuoLineGray as values: its process layout, its tables, its settings, the
// numbers of its modules and the start of its shared trigger I/O block.
#include "DuoLineGray.h"

#include <features/framework/DesignProfiles.h>
#include <features/framework/SettingRowMacros.h>

namespace kelo::duolinegray {

namespace {

constexpr int32_t kCameraProcesses[kCameraCount] = {0, 1};
constexpr int32_t kTriggerProcess = 2;

constexpr kelo::features::SettingRow kSettings[] = {
#include "Settings.def"
};
static_assert(std::size(kSettings) == 106, "Settings.def: 106 rows");
static_assert(kelo::features::defaultCount(kSettings) == 79, "Settings.def: 79 rows with a default");

// The families its design has: the gray table with its switch and no white
// balance; a line-scan trigger with the shared trigger I/O block in place of
// the area trigger.
const kelo::features::Family* const kFamilies[] = {&kelo::features::imagePathFamily,
                                                   &kelo::features::cameraSimulatorFamily, &kelo::features::debugFamily,
                                                   &kelo::features::lookupTableFamily, &kelo::features::lineScanFamily};

} // namespace

const kelo::features::AppletProfile& appletProfile() {
    static const kelo::features::AppletProfile applet = kelo::features::grayDesignProfile(
        {
            .cameraProcesses = kCameraProcesses,
            .triggerProcess = kTriggerProcess,
            .followingCamera = -1,
            .packageFileName = "Mk2/DuoLineGray.hap",
            .families = kFamilies,
            .qvNames = qvNames,
            .userParameters = userParameters,
            .parameterInfo = &parameterInfoTables,
            .settings = kSettings,
            .geometry = kelo::features::kTwoLinkGrayGeometry,
            .simulator = kelo::features::kTwoLinkGraySimulator,
            .triggerOutputs = {},
            .appletVersion = 2,
            .appletRevision = 1,
            .triggerIoStart = kelo::features::kTwoCameraTriggerIoStart,
            .indexFindsDirectQvNames = true,
        },
        kelo::features::kTwoLinkGrayLookupTable);
    return applet;
}

} // namespace kelo::duolinegray
