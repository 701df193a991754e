// DuoAreaBayer as values: its process layout, its tables, its settings and
// the numbers of its modules.
#include "DuoAreaBayer.h"

#include <features/families/ComposedApplet.h>
#include <features/framework/SettingRowMacros.h>
#include <features/whitebalance/BayerPhase.h>

namespace kelo::duoareabayer {

namespace {

using kelo::features::SettingRow;

// The rows come from Settings.def. The static_assert below pins their count, so adding or dropping
// a row must change it.
const SettingRow kSettings[] = {
#include "Settings.def"
};

static_assert(std::size(kSettings) == 92, "Settings.def: 92 rows");

} // namespace

// The profile is built on the first call as a function-local static, and every later call returns
// the same object. It joins the camera count, the generated tables and the settings with the
// profile values. The lookup-table values are the same ones treeValues gives the parameter tree,
// so the tree and the profile agree.
const kelo::features::AppletProfile& appletProfile() {
    static const kelo::features::AppletProfile applet =
        kelo::features::appletLayout(kCameraCount, {qvNames, userParameters, parameterInfoTables, kSettings},
                                     {
                                         .base = {.packageFileName = "Mk2/DuoAreaBayer.hap",
                                                  .families = kelo::features::kColourAreaFamilies,
                                                  .cameraRoleNames = kelo::features::bayerWhiteBalanceRoleNames},
                                         .imagePath = {.pixelFormats = pixelFormatRows,
                                                       .geometry = {},
                                                       .pipelineBits = 14,
                                                       .appletVersion = 2,
                                                       .appletRevision = 1},
                                         .simulator = {},
                                         .lookupTable = treeValues.lookupTable,
                                         .areaTrigger = {.block = {.followingCameras = 0b10}},
                                         .whiteBalance = kelo::features::bayerWhiteBalanceHooks,
                                     });
    return applet;
}

} // namespace kelo::duoareabayer
