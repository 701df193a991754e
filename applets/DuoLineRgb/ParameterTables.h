// DuoLineRgb's user parameters and the parameter-info tree built from them.
#pragma once

#include "ValueNameTables.h"

#include <features/vocabulary/ParameterIds.h>

#include <kelo/applet/NodeRowBuilders.h>
#include <kelo/applet/ParameterInfoRows.h>
#include <kelo/applet/UserParameters.h>

#include <iterator>

namespace kelo::duolinergb {

using kelo::applet::Access;
using kelo::applet::CategoryRow;
using kelo::applet::NodeRow;
using kelo::applet::UserParameterRow;
using kelo::applet::ValueForm;
namespace nodes = kelo::applet::nodes;

#include <features/framework/UserParameterTable.inc>

static_assert(std::size(userParameters) == 155);

// Categories in creation order; a node's category is the last of its path.
enum class Category : int16_t {
    CoaXPress,
    SensorGeometry,
    Roi,
    DigitalIo,
    Camera,
    Gpo,
    Gpi,
    EventSource,
    LineTrigger,
    LineTriggerInput,
    Downscale,
    ShaftEncoder,
    ExSyncOutput,
    ImageTrigger,
    ImageTriggerInput,
    Flash,
    SoftwareTrigger,
    SignalAnalyzer,
    Overflow,
    ImageSelector,
    WhiteBalance,
    LookupTable,
    AppletProperties,
    Processing,
    OutputFormat,
    CameraSimulator,
    Miscellaneous,
    Debug,
    Input,
    Output,
};

constexpr int16_t at(Category c) {
    return static_cast<int16_t>(c);
}

inline constexpr CategoryRow categories[] = {
    {"CoaXPress", kelo::applet::kTopLevel},
    {"Sensor Geometry", kelo::applet::kTopLevel},
    {"ROI", kelo::applet::kTopLevel},
    {"Digital I/O", kelo::applet::kTopLevel},
    {"Camera", at(Category::DigitalIo)},
    {"GPO", at(Category::DigitalIo)},
    {"GPI", at(Category::DigitalIo)},
    {"Event Source", at(Category::DigitalIo)},
    {"Line Trigger / ExSync", kelo::applet::kTopLevel},
    {"Line Trigger Input", at(Category::LineTrigger)},
    {"Downscale", at(Category::LineTriggerInput)},
    {"Shaft Encoder A/B Filter", at(Category::LineTrigger)},
    {"ExSync Output", at(Category::LineTrigger)},
    {"Image Trigger / Flash", kelo::applet::kTopLevel},
    {"Image Trigger Input", at(Category::ImageTrigger)},
    {"Flash", at(Category::ImageTriggerInput)},
    {"Software Trigger", at(Category::ImageTriggerInput)},
    {"Signal Analyzer", kelo::applet::kTopLevel},
    {"Overflow", kelo::applet::kTopLevel},
    {"Image Selector", kelo::applet::kTopLevel},
    {"White Balance", kelo::applet::kTopLevel},
    {"Lookup Table", kelo::applet::kTopLevel},
    {"Applet Properties", at(Category::LookupTable)},
    {"Processing", kelo::applet::kTopLevel},
    {"Output Format", kelo::applet::kTopLevel},
    {"Camera Simulator", kelo::applet::kTopLevel},
    {"Miscellaneous", kelo::applet::kTopLevel},
    {"Debug", at(Category::Miscellaneous)},
    {"Input", at(Category::Debug)},
    {"Output", at(Category::Debug)},
};
// 15 top-level categories and 15 below them.
static_assert(std::size(categories) == 30);

using kelo::applet::kFineStep;
using kelo::applet::kMicroseconds;

// One port's nodes in creation order; both ports get the same rows. The
// access modes are those before the start-up defaults; the trigger setters
// switch them later. The pulse counts carry "µs" as the design's own tree
// does.
inline constexpr NodeRow parameterNodes[] = {
    // clang-format off
    nodes::enumeration(Category::CoaXPress, Row::FG_PIXELFORMAT, "Pixel Format", pixelFormatRows, 7, 1),  // 2
    nodes::enumeration(Category::CoaXPress, Row::FG_CXP_TRIGGER_PACKET_MODE, "CXP Trigger Packet Mode", triggerPacketModeRows, 7, 1),  // 2
    nodes::enumeration(Category::SensorGeometry, Row::FG_VANTAGEPOINT, "Vantage Point", vantagePointRows, 3, 1),  // 2
    nodes::uint32(Category::SensorGeometry, Row::FG_SENSORWIDTH, "Sensor Width", 8, 16384, 1, "pixel", 3, 2),
    nodes::uint32(Category::Roi, Row::FG_WIDTH, "Width", 8, 16384, 4, "pixel", 3, 2),
    nodes::uint32(Category::Roi, Row::FG_HEIGHT, "Height", 1, 65535, 1, "pixel", 3, 2),
    nodes::uint32(Category::Roi, Row::FG_XOFFSET, "XOffset", 0, 16376, 4, "pixel", 3, 2),
    nodes::uint32(Category::Roi, Row::FG_YOFFSET, "YOffset", 0, 65534, 1, "pixel", 3, 2),
    nodes::enumeration(Category::Camera, Row::FG_TRIGGERCAMERA_SOURCE, "Camera Trigger Source", outputSignalRows, 7, 1),  // 20
    nodes::enumeration(Category::Camera, Row::FG_TRIGGERCAMERA_POLARITY, "Camera Trigger Output Polarity", lowHighRows, 7, 1),  // 2
    nodes::enumeration(Category::Gpo, Row::FG_TRIGGEROUT_GPO_0_SOURCE, "GPO 0 Source", outputSignalRows, 7, 1),  // 20
    nodes::enumeration(Category::Gpo, Row::FG_TRIGGEROUT_GPO_0_POLARITY, "GPO 0 Polarity", lowHighRows, 7, 1),  // 2
    nodes::enumeration(Category::Gpo, Row::FG_TRIGGEROUT_GPO_1_SOURCE, "GPO 1 Source", outputSignalRows, 7, 1),  // 20
    nodes::enumeration(Category::Gpo, Row::FG_TRIGGEROUT_GPO_1_POLARITY, "GPO 1 Polarity", lowHighRows, 7, 1),  // 2
    nodes::enumeration(Category::Gpo, Row::FG_TRIGGEROUT_GPO_2_SOURCE, "GPO 2 Source", outputSignalRows, 7, 1),  // 20
    nodes::enumeration(Category::Gpo, Row::FG_TRIGGEROUT_GPO_2_POLARITY, "GPO 2 Polarity", lowHighRows, 7, 1),  // 2
    nodes::enumeration(Category::Gpo, Row::FG_TRIGGEROUT_GPO_3_SOURCE, "GPO 3 Source", outputSignalRows, 7, 1),  // 20
    nodes::enumeration(Category::Gpo, Row::FG_TRIGGEROUT_GPO_3_POLARITY, "GPO 3 Polarity", lowHighRows, 7, 1),  // 2
    nodes::enumeration(Category::Gpo, Row::FG_TRIGGEROUT_GPO_4_SOURCE, "GPO 4 Source", outputSignalRows, 7, 1),  // 20
    nodes::enumeration(Category::Gpo, Row::FG_TRIGGEROUT_GPO_4_POLARITY, "GPO 4 Polarity", lowHighRows, 7, 1),  // 2
    nodes::enumeration(Category::Gpo, Row::FG_TRIGGEROUT_GPO_5_SOURCE, "GPO 5 Source", outputSignalRows, 7, 1),  // 20
    nodes::enumeration(Category::Gpo, Row::FG_TRIGGEROUT_GPO_5_POLARITY, "GPO 5 Polarity", lowHighRows, 7, 1),  // 2
    nodes::enumeration(Category::Gpo, Row::FG_TRIGGEROUT_GPO_6_SOURCE, "GPO 6 Source", outputSignalRows, 7, 1),  // 20
    nodes::enumeration(Category::Gpo, Row::FG_TRIGGEROUT_GPO_6_POLARITY, "GPO 6 Polarity", lowHighRows, 7, 1),  // 2
    nodes::enumeration(Category::Gpo, Row::FG_TRIGGEROUT_GPO_7_SOURCE, "GPO 7 Source", outputSignalRows, 7, 1),  // 20
    nodes::enumeration(Category::Gpo, Row::FG_TRIGGEROUT_GPO_7_POLARITY, "GPO 7 Polarity", lowHighRows, 7, 1),  // 2
    nodes::int32(Category::Gpo, Row::FG_DIGIO_OUTPUT, "Legacy Digital Output", -1, 3, 1, "", 7, 1),
    nodes::uint32(Category::Gpi, Row::FG_DIGIO_INPUT, "Digital Input", 0, 255, 1, "", 1, 1),
    nodes::enumeration(Category::EventSource, Row::FG_CUSTOM_SIGNAL_EVENT_0_SOURCE, "Custom Signal Event 0 Source", analyzerSignalRows, 7, 1),  // 28
    nodes::enumeration(Category::EventSource, Row::FG_CUSTOM_SIGNAL_EVENT_0_POLARITY, "Custom Signal Event 0 Polarity", lowHighRows, 7, 1),  // 2
    nodes::enumeration(Category::EventSource, Row::FG_CUSTOM_SIGNAL_EVENT_1_SOURCE, "Custom Signal Event 1 Source", analyzerSignalRows, 7, 1),  // 28
    nodes::enumeration(Category::EventSource, Row::FG_CUSTOM_SIGNAL_EVENT_1_POLARITY, "Custom Signal Event 1 Polarity", lowHighRows, 7, 1),  // 2
    nodes::uint32(Category::Downscale, Row::FG_LINE_DOWNSCALE, "Downscale", 1, 255, 1, "pulses", 3, 1),
    nodes::uint32(Category::Downscale, Row::FG_LINE_DOWNSCALEINIT, "Phase", 1, 255, 1, "pulses", 3, 1),
    nodes::enumeration(Category::LineTriggerInput, Row::FG_LINETRIGGERINSRC, "Source A", triggerInputSourceRows, 7, 1),  // 8
    nodes::enumeration(Category::LineTriggerInput, Row::FG_LINETRIGGERINPOLARITY, "Input Polarity", inputPolarityRows, 7, 1),  // 2
    nodes::real(Category::LineTriggerInput, Row::FG_LINETRIGGERDEBOUNCING, "Debouncing Time", 0.008, 30.0, 0.008, kMicroseconds, 7, 1),
    nodes::enumeration(Category::ShaftEncoder, Row::FG_SHAFTENCODERON, "Enable", onOffRows, 7, 1),  // 2
    nodes::enumeration(Category::ShaftEncoder, Row::FG_SHAFTENCODERMODE, "Shaft Encoder Mode", shaftEncoderModeRows, 7, 1),  // 3
    nodes::enumeration(Category::ShaftEncoder, Row::FG_SHAFTENCODERINSRC, "Source B", triggerInputSourceRows, 7, 1),  // 8
    nodes::enumeration(Category::ShaftEncoder, Row::FG_SHAFTENCODERLEADING, "Leading Signal", shaftEncoderLeadingRows, 7, 1),  // 2
    nodes::enumeration(Category::ShaftEncoder, Row::FG_SHAFTENCODER_COMPENSATION_ENABLE, "Compensation Enable", onOffRows, 7, 1),  // 2
    nodes::uint32(Category::ShaftEncoder, Row::FG_SHAFTENCODER_COMPENSATION_COUNT, "Compensation Count", 0, 1048575, 1, "pulses", 7, 1),
    nodes::real(Category::ExSyncOutput, Row::FG_LINEPERIODE, "Period", 0.512, 2097.144, 0.008, kMicroseconds, 7, 1),
    nodes::real(Category::ExSyncOutput, Row::FG_LINEEXPOSURE, "Exposure Time", 0.512, 1048.0, 0.008, kMicroseconds, 7, 2),
    nodes::enumeration(Category::ExSyncOutput, Row::FG_EXSYNCPOLARITY, "Polarity", lowHighRows, 7, 1),  // 2
    nodes::real(Category::ExSyncOutput, Row::FG_LINETRIGGERDELAY, "Delay->Exsync", 0.0, 1048.568, 0.008, kMicroseconds, 7, 2),
    nodes::enumeration(Category::LineTrigger, Row::FG_LINETRIGGERMODE, "Line Trigger Mode", lineTriggerModeRows, 3, 1),  // 4
    nodes::enumeration(Category::LineTrigger, Row::FG_EXSYNCON, "Exsync Enable", onOffRows, 7, 1),  // 2
    nodes::enumeration(Category::Flash, Row::FG_FLASH_POLARITY, "Flash Polarity", lowHighRows, 7, 1),  // 2
    nodes::enumeration(Category::SoftwareTrigger, Row::FG_SENDSOFTWARETRIGGER, "Software Trigger Pulse", applyRows, 7, 1),  // 1
    nodes::enumeration(Category::SoftwareTrigger, Row::FG_SETSOFTWARETRIGGER, "Software Trigger State", lowHighRows, 7, 1),  // 2
    nodes::enumeration(Category::ImageTriggerInput, Row::FG_IMGTRIGGERINSRC, "Source", imageTriggerSourceRows, 7, 1),  // 9
    nodes::enumeration(Category::ImageTriggerInput, Row::FG_IMGTRIGGERINPOLARITY, "Polarity", inputPolarityRows, 7, 1),  // 2
    nodes::uint32(Category::ImageTriggerInput, Row::FG_IMGTRIGGERGATEDELAY, "Gate Delay", 0, 65535, 1, "lines", 3, 1),
    nodes::real(Category::ImageTriggerInput, Row::FG_IMGTRIGGERDEBOUNCING, "Debouncing Time", 0.008, 30.0, 0.008, kMicroseconds, 7, 1),
    nodes::uint32(Category::ImageTriggerInput, Row::FG_STROBEPULSEDELAY, "Flash Delay->Image Trigger", 0, 65535, 1, "lines", 3, 1),
    nodes::enumeration(Category::ImageTrigger, Row::FG_IMGTRIGGERMODE, "Mode", imageTriggerModeRows, 3, 1),  // 5
    nodes::enumeration(Category::ImageTrigger, Row::FG_IMGTRIGGERON, "Image Trigger Enable", onOffRows, 7, 1),  // 2
    nodes::enumeration(Category::ImageTrigger, Row::FG_FLASHON, "Flash Enable", onOffRows, 7, 1),  // 2
    nodes::uint32(Category::ImageTrigger, Row::FG_IMGTRIGGER_ASYNC_HEIGHT, "Async Image Trigger Height", 1, 16777216, 1, "lines", 3, 1),
    nodes::enumeration(Category::ImageTrigger, Row::FG_IMGTRIGGER_IS_BUSY, "Image Trigger is Busy", busyRows, 1, 1),  // 2
    nodes::enumeration(Category::SignalAnalyzer, Row::FG_SIGNAL_ANALYZER_0_SOURCE, "Signal Analyzer 0 Source", analyzerSignalRows, 7, 1),  // 28
    nodes::enumeration(Category::SignalAnalyzer, Row::FG_SIGNAL_ANALYZER_0_POLARITY, "Signal Analyzer 0 Polarity", lowHighRows, 7, 1),  // 2
    nodes::real(Category::SignalAnalyzer, Row::FG_SIGNAL_ANALYZER_0_PERIOD_CURRENT, "Signal Analyzer 0 Current Period", 0.008, 34359738.36, 0.008, kMicroseconds, 1, 1),
    nodes::real(Category::SignalAnalyzer, Row::FG_SIGNAL_ANALYZER_0_PERIOD_MAX, "Signal Analyzer 0 Max Period", 0.008, 34359738.36, 0.008, kMicroseconds, 1, 1),
    nodes::real(Category::SignalAnalyzer, Row::FG_SIGNAL_ANALYZER_0_PERIOD_MIN, "Signal Analyzer 0 Min Period", 0.008, 34359738.36, 0.008, kMicroseconds, 1, 1),
    nodes::uint32(Category::SignalAnalyzer, Row::FG_SIGNAL_ANALYZER_0_PULSE_COUNT, "Signal Analyzer 0 Pulse Count", 0, 4294967295, 1, kMicroseconds, 1, 1),
    nodes::enumeration(Category::SignalAnalyzer, Row::FG_SIGNAL_ANALYZER_1_SOURCE, "Signal Analyzer 1 Source", analyzerSignalRows, 7, 1),  // 28
    nodes::enumeration(Category::SignalAnalyzer, Row::FG_SIGNAL_ANALYZER_1_POLARITY, "Signal Analyzer 1 Polarity", lowHighRows, 7, 1),  // 2
    nodes::real(Category::SignalAnalyzer, Row::FG_SIGNAL_ANALYZER_1_PERIOD_CURRENT, "Signal Analyzer 1 Current Period", 0.008, 34359738.36, 0.008, kMicroseconds, 1, 1),
    nodes::real(Category::SignalAnalyzer, Row::FG_SIGNAL_ANALYZER_1_PERIOD_MAX, "Signal Analyzer 1 Max Period", 0.008, 34359738.36, 0.008, kMicroseconds, 1, 1),
    nodes::real(Category::SignalAnalyzer, Row::FG_SIGNAL_ANALYZER_1_PERIOD_MIN, "Signal Analyzer 1 Min Period", 0.008, 34359738.36, 0.008, kMicroseconds, 1, 1),
    nodes::uint32(Category::SignalAnalyzer, Row::FG_SIGNAL_ANALYZER_1_PULSE_COUNT, "Signal Analyzer 1 Pulse Count", 0, 4294967295, 1, kMicroseconds, 1, 1),
    nodes::int64(Category::SignalAnalyzer, Row::FG_SIGNAL_ANALYZER_PULSE_COUNT_DIFFERENCE, "Signal Analyzer Pulse Count Difference", -4294967296LL, 4294967295, 1, kMicroseconds, 1, 1),
    nodes::enumeration(Category::SignalAnalyzer, Row::FG_SIGNAL_ANALYZER_CLEAR, "Signal Analyzer Clear", applyRows, 7, 1),  // 1
    nodes::uint32(Category::Overflow, Row::FG_FILLLEVEL, "Buffer fill level", 0, 100, 1, "%", 1, 1),
    nodes::uint32(Category::Overflow, Row::FG_OVERFLOW, "Buffer overflow", 0, 1, 1, "", 1, 1),
    nodes::uint32(Category::ImageSelector, Row::FG_IMG_SELECT_PERIOD, "Image select period", 1, 256, 1, "image", 7, 1),
    nodes::uint32(Category::ImageSelector, Row::FG_IMG_SELECT, "Image select", 0, 255, 1, "image", 7, 1),
    nodes::real(Category::WhiteBalance, Row::FG_SCALINGFACTOR_RED, "Red Gain", 0.0, 3.9990234375, 0.0009765625, "", 7, 1),
    nodes::real(Category::WhiteBalance, Row::FG_SCALINGFACTOR_BLUE, "Blue Gain", 0.0, 3.9990234375, 0.0009765625, "", 7, 1),
    nodes::real(Category::WhiteBalance, Row::FG_SCALINGFACTOR_GREEN, "Green Gain", 0.0, 3.9990234375, 0.0009765625, "", 7, 1),
    nodes::enumeration(Category::AppletProperties, Row::FG_LUT_IMPLEMENTATION_TYPE, "LUT Implementation Type", lutImplementationRows, 1, 1),  // 2
    nodes::uint32(Category::AppletProperties, Row::FG_LUT_IN_BITS, "LUT In Bits", 0, 0, 0, "bit", 1, 1),
    nodes::uint32(Category::AppletProperties, Row::FG_LUT_OUT_BITS, "LUT Out Bits", 0, 0, 0, "bit", 1, 1),
    nodes::enumeration(Category::LookupTable, Row::FG_LUT_TYPE, "Type", lutTypeRows, 7, 1),  // 2
    nodes::uint32Field(Category::LookupTable, Row::FG_LUT_VALUE_RED, "Red LUT Values", 1024, 0, 1023, "", 7, 1),
    nodes::uint32Field(Category::LookupTable, Row::FG_LUT_VALUE_GREEN, "Green LUT Values", 1024, 0, 1023, "", 7, 1),
    nodes::uint32Field(Category::LookupTable, Row::FG_LUT_VALUE_BLUE, "Blue LUT Values", 1024, 0, 1023, "", 7, 1),
    nodes::text(Category::LookupTable, Row::FG_LUT_CUSTOM_FILE, "Load File", "*.lut", 7, 1),
    nodes::text(Category::LookupTable, Row::FG_LUT_SAVE_FILE, "Save File", "*.lut", 7, 1),
    nodes::real(Category::Processing, Row::FG_PROCESSING_OFFSET, "Offset", -1.0, 1.0, kFineStep, "", 7, 1),
    nodes::real(Category::Processing, Row::FG_PROCESSING_GAIN, "Gain", 0.0, 1024.0, kFineStep, "", 7, 1),
    nodes::real(Category::Processing, Row::FG_PROCESSING_GAMMA, "Gamma", -1000.0, 1000.0, kFineStep, "", 7, 1),
    nodes::enumeration(Category::Processing, Row::FG_PROCESSING_INVERT, "Invert", onOffRows, 7, 1),  // 2
    nodes::enumeration(Category::OutputFormat, Row::FG_FORMAT, "Output Format", rgbOutputFormatRows, 3, 1),  // 3
    nodes::enumeration(Category::OutputFormat, Row::FG_BITALIGNMENT, "Alignment", bitAlignmentRows, 7, 1),  // 3
    nodes::uint32(Category::OutputFormat, Row::FG_PIXELDEPTH, "Pixel Depth", 0, 128, 1, "bit", 1, 1),
    nodes::uint32(Category::OutputFormat, Row::FG_CUSTOM_BIT_SHIFT_RIGHT, "Bit Shift Right", 0, 15, 1, "bit", 7, 2),
    nodes::enumeration(Category::CameraSimulator, Row::FG_CAMERASIMULATOR_ENABLE, "Image Source", imageSourceRows, 7, 1),  // 2
    nodes::uint32(Category::CameraSimulator, Row::FG_CAMERASIMULATOR_WIDTH, "Width", 1, 61440, 1, "pixel", 7, 2),
    nodes::uint32(Category::CameraSimulator, Row::FG_CAMERASIMULATOR_LINE_GAP, "Line Gap", 0, 61440, 1, "pixel", 7, 2),
    nodes::uint32(Category::CameraSimulator, Row::FG_CAMERASIMULATOR_HEIGHT, "Height", 1, 65536, 1, "pixel", 7, 2),
    nodes::uint32(Category::CameraSimulator, Row::FG_CAMERASIMULATOR_FRAME_GAP, "Frame Gap", 0, 65536, 1, "pixel", 7, 2),
    nodes::enumeration(Category::CameraSimulator, Row::FG_CAMERASIMULATOR_PATTERN, "Pattern", simulatorPatternRows, 7, 1),  // 3
    nodes::uint32(Category::CameraSimulator, Row::FG_CAMERASIMULATOR_PATTERN_OFFSET, "Pattern Offset", 0, 255, 1, "pixel value", 7, 2),
    nodes::enumeration(Category::CameraSimulator, Row::FG_CAMERASIMULATOR_ROLL, "Roll", onOffRows, 7, 1),  // 2
    nodes::enumeration(Category::CameraSimulator, Row::FG_CAMERASIMULATOR_SELECT_MODE, "Speed Mode", simulatorSelectModeRows, 7, 1),  // 3
    nodes::real(Category::CameraSimulator, Row::FG_CAMERASIMULATOR_PIXEL_FREQUENCY, "Pixel Frequency", 0.0, 4000.0, kFineStep, "MHz", 7, 2),
    nodes::real(Category::CameraSimulator, Row::FG_CAMERASIMULATOR_LINERATE, "Line Rate", 0.1, 10000000.0, kFineStep, "Hz", 7, 2),
    nodes::real(Category::CameraSimulator, Row::FG_CAMERASIMULATOR_FRAMERATE, "Framerate", 0.1, 10000000.0, kFineStep, "Hz", 7, 2),
    nodes::enumeration(Category::CameraSimulator, Row::FG_CAMERASIMULATOR_TRIGGER_MODE, "Trigger Mode", simulatorTriggerModeRows, 7, 1),  // 3
    nodes::uint32(Category::CameraSimulator, Row::FG_CAMERASIMULATOR_ACTIVE, "Active Parts", 1, 2000, 1, "pixel", 1, 1),
    nodes::uint32(Category::CameraSimulator, Row::FG_CAMERASIMULATOR_PASSIVE, "Passive Parts", 1, 2000, 1, "pixel", 1, 1),
    nodes::enumeration(Category::Input, Row::FG_DEBUGINENABLE, "Debug Input Mode", onOffRows, 7, 1),  // 2
    nodes::text(Category::Input, Row::FG_DEBUGFILE, "Debug File", "", 7, 1),
    nodes::enumeration(Category::Input, Row::FG_DEBUGINSERT, "Debug Insert Image", applyRows, 7, 1),  // 1
    nodes::uint64(Category::Input, Row::FG_DEBUGWRITEPIXEL, "Debug Write Pixel", 0, 144115188075855871u, 1, "", 7, 2),
    nodes::enumeration(Category::Input, Row::FG_DEBUGWRITEFLAG, "Debug Write Flag", debugWriteFlagRows, 7, 1),  // 2
    nodes::enumeration(Category::Input, Row::FG_DEBUGREADY, "Debug Write Ready", yesNoRows, 1, 1),  // 2
    nodes::enumeration(Category::Output, Row::FG_DEBUGOUTENABLE, "Debug Output Mode", onOffRows, 7, 1),  // 2
    nodes::uint32(Category::Output, Row::FG_DEBUGOUTXPOS, "Debug Output XPosition", 8, 16384, 1, "pixel", 1, 1),
    nodes::uint32(Category::Output, Row::FG_DEBUGOUTYPOS, "Debug Output YPosition", 1, 65535, 1, "pixel", 1, 1),
    nodes::uint32(Category::Output, Row::FG_DEBUGOUTPIXEL, "Debug Output Pixel", 0, 4294967295, 1, "pixel", 1, 2),
    nodes::uint32(Category::Debug, Row::FG_DEBUGSOURCE, "Debug Source", 0, 10, 1, "", 7, 2),
    nodes::text(Category::Debug, Row::FG_DEBUGSOURCENAME, "Debug Source Name", "", 1, 1),
    nodes::text(Category::Debug, Row::FG_DEBUGSAVECONFIG, "Debug Save Config", "*.mcf", 7, 1),
    nodes::uint32(Category::Miscellaneous, Row::FG_TIMEOUT, "Timeout", 2, 2147483646, 1, "seconds", 7, 1),
    nodes::uint32(Category::Miscellaneous, Row::FG_APPLET_VERSION, "Applet version", 0, 0, 0, "", 1, 1),
    nodes::uint32(Category::Miscellaneous, Row::FG_APPLET_REVISION, "Applet revision", 0, 0, 0, "", 1, 1),
    nodes::text(Category::Miscellaneous, Row::FG_APPLET_ID, "Applet Id", "", 1, 1),
    nodes::text(Category::Miscellaneous, Row::FG_APPLET_BUILD_TIME, "Build Time", "", 1, 1),
    nodes::text(Category::Miscellaneous, Row::FG_HAP_FILE, "HAP file", "*.hap", 1, 1),
    nodes::uint32(Category::Miscellaneous, Row::FG_DMASTATUS, "DMA Status", 0, 0, 0, "", 1, 1),
    nodes::uint32(Category::Miscellaneous, Row::FG_CAMSTATUS, "Camera Status", 0, 1, 1, "", 1, 1),
    nodes::uint32(Category::Miscellaneous, Row::FG_CAMSTATUS_EXTENDED, "Camera Status Extended", 0, 255, 1, "", 1, 1),
    nodes::real(Category::Miscellaneous, Row::FG_SYSTEMMONITOR_FPGA_TEMPERATURE, "FGPA Temperature", 0.0, 1000.0, 0.0, "Celsius", 1, 1),
    nodes::real(Category::Miscellaneous, Row::FG_SYSTEMMONITOR_FPGA_VCC_INT, "FGPA Vcc Int", -1000.0, 1000.0, 0.0, "V", 1, 1),
    nodes::real(Category::Miscellaneous, Row::FG_SYSTEMMONITOR_FPGA_VCC_AUX, "FGPA Vcc Aux", -1000.0, 1000.0, 0.0, "V", 1, 1),
    nodes::real(Category::Miscellaneous, Row::FG_SYSTEMMONITOR_BOARD_POWER, "Board Power", -1000.0, 1000.0, 0.0, "W", 1, 1),
    nodes::real(Category::Miscellaneous, Row::FG_SYSTEMMONITOR_CXP_CHIP_TEMPERATURE, "CXP Chip Temperature", 0.0, 1000.0, 0.0, "Celsius", 1, 1),
    nodes::real(Category::Miscellaneous, Row::FG_SYSTEMMONITOR_RAM_CHIP_TEMPERATURE, "RAM Chip Temperature", 0.0, 1000.0, 0.0, "Celsius", 1, 1),
    nodes::real(Category::Miscellaneous, Row::FG_SYSTEMMONITOR_CXP_POWER_REGULATOR_TEMPERATURE, "CXP Power Regulator Temperature", 0.0, 1000.0, 0.0, "Celsius", 1, 1),
    nodes::real(Category::Miscellaneous, Row::FG_SYSTEMMONITOR_POWER_REGULATOR_TEMPERATURE, "Power Regulator Temperature", 0.0, 1000.0, 0.0, "Celsius", 1, 1),
    nodes::uint64(Category::Miscellaneous, Row::FG_SYSTEMMONITOR_FPGA_DNA, "FPGA DNA", 0, 144115188075855871u, 0, "", 1, 1),
    nodes::doubleField(Category::Miscellaneous, Row::FG_SYSTEMMONITOR_CHANNEL_CURRENT, "Channel Current", 4, -100000.0, 100000.0, "A", 1, 1),
    nodes::doubleField(Category::Miscellaneous, Row::FG_SYSTEMMONITOR_CHANNEL_VOLTAGE, "Channel Voltage", 4, -100000.0, 100000.0, "V", 1, 1),
    // clang-format on
};

inline constexpr kelo::applet::ParameterInfoTables parameterInfoTables{categories, parameterNodes, userParameters};

static_assert(std::size(parameterNodes) == 148);
static_assert(kelo::applet::categoriesAppearInCreationOrder(parameterInfoTables));
static_assert(kelo::applet::nodesMatchParameters(parameterInfoTables));

} // namespace kelo::duolinergb
