// DuoAreaRgb as values: its process layout, its tables, its settings and the
// numbers of its modules.
#include "DuoAreaRgb.h"

#include <features/families/ComposedApplet.h>
#include <features/framework/SettingRowMacros.h>

namespace kelo::duoareargb {

namespace {

constexpr kelo::features::SettingRow kSettings[] = {
#include "Settings.def"
};
static_assert(std::size(kSettings) == 92, "Settings.def: 92 rows");
static_assert(kelo::features::defaultCount(kSettings) == 75, "Settings.def: 75 rows with a default");

} // namespace

const kelo::features::AppletProfile& appletProfile() {
    static const kelo::features::AppletProfile applet = kelo::features::appletLayout(
        kCameraCount, {qvNames, userParameters, parameterInfoTables, kSettings},
        {
            .base = {.packageFileName = "Mk2/DuoAreaRgb.hap",
                     .families = kelo::features::kColourAreaFamilies,
                     .cameraRoleNames = kelo::features::rgbWhiteBalanceRoleNames},
            .imagePath = {.pixelFormats = kelo::features::rgbPixelFormatRows,
                          .geometry = kelo::features::kRgbGeometry,
                          // The pipeline carries 10 bits a component: the right-aligned shift's cap.
                          .pipelineBits = 10,
                          .outputFormats = kelo::features::rgbOutputFormatRows,
                          .sensorWidthReadsParallelism = true,
                          // A stored 48-bit left-aligned format loads on a design narrower than it.
                          .negativeLeftAlignedShift = true,
                          .appletVersion = 2,
                          .appletRevision = 1},
            .simulator = kelo::features::kRgbSimulator,
            .lookupTable = kelo::features::kRgbLookupTable,
            .areaTrigger = {.block = {.followingCameras = 0b10}},
            .whiteBalance = kelo::features::kNoColourPhase,
        });
    return applet;
}

} // namespace kelo::duoareargb
