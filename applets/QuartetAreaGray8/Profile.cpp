// QuartetAreaGray8 as values: four cameras and the trigger process, its
// tables, its settings, the numbers of its modules, the formats it only
// keeps and the 8-bit gray designs' trigger steps.
#include "ParameterTables.h"
#include "QuartetAreaGray8.h"

#include <features/families/ComposedApplet.h>
#include <features/framework/SettingRowMacros.h>
#include <features/gray8/Gray8.h>
#include <features/imagepath/KeptFormats.h>

namespace kelo::quartetareagray8 {

namespace {

// Cameras 1 to 3 may follow camera 0 (ATM_SYNCHRONIZED).
constexpr uint32_t kFollowingCameras = 0b1110;
// Generator 1's width is truncated to ticks; generator 0's is rounded.
constexpr uint32_t kTruncatedWidthGenerators = 0b10;

const SettingRow kSettings[] = {
#include "Settings.def"
};
static_assert(std::size(kSettings) == 64, "Settings.def: 64 rows");

} // namespace

const AppletProfile& appletProfile() {
    static const AppletProfile applet = kelo::features::appletLayout(
        kCameraCount, {qvNames, userParameters, parameterInfoTables, kSettings},
        {
            .base = {.packageFileName = "QuartetAreaGray8.hap",
                     .families = kelo::features::kGray8AreaFamilies,
                     .cameraRoleNames = gray8RoleNames()},
            .imagePath = {.pixelFormats = gray8PixelFormatRows,
                          .geometry = kGeometry,
                          .pipelineBits = 8,
                          .outputFormats = gray8OutputFormatRows,
                          .bitAlignments = gray8BitAlignmentRows,
                          .appletVersion = 3,
                          .appletRevision = 0},
            .simulator = kSimulator,
            .lookupTable = kLookupTable,
            .areaTrigger = {.block = {.pulseFormGenerators = 2,
                                      .truncatedWidthGenerators = kTruncatedWidthGenerators,
                                      .zeroDelayAsOneTick = false,
                                      .followingCameras = kFollowingCameras,
                                      .unit = &kelo::features::gray8TriggerUnit}},
            // The formats the design only keeps.
            .ownHandlers = kelo::features::keptFormatHandlers(),
            .gray8Trigger = {.outputs = {.sources = gray8OutputSourceRows,
                                         .selectOfSource = gray8FourInputSelectOfSource,
                                         .invertOfSource = gray8InvertOfSource,
                                         .ground = gray8FourInputGround,
                                         .digitalOutputs = 2}},
        });
    return applet;
}

} // namespace kelo::quartetareagray8
