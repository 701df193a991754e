// The user events of the line-scan applets, as patterns expanded per camera
// like the area applets' (AreaEvents.h). A camera binds its overflow, the
// shared trigger inputs, its frame and line starts and ends, and the two
// custom signal events of the shared trigger I/O block.
#pragma once

#include <features/vocabulary/AreaEvents.h>

#include <iterator>

namespace kelo::features {

inline constexpr EventRow lineCameraEvents[] = {
    {"FG_OVERFLOW_CAMN", "ProcessN_Overflow_Overflow"},
};

inline constexpr EventRow lineTriggerInputEvents[] = {
#define KELO_TRIGGER_INPUT(n)                                                                                          \
    {"FG_TRIGGER_INPUT" #n "_RISING", "ProcessT_Trigger_Inputs_InputEvents_InputEvents_Pin" #n}, {                     \
        "FG_TRIGGER_INPUT" #n "_FALLING", "ProcessT_Trigger_Inputs_InputEvents_InputEvents_NotPin" #n                  \
    }
    KELO_TRIGGER_INPUT(0), KELO_TRIGGER_INPUT(1), KELO_TRIGGER_INPUT(2), KELO_TRIGGER_INPUT(3),
    KELO_TRIGGER_INPUT(4), KELO_TRIGGER_INPUT(5), KELO_TRIGGER_INPUT(6), KELO_TRIGGER_INPUT(7),
#undef KELO_TRIGGER_INPUT
};
static_assert(std::size(lineTriggerInputEvents) == 16, "lineTriggerInputEvents: both edges of eight inputs");

inline constexpr EventRow lineFrameAndSignalEvents[] = {
    {"FG_START_OF_FRAME_CAM_PORT_N", "ProcessT_Trigger_Events_Events_LVAL_FVAL_CamNFrameStart"},
    {"FG_END_OF_FRAME_CAM_PORT_N", "ProcessT_Trigger_Events_Events_LVAL_FVAL_CamNFrameEnd"},
    {"FG_START_OF_LINE_CAM_PORT_N", "ProcessT_Trigger_Events_Events_LVAL_FVAL_CamNLineStart"},
    {"FG_END_OF_LINE_CAM_PORT_N", "ProcessT_Trigger_Events_Events_LVAL_FVAL_CamNLineEnd"},
    {"FG_CUSTOM_SIGNAL_EVENT_0", "ProcessT_Trigger_Events_Events_LVAL_FVAL_CustomSignalEvent0"},
    {"FG_CUSTOM_SIGNAL_EVENT_1", "ProcessT_Trigger_Events_Events_LVAL_FVAL_CustomSignalEvent1"},
};

} // namespace kelo::features
