// SoloAreaGray8 as values: its process layout, its tables, its settings, the
// names its design gives the modules' roles and the numbers of its modules.
#include "FgQvWrapperImpl.h"

#include <features/framework/SettingRowMacros.h>

namespace kelo::soloareagray8 {

namespace {

using kelo::features::CameraQv;
using kelo::features::CameraRoleName;
using kelo::features::SettingRow;

constexpr int32_t kCameraProcesses[kCameraCount] = {0};
constexpr int32_t kTriggerProcess = 1;
// Generators 1 to 3 truncate their widths to ticks; generator 0 rounds.
constexpr uint32_t kTruncatedWidthGenerators = 0b1110;

// The older design names some of the trigger block's parameters apart from
// the family's roles.
constexpr CameraRoleName kCameraRoleNames[] = {
    {CameraQv::ProcessT_Trigger_TriggerCamN_InputSelect_Select_Value,
     "ProcessT_Trigger_TriggerCamN_InputSelect_Select_Select"},
    {CameraQv::ProcessT_Trigger_TriggerCamN_PulseFormGenerators_PulseFormGenerator0_Delay_Delay_Width,
     "ProcessT_Trigger_TriggerCamN_PulseFormGenerators_PulseFormGenerator0_Delay_Delay"},
    {CameraQv::ProcessT_Trigger_TriggerCamN_PulseFormGenerators_PulseFormGenerator1_Delay_Delay_Width,
     "ProcessT_Trigger_TriggerCamN_PulseFormGenerators_PulseFormGenerator1_Delay_Delay"},
    {CameraQv::ProcessT_Trigger_TriggerCamN_PulseFormGenerators_PulseFormGenerator2_Delay_Delay_Width,
     "ProcessT_Trigger_TriggerCamN_PulseFormGenerators_PulseFormGenerator2_Delay_Delay"},
    {CameraQv::ProcessT_Trigger_TriggerCamN_PulseFormGenerators_PulseFormGenerator3_Delay_Delay_Width,
     "ProcessT_Trigger_TriggerCamN_PulseFormGenerators_PulseFormGenerator3_Delay_Delay"},
    {CameraQv::ProcessT_Trigger_TriggerOutput_CameraControlN_SelectTrigger_Select_Select_Value,
     "ProcessT_Trigger_TriggerCamN_CameraControl_SelectTrigger_Select_Select"},
    {CameraQv::ProcessT_Trigger_TriggerOutput_CameraControlN_SelectTrigger_Polarity_Invert,
     "ProcessT_Trigger_TriggerCamN_CameraControl_SelectTrigger_Polarity_Invert"},
    {CameraQv::ProcessN_LookupTable_R_0_LUTcontent, "ProcessN_LookupTable_LookupTable_LUTcontent"},
};

// This applet's own cells in a settings row: `gray8.<member>`.
#define KELO_CELL_gray8 &gray8(applet)

const SettingRow kSettings[] = {
#include "Settings.def"
};

static_assert(std::size(kSettings) == 87);

} // namespace

const kelo::features::AppletProfile& appletProfile() {
    static const kelo::features::AppletProfile applet{
        .cameraProcesses = kCameraProcesses,
        .triggerProcess = kTriggerProcess,
        .followingCamera = -1,
        // The older generation names its package without a directory.
        .packageFileName = "SoloAreaGray8.hap",
        .qvNames = qvNames,
        .cameraRoleNames = kCameraRoleNames,
        .userParameters = userParameters,
        .parameterInfo = &parameterInfoTables,
        .settings = kSettings,
        .pixelFormats = pixelFormatRows,
        .geometry = {.maxLineEnd = 16384,
                     .maxFrameEnd = 65535,
                     .minSensorWidth = 64,
                     .maxSensorWidth = 16384,
                     .minWidth = 64,
                     .minHeight = 2,
                     .horizontalStep = 32},
        .simulator = {.granularity = 20,
                      .maxLinePixels = 65536,
                      .maxFrameLines = 65536,
                      .sequenceLength = 2000,
                      .tickSeconds = 8e-9,
                      .pixelClock = 2.5e9,
                      .maxPixelFrequency = 4000.0,
                      .otherModesPixelFrequency = 2500.0,
                      .nodePixelFrequencyLimit = 2500.0},
        .lookupTable = {kLutEntries, 8, 8, 1, 1, {"[gray]", nullptr, nullptr}, 256.0},
        .triggerOutputs = {},
        .gpoStartSources = {5, 5, 5, 5, 5, 5, 5, 5},
        .appletVersion = 3,
        .appletRevision = 0,
        .pipelineBits = 8,
        .colour = {},
        .ownHandlers = ownHandlers(),
        // Its outputs are grounded, not held by a pulse-form clear the design
        // lacks, and all four generators' downscalers are reset.
        .trigger = {.pulseFormGenerators = 4,
                    .truncatedWidthGenerators = kTruncatedWidthGenerators,
                    .setOutputsActive = &setTriggerOutputsActive,
                    .reset = &resetTriggerBlock},
    };
    return applet;
}

} // namespace kelo::soloareagray8
