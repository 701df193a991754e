// SoloAreaBayer's user parameters and the parameter-info tree of its one
// port: the area applets' rows with this applet's texts and limits.
#pragma once

#include <features/framework/AreaParameterTree.h>
#include <features/framework/AreaUserParameters.h>
#include <features/modules/BayerPhase.h>

#include <kelo/applet/ParameterInfoRows.h>

namespace kelo::soloareabayer {

using Row = kelo::features::AreaRow;

// The descriptions this applet words in its own way.
inline constexpr kelo::features::OwnDescription ownDescriptions[] = {
    // clang-format off
    {Row::FG_APPLET_ID, "Returns the applet id."},
    {Row::FG_APPLET_BUILD_TIME, "Returns the timestamp, the hardware applet file has been generated."},
    {Row::FG_DMASTATUS, "Returns the status of the DMA transmission."},
    {Row::FG_SYSTEMMONITOR_FPGA_TEMPERATURE, "Returns the current FPGA die temperature."},
    {Row::FG_SYSTEMMONITOR_FPGA_VCC_INT, "Returns the current FPGA internal Vcc."},
    {Row::FG_SYSTEMMONITOR_FPGA_VCC_AUX, "Returns the current FPGA auxiliary Vcc."},
    {Row::FG_SYSTEMMONITOR_BOARD_POWER, "Returns the current board power consumption."},
    {Row::FG_SYSTEMMONITOR_CXP_CHIP_TEMPERATURE, "Returns the current CXP chip temperature."},
    {Row::FG_SYSTEMMONITOR_RAM_CHIP_TEMPERATURE, "Returns the current RAM chip temperature."},
    {Row::FG_SYSTEMMONITOR_CXP_POWER_REGULATOR_TEMPERATURE, "Returns the current CXP power regulator temperature."},
    {Row::FG_SYSTEMMONITOR_POWER_REGULATOR_TEMPERATURE, "Returns the current power regulator temperature."},
    {Row::FG_SYSTEMMONITOR_FPGA_DNA, "Returns the FPGA DNA."},
    {Row::FG_SYSTEMMONITOR_CHANNEL_CURRENT, "Returns the Channel Current."},
    {Row::FG_SYSTEMMONITOR_CHANNEL_VOLTAGE, "Returns the Channel Voltage."},
    {Row::FG_SENSORWIDTH, "Sensor width in selected tap geometry. Value is ignored if vantage point = Top-Left. Available DRAM and SensorHeight limit the maximum SensorWidth."},
    {Row::FG_HEIGHT, "Image height of the acquisition ROI. If VantagePoint is set to BottomLeft or BottomRight the Height + YOffset must be smaller than the SensorHeight."},
    {Row::FG_XOFFSET, "X-offset of the acquisition ROI. If VantagePoint is set to TopRight or BottomRight the With + XOffset must be smaller than the SensorWidth."},
    {Row::FG_YOFFSET, "Y-offset of the acquisition ROI.If VantagePoint is set to BottomLeft or BottomRight the Height + YOffset must be smaller than the SensorHeight."},
    {Row::FG_FILLLEVEL, "Fill level of the buffers."},
    {Row::FG_OVERFLOW, "Signals if the image buffer is in overflow state."},
    {Row::FG_FORMAT, "Pixel format of the output image."},
    {Row::FG_BITALIGNMENT, "Defines if the output data are right aligned or left aligned."},
    {Row::FG_PIXELDEPTH, "Internal processing bit depth of the applet."},
    {Row::FG_CAMERASIMULATOR_ENABLE, "Use internal frame generator or Camera input. Only 8 bit as pixel format is supported correctly."},
    {Row::FG_CAMERASIMULATOR_LINE_GAP, "Gap between lines of camera simulator. Value is automatically rounded up to internal processing granularity. Reading the parameter will return the rounded value."},
    {Row::FG_CAMERASIMULATOR_HEIGHT, "Image height of camera simulator."},
    {Row::FG_CAMERASIMULATOR_FRAME_GAP, "Line Gap between frames of camera simulator."},
    {Row::FG_CAMERASIMULATOR_PATTERN, "Camera simulator pattern selector."},
    {Row::FG_CAMERASIMULATOR_PATTERN_OFFSET, "Adds the defined value as an offset to the generated patterns."},
    {Row::FG_CAMERASIMULATOR_ROLL, "Select rolling or static pattern."},
    {Row::FG_CAMERASIMULATOR_SELECT_MODE, "Select input parameter for speed control."},
    {Row::FG_CAMERASIMULATOR_PIXEL_FREQUENCY, "Defines the pixel frequency of the camera simulator."},
    {Row::FG_CAMERASIMULATOR_LINERATE, "Defines the line rate of the camera simulator."},
    {Row::FG_CAMERASIMULATOR_FRAMERATE, "Camera simulator framerate."},
    {Row::FG_CAMERASIMULATOR_TRIGGER_MODE, "Select the trigger module to trigger the camera simulator."},
    {Row::FG_CAMERASIMULATOR_ACTIVE, "Active parts for frequency generation."},
    {Row::FG_CAMERASIMULATOR_PASSIVE, "Passive part for frequency generation."},
    {Row::FG_IMG_SELECT_PERIOD, "Select the length of an image sequence. Only a single image of the sequence is grabbed."},
    {Row::FG_IMG_SELECT, "Defines which image in a sequence is grabbed."},
    {Row::FG_LUT_IMPLEMENTATION_TYPE, "Type of LUT implementation."},
    {Row::FG_LUT_IN_BITS, "Pixel bit depth at LUT input."},
    {Row::FG_LUT_OUT_BITS, "Pixel bit depth at LUT output."},
    {Row::FG_LUT_VALUE_RED, "Field with red LUT Values."},
    {Row::FG_LUT_VALUE_GREEN, "Field with green LUT Values."},
    {Row::FG_LUT_VALUE_BLUE, "Field with blue LUT Values."},
    {Row::FG_LUT_CUSTOM_FILE, "Filename with custom lookup table values."},
    {Row::FG_LUT_SAVE_FILE, "Save current LUT configuration."},
    {Row::FG_AREATRIGGERMODE, "Trigger mode for the area trigger signal generation."},
    {Row::FG_TRIGGERSTATE, "State of the trigger system."},
    {Row::FG_TRIGGER_FRAMESPERSECOND, "Base frequency (=frame rate) of the trigger output."},
    {Row::FG_TRIGGER_EXCEEDED_PERIOD_LIMITS, "The trigger input signal frequency exceeds the allowed output frequency."},
    {Row::FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CLEAR, "Clear the exceeded period limits register."},
    {Row::FG_TRIGGERIN_DEBOUNCE, "Set the debounce time for trigger input signals."},
    {Row::FG_DIGIO_INPUT, "Current input signal levels of all inputs (Bitmask)."},
    {Row::FG_TRIGGERCAMERA_INPUT_MONITOR, "Current input signal levels of the trigger sent by the camera."},
    {Row::FG_TRIGGERCAMERA_GPI_MONITOR, "Current input signal levels of the camera's general purpose inputs (Bitmask)."},
    {Row::FG_TRIGGERIN_SRC, "Select the trigger input source for external trigger mode."},
    {Row::FG_TRIGGERIN_POLARITY, "Polarity of the trigger input signal."},
    {Row::FG_TRIGGERIN_DOWNSCALE, "Downscale of the trigger input signals."},
    {Row::FG_SENDSOFTWARETRIGGER, "Add pulses to trigger queue."},
    {Row::FG_SOFTWARETRIGGER_IS_BUSY, "Check if the trigger system is still processing software trigger pulses."},
    {Row::FG_SOFTWARETRIGGER_QUEUE_FILLLEVEL, "Number of pulses in queue which have to be processed."},
    {Row::FG_TRIGGERIN_STATS_SOURCE, "Select the trigger input source for statistics."},
    {Row::FG_TRIGGERIN_STATS_POLARITY, "Polarity of the trigger input signal for statistics."},
    {Row::FG_TRIGGERIN_STATS_PULSECOUNT, "Pulse count of input."},
    {Row::FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR, "Clear the input signal pulse counter."},
    {Row::FG_TRIGGERIN_STATS_FREQUENCY, "Current Frequency of the input pulses."},
    {Row::FG_TRIGGERIN_STATS_MINFREQUENCY, "The detected minimum input frequency."},
    {Row::FG_TRIGGERIN_STATS_MAXFREQUENCY, "The detected maximum input frequency."},
    {Row::FG_TRIGGERIN_STATS_MINMAXFREQUENCY_CLEAR, "Clear minimum and maximum frequency measurement."},
    {Row::FG_TRIGGERQUEUE_MODE, "Enable or disable the trigger queue and output frequency limitation specified by FG_TRIGGER_FRAMESPERSEC."},
    {Row::FG_TRIGGERQUEUE_FILLLEVEL, "Filllevel of trigger queue."},
    {Row::FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_ON_THRESHOLD, "Set the threshold for generating a queue fill level ON event."},
    {Row::FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_OFF_THRESHOLD, "Set the threshold for generating a queue fill level OFF event."},
    {Row::FG_TRIGGEROUT_STATS_SOURCE, "Select the pulse form generator which has to be analyzed."},
    {Row::FG_TRIGGEROUT_STATS_PULSECOUNT, "Pulse count."},
    {Row::FG_TRIGGEROUT_STATS_PULSECOUNT_CLEAR, "Clear pulse counter."},
    {Row::FG_MISSING_CAMERA_FRAME_RESPONSE_CLEAR, "Clear Missing Camera Frame Response Register."},
    {Row::FG_TRIGGER_OUTPUT_EVENT_SELECT, "Select the pulse form generator for event monitoring."},
    // clang-format on
};

inline constexpr kelo::features::AreaUserParameterRows userParameters =
    kelo::features::areaUserParameters(ownDescriptions);
static_assert(kelo::applet::namesAndIdsAreDistinct(userParameters));

// One camera over four links: a 32-pixel horizontal step up to 32704 pixels,
// a simulator line of up to 57240 pixels, and only camera A's generators
// among the trigger-output sources.
inline constexpr kelo::features::AreaTreeLimits treeLimits{
    .pixelFormats = kelo::features::bayerPixelFormatRows,
    .outputSources = kelo::features::triggerOutputSourceRowsOneCamera,
    .minSensorWidth = 64,
    .maxSensorWidth = 32704,
    .minWidth = 64,
    .maxXOffset = 32640,
    .horizontalStep = 32,
    .maxSimulatorLine = 57240,
};

inline constexpr auto parameterNodes = kelo::features::areaParameterNodes<Row>(treeLimits);

inline constexpr kelo::applet::ParameterInfoTables parameterInfoTables{kelo::features::areaCategories, parameterNodes,
                                                                       userParameters};
static_assert(kelo::applet::categoriesAppearInCreationOrder(parameterInfoTables));
static_assert(kelo::applet::nodesMatchParameters(parameterInfoTables));

} // namespace kelo::soloareabayer
