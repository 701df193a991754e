// SoloAreaBayer as values: its process layout, its tables, its settings and
// the numbers of its modules.
#include "SoloAreaBayer.h"

#include <features/families/ComposedApplet.h>
#include <features/framework/SettingRowMacros.h>
#include <features/imagepath/TwoBankFillLevel.h>

namespace kelo::soloareabayer {

namespace {

// The reference's keys and defaults: the port sections are the same.
const kelo::features::SettingRow kSettings[] = {
#include "Settings.def"
};
static_assert(std::size(kSettings) == 92, "Settings.def: 92 rows");

} // namespace

const kelo::features::AppletProfile& appletProfile() {
    static const kelo::features::AppletProfile applet = kelo::features::appletLayout(
        kCameraCount, {qvNames, userParameters, parameterInfoTables, kSettings},
        {
            .base = {.packageFileName = "Mk2/SoloAreaBayer.hap",
                     .families = kelo::features::kColourAreaFamilies,
                     .cameraRoleNames = kelo::features::bayerWhiteBalanceRoleNames,
                     .indexFindsDirectQvNames = true},
            .imagePath = {.pixelFormats = kelo::features::bayerPixelFormatRows,
                          .geometry = kGeometry,
                          .pipelineBits = 14,
                          // A sensor width is taken only while the link's pixel parallelism reads.
                          .sensorWidthReadsParallelism = true,
                          .bufferFillLevel = &kelo::features::twoBankBufferFillLevel,
                          .appletVersion = 2,
                          .appletRevision = 1},
            .simulator = kSimulator,
            .lookupTable = kLookupTable,
            .areaTrigger = {.triggerOutputSources = kelo::features::triggerOutputSourceRowsOneCamera},
            .whiteBalance = kelo::features::bayerWhiteBalanceHooks,
        });
    return applet;
}

} // namespace kelo::soloareabayer
