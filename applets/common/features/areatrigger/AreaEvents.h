// The user events of the area applets, as patterns. A camera's names carry
// "CAMN" / "PORT_N" (user name) and "ProcessN_" / "ProcessT_" / "CamN"
// (design name), expanded per camera like the QV roles.
#pragma once

#include <features/framework/AppletDefinitionRows.h>

#include <iterator>

namespace kelo::features {

// A camera's overflow and frame events.
inline constexpr EventRow areaCameraEvents[] = {
    {"FG_OVERFLOW_CAMN", "ProcessN_Overflow_Overflow"},
    {"FG_START_OF_FRAME_CAM_PORT_N", "ProcessT_Trigger_Monitoring_FVALEvents_CamN_FrameStart"},
    {"FG_END_OF_FRAME_CAM_PORT_N", "ProcessT_Trigger_Monitoring_FVALEvents_CamN_FrameEnd"},
};

// The trigger inputs: every camera binds all of them.
inline constexpr EventRow triggerInputEvents[] = {
#define KELO_TRIGGER_INPUT(n)                                                                                          \
    {"FG_TRIGGER_INPUT" #n "_RISING", "ProcessT_Trigger_TriggerInput_InputEvents_InputEvents_Pin" #n}, {               \
        "FG_TRIGGER_INPUT" #n "_FALLING", "ProcessT_Trigger_TriggerInput_InputEvents_InputEvents_NotPin" #n            \
    }
    KELO_TRIGGER_INPUT(0), KELO_TRIGGER_INPUT(1), KELO_TRIGGER_INPUT(2), KELO_TRIGGER_INPUT(3),
    KELO_TRIGGER_INPUT(4), KELO_TRIGGER_INPUT(5), KELO_TRIGGER_INPUT(6), KELO_TRIGGER_INPUT(7),
#undef KELO_TRIGGER_INPUT
};
static_assert(std::size(triggerInputEvents) == 16, "triggerInputEvents: both edges of eight inputs");

// A camera's trigger monitor.
inline constexpr EventRow areaMonitorEvents[] = {
    {"FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CAMN", "ProcessT_Trigger_Monitoring_MonitoringEvents_CamNOverride"},
    {"FG_MISSING_CAMN_FRAME_RESPONSE", "ProcessT_Trigger_Monitoring_MonitoringEvents_CamNMissingFrame"},
    {"FG_TRIGGER_QUEUE_FILLLEVEL_THRESHOLD_CAMN_ON", "ProcessT_Trigger_Monitoring_MonitoringEvents_CamNHysteresisOn"},
    {"FG_TRIGGER_QUEUE_FILLLEVEL_THRESHOLD_CAMN_OFF", "ProcessT_Trigger_Monitoring_MonitoringEvents_CamNHysteresisOff"},
    {"FG_TRIGGER_OUTPUT_CAMN", "ProcessT_Trigger_Monitoring_MonitoringEvents_CamNOutputEvent"},
};

} // namespace kelo::features
