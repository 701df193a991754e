// SoloAreaGray8 as values: its process layout, its tables, its settings, the
// names its design gives the modules' roles and the numbers of its modules.
#include "SoloAreaGray8.h"

#include <features/families/ComposedApplet.h>
#include <features/framework/SettingRowMacros.h>
#include <features/gray8/Gray8.h>

namespace kelo::soloareagray8 {

namespace {

using kelo::features::SettingRow;

// Generators 1 to 3 truncate their widths to ticks; generator 0 rounds.
constexpr uint32_t kTruncatedWidthGenerators = 0b1110;

// The trigger block's six-input multiplexer: generators 0 to 3, the input
// bypass and ground, by output source.
constexpr uint8_t kSelectOfSource[] = {0, 1, 2, 3, 5, 5, 0, 1, 2, 3, 4, 4};
constexpr uint32_t kGround = 5;
static_assert(std::size(kSelectOfSource) == std::size(outputSourceRows));

int32_t* digitalOutputCell(kelo::features::Applet& applet, const kelo::features::Camera&, size_t output) {
    return output < kOutputCount ? &gray8(applet).triggerOutputSelect[output] : nullptr;
}

// This applet's own cells in a settings row: `gray8.<member>`.
#define KELO_CELL_gray8 &gray8(applet)

const SettingRow kSettings[] = {
#include "Settings.def"
};

static_assert(std::size(kSettings) == 87, "Settings.def: 87 rows");

} // namespace

const kelo::features::AppletProfile& appletProfile() {
    static const kelo::features::AppletProfile applet = kelo::features::appletLayout(
        kCameraCount, {qvNames, userParameters, parameterInfoTables, kSettings},
        {
            // The older generation names its package without a directory.
            .base = {.packageFileName = "SoloAreaGray8.hap",
                     .families = kelo::features::kGray8AreaFamilies,
                     .cameraRoleNames = kelo::features::gray8TriggerRoleNames()},
            .imagePath = {.pixelFormats = pixelFormatRows,
                          .geometry = kGeometry,
                          .pipelineBits = 8,
                          .outputFormats = kelo::features::gray8OutputFormatRows,
                          .bitAlignments = kelo::features::gray8BitAlignmentRows,
                          .bufferFillLevel = &bufferFillLevel,
                          .appletVersion = 3,
                          .appletRevision = 0},
            .simulator = kelo::features::kGray8FourLinkSimulator,
            .lookupTable = kLookupTable,
            .areaTrigger = {.gpoStartSources = {5, 5, 5, 5, 5, 5, 5, 5},
                            // A delay of 0 is 0 ticks, as in the other 8-bit gray design.
                            .block = {.pulseFormGenerators = 4,
                                      .truncatedWidthGenerators = kTruncatedWidthGenerators,
                                      .zeroDelayAsOneTick = false,
                                      .unit = &kelo::features::gray8TriggerUnit}},
            // Its region, noise filter and shading are its own handlers, and
            // the formats it only keeps.
            .ownHandlers = ownHandlers(),
            .gray8Trigger = {.outputs = {.sources = outputSourceRows,
                                         .selectOfSource = kSelectOfSource,
                                         .invertOfSource = kelo::features::gray8InvertOfSource,
                                         .ground = kGround,
                                         .digitalOutputs = static_cast<int32_t>(kOutputCount),
                                         .digitalOutputCell = &digitalOutputCell}},
        });
    return applet;
}

} // namespace kelo::soloareagray8
