// DuoAreaBayer as values: its process layout, its tables, its settings and
// the numbers of its modules.
#include "DuoAreaBayer.h"

#include <features/framework/SettingRowMacros.h>
#include <features/modules/BayerPhase.h>

namespace kelo::duoareabayer {

namespace {

using kelo::features::SettingRow;

constexpr int32_t kCameraProcesses[kCameraCount] = {0, 1};
constexpr int32_t kTriggerProcess = 2;

const SettingRow kSettings[] = {
#include "Settings.def"
};

static_assert(std::size(kSettings) == 92, "Settings.def: 92 rows");

} // namespace

const kelo::features::AppletProfile& appletProfile() {
    static const kelo::features::AppletProfile applet{
        .cameraProcesses = kCameraProcesses,
        .triggerProcess = kTriggerProcess,
        .followingCamera = 1,
        .packageFileName = "Mk2/DuoAreaBayer.hap",
        .qvNames = qvNames,
        .cameraRoleNames = kelo::features::bayerWhiteBalanceRoleNames,
        .userParameters = userParameters,
        .parameterInfo = &parameterInfoTables,
        .settings = kSettings,
        .pixelFormats = pixelFormatRows,
        .geometry = {},
        .simulator = {},
        .lookupTable = treeValues.lookupTable,
        .triggerOutputs = {},
        .appletVersion = 2,
        .appletRevision = 1,
        .pipelineBits = 14,
        .colour = kelo::features::bayerColourHooks,
    };
    return applet;
}

} // namespace kelo::duoareabayer
