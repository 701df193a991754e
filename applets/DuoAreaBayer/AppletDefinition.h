// DuoAreaBayer's events and the enumeration names Info resolves.
#pragma once

#include <kelo/applet/InfoAnswers.h>

#include <iterator>
#include <span>

namespace kelo::duoareabayer {

// Pairs the event name shown to users with the event's name in the design; both point at string
// literals, so the rows own nothing and stay valid for the program's life.
struct EventRow {
    const char* userName;
    // The design's name for the same event, a path of design blocks joined by underscores.
    const char* designName;
};

// Port 0's overflow, frame start and frame end. The overflow comes from Process0 while the frame
// events sit in Process2's monitoring; camera1Events has the same three rows in the same order.
inline constexpr EventRow camera0Events[] = {
    {"FG_OVERFLOW_CAM0", "Device1_Process0_Overflow_Overflow"},
    {"FG_START_OF_FRAME_CAM_PORT_0", "Device1_Process2_Trigger_Monitoring_FVALEvents_Cam0_FrameStart"},
    {"FG_END_OF_FRAME_CAM_PORT_0", "Device1_Process2_Trigger_Monitoring_FVALEvents_Cam0_FrameEnd"},
};

// Both cameras bind the trigger inputs, so they are bound twice.
inline constexpr EventRow triggerInputEvents[] = {
#define KELO_TRIGGER_INPUT(n)                                                                                          \
    {"FG_TRIGGER_INPUT" #n "_RISING", "Device1_Process2_Trigger_TriggerInput_InputEvents_InputEvents_Pin" #n}, {       \
        "FG_TRIGGER_INPUT" #n "_FALLING", "Device1_Process2_Trigger_TriggerInput_InputEvents_InputEvents_NotPin" #n    \
    }
    KELO_TRIGGER_INPUT(0), KELO_TRIGGER_INPUT(1), KELO_TRIGGER_INPUT(2), KELO_TRIGGER_INPUT(3),
    KELO_TRIGGER_INPUT(4), KELO_TRIGGER_INPUT(5), KELO_TRIGGER_INPUT(6), KELO_TRIGGER_INPUT(7),
#undef KELO_TRIGGER_INPUT
};

// Camera 0's five trigger monitoring events: period overrun, missing frame response, queue fill
// level crossing its on and off thresholds, and the trigger output. Rows line up one for one with
// camera1MonitorEvents, which differs only in Cam1 where this says Cam0.
inline constexpr EventRow camera0MonitorEvents[] = {
    {"FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CAM0", "Device1_Process2_Trigger_Monitoring_MonitoringEvents_Cam0Override"},
    {"FG_MISSING_CAM0_FRAME_RESPONSE", "Device1_Process2_Trigger_Monitoring_MonitoringEvents_Cam0MissingFrame"},
    {"FG_TRIGGER_QUEUE_FILLLEVEL_THRESHOLD_CAM0_ON",
     "Device1_Process2_Trigger_Monitoring_MonitoringEvents_Cam0HysteresisOn"},
    {"FG_TRIGGER_QUEUE_FILLLEVEL_THRESHOLD_CAM0_OFF",
     "Device1_Process2_Trigger_Monitoring_MonitoringEvents_Cam0HysteresisOff"},
    {"FG_TRIGGER_OUTPUT_CAM0", "Device1_Process2_Trigger_Monitoring_MonitoringEvents_Cam0OutputEvent"},
};

// Same three rows as camera0Events, with the overflow taken from Process1 instead of Process0 and
// the frame events from Cam1.
inline constexpr EventRow camera1Events[] = {
    {"FG_OVERFLOW_CAM1", "Device1_Process1_Overflow_Overflow"},
    {"FG_START_OF_FRAME_CAM_PORT_1", "Device1_Process2_Trigger_Monitoring_FVALEvents_Cam1_FrameStart"},
    {"FG_END_OF_FRAME_CAM_PORT_1", "Device1_Process2_Trigger_Monitoring_FVALEvents_Cam1_FrameEnd"},
};

// Mirror of camera0MonitorEvents for camera 1; an event added to one table belongs at the same
// position in the other.
inline constexpr EventRow camera1MonitorEvents[] = {
    {"FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CAM1", "Device1_Process2_Trigger_Monitoring_MonitoringEvents_Cam1Override"},
    {"FG_MISSING_CAM1_FRAME_RESPONSE", "Device1_Process2_Trigger_Monitoring_MonitoringEvents_Cam1MissingFrame"},
    {"FG_TRIGGER_QUEUE_FILLLEVEL_THRESHOLD_CAM1_ON",
     "Device1_Process2_Trigger_Monitoring_MonitoringEvents_Cam1HysteresisOn"},
    {"FG_TRIGGER_QUEUE_FILLLEVEL_THRESHOLD_CAM1_OFF",
     "Device1_Process2_Trigger_Monitoring_MonitoringEvents_Cam1HysteresisOff"},
    {"FG_TRIGGER_OUTPUT_CAM1", "Device1_Process2_Trigger_Monitoring_MonitoringEvents_Cam1OutputEvent"},
};

// Eight expansions of the macro, two rows each. Stringising n builds both names, so
// KELO_TRIGGER_INPUT(3) gives FG_TRIGGER_INPUT3_RISING bound to the design's Pin3 and
// FG_TRIGGER_INPUT3_FALLING bound to NotPin3. Adding or dropping a pin without changing this count
// fails the build.
static_assert(std::size(triggerInputEvents) == 16);

// The names query 4352 resolves; most are symbols of the value-name tables.
inline constexpr kelo::applet::EnumNameRow infoEnumNames[] = {
    {"BayerGR8", 785},
    {"BayerGR10", 786},
    {"BayerGR12", 787},
    {"BayerGR14", 788},
    {"BayerRG8", 801},
    {"BayerRG10", 802},
    {"BayerRG12", 803},
    {"BayerRG14", 804},
    {"BayerGB8", 817},
    {"BayerGB10", 818},
    {"BayerGB12", 819},
    {"BayerGB14", 820},
    {"BayerBG8", 833},
    {"BayerBG10", 834},
    {"BayerBG12", 835},
    {"BayerBG14", 836},
    {"FG_STANDARD", 0},
    {"FG_RISING_EDGE_ONLY", 1},
    {"FG_ON", 1},
    {"FG_OFF", 0},
    {"FG_APPLY", 1},
    {"FG_ENDOFLINE", 0},
    {"FG_ENDOFFRAME", 1},
    {"FG_YES", 1},
    {"FG_NO", 0},
    {"FG_VANTAGEPOINT_TOP_LEFT", 0},
    {"FG_VANTAGEPOINT_TOP_RIGHT", 1},
    {"FG_COL24", 2},
    {"FG_COL30", 5},
    {"FG_COL36", 7},
    {"FG_COL42", 9},
    {"FG_COL48", 6},
    {"FG_LEFT_ALIGNED", 1},
    {"FG_RIGHT_ALIGNED", 0},
    {"FG_CUSTOM_BIT_SHIFT_MODE", 2},
    {"FG_CAMPORT", 0},
    {"FG_CAMERASIMULATOR", 1},
    {"FG_HORIZONTAL", 1},
    {"FG_VERTICAL", 2},
    {"FG_DIAGONAL", 3},
    {"FG_PIXEL_FREQUENCY", 0},
    {"FG_LINERATE", 1},
    {"FG_FRAMERATE", 2},
    {"SIMULATION_FREE_RUN", 0},
    {"RISING_EDGE_TRIGGERS_LINE", 8},
    {"RISING_EDGE_TRIGGERS_FRAME", 9},
    {"LUT_TYPE_PROCESSING", 3},
    {"LUT_TYPE_CUSTOM", 0},
    {"LUT_IMPLEMENTATION_FULL_LUT", 0},
    {"LUT_IMPLEMENTATION_KNEELUT", 1},
    {"ATM_GENERATOR", 1},
    {"ATM_EXTERNAL", 2},
    {"ATM_SOFTWARE", 4},
    {"ATM_SYNCHRONIZED", 3},
    {"TS_ACTIVE", 0},
    {"TS_ASYNC_STOP", 1},
    {"TS_SYNC_STOP", 2},
    {"TRGINSRC_GPI_0", 0},
    {"TRGINSRC_GPI_1", 1},
    {"TRGINSRC_GPI_2", 2},
    {"TRGINSRC_GPI_3", 3},
    {"TRGINSRC_GPI_4", 4},
    {"TRGINSRC_GPI_5", 5},
    {"TRGINSRC_GPI_6", 6},
    {"TRGINSRC_GPI_7", 7},
    {"LOW_ACTIVE", 1},
    {"HIGH_ACTIVE", 0},
    {"IS_BUSY", 1},
    {"IS_NOT_BUSY", 0},
    {"VCC", 5},
    {"GND", 4},
    {"CAM_A_PULSEGEN0", 50},
    {"CAM_A_PULSEGEN1", 51},
    {"CAM_A_PULSEGEN2", 52},
    {"CAM_A_PULSEGEN3", 53},
    {"CAM_A_NOT_PULSEGEN0", 60},
    {"CAM_A_NOT_PULSEGEN1", 61},
    {"CAM_A_NOT_PULSEGEN2", 62},
    {"CAM_A_NOT_PULSEGEN3", 63},
    {"CAM_B_PULSEGEN0", 54},
    {"CAM_B_PULSEGEN1", 55},
    {"CAM_B_PULSEGEN2", 56},
    {"CAM_B_PULSEGEN3", 57},
    {"CAM_B_NOT_PULSEGEN0", 64},
    {"CAM_B_NOT_PULSEGEN1", 65},
    {"CAM_B_NOT_PULSEGEN2", 66},
    {"CAM_B_NOT_PULSEGEN3", 67},
    {"BYPASS_GPI_0", 10},
    {"BYPASS_GPI_1", 11},
    {"BYPASS_GPI_2", 12},
    {"BYPASS_GPI_3", 13},
    {"BYPASS_GPI_4", 14},
    {"BYPASS_GPI_5", 15},
    {"BYPASS_GPI_6", 16},
    {"BYPASS_GPI_7", 17},
    {"NOT_BYPASS_GPI_0", 20},
    {"NOT_BYPASS_GPI_1", 21},
    {"NOT_BYPASS_GPI_2", 22},
    {"NOT_BYPASS_GPI_3", 23},
    {"NOT_BYPASS_GPI_4", 24},
    {"NOT_BYPASS_GPI_5", 25},
    {"NOT_BYPASS_GPI_6", 26},
    {"NOT_BYPASS_GPI_7", 27},
    {"BYPASS_FRONT_GPI_0", 30},
    {"BYPASS_FRONT_GPI_1", 31},
    {"BYPASS_FRONT_GPI_2", 32},
    {"BYPASS_FRONT_GPI_3", 33},
    {"NOT_BYPASS_FRONT_GPI_0", 40},
    {"NOT_BYPASS_FRONT_GPI_1", 41},
    {"NOT_BYPASS_FRONT_GPI_2", 42},
    {"NOT_BYPASS_FRONT_GPI_3", 43},
    {"PULSEGEN0", 0},
    {"PULSEGEN1", 1},
    {"PULSEGEN2", 2},
    {"PULSEGEN3", 3},
    {"NOT_PULSEGEN0", 6},
    {"NOT_PULSEGEN1", 7},
    {"NOT_PULSEGEN2", 8},
    {"NOT_PULSEGEN3", 9},
};
// Pins the row count at 119: sixteen Bayer formats, then the value names. In the Bayer rows each
// pattern takes four consecutive codes for 8, 10, 12 and 14 bit, and the patterns start 16 apart
// (785, 801, 817, 833). Values repeat across names, FG_ON, FG_YES and FG_APPLY are all 1, so the
// table resolves a name to a value, but a value alone does not give back one name.
static_assert(std::size(infoEnumNames) == 119);

} // namespace kelo::duoareabayer
