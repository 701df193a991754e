// QuartetAreaGray8's user parameters and the parameter-info tree built from
// them: the same 106 features on each of the four ports, but for the area
// trigger modes, which offer "Synchronized" on ports 1 to 3 only.
#pragma once

#include <features/vocabulary/Gray8ValueNameRows.h>
#include <features/vocabulary/ParameterIds.h>
#include <kelo/applet/NodeRowBuilders.h>

#include <kelo/applet/ParameterInfoRows.h>
#include <kelo/applet/UserParameters.h>

#include <iterator>

namespace kelo::quartetareagray8 {

using namespace kelo::features;
using kelo::applet::Access;
using kelo::applet::CategoryRow;
using kelo::applet::kFineStep;
using kelo::applet::kMicroseconds;
using kelo::applet::NodeRow;
using kelo::applet::UserParameterRow;
using kelo::applet::ValueForm;
namespace nodes = kelo::applet::nodes;

// The user parameters by registry index.
enum class Row : int16_t {
#define KELO_USER_PARAMETER(name, id, form, access, description) name,
#include "UserParameters.def"
#undef KELO_USER_PARAMETER
};

inline constexpr UserParameterRow userParameters[] = {
#define KELO_USER_PARAMETER(name, id, form, access, description)                                                       \
    {#name, id, ValueForm::form, Access::access, description},
#include "UserParameters.def"
#undef KELO_USER_PARAMETER
};

static_assert(std::size(userParameters) == 113);
static_assert(kelo::applet::namesAndIdsAreDistinct(userParameters));
static_assert(usesFamilyIds(userParameters));

// Categories in creation order; a node's category is the last of its path.
enum class Category : int16_t {
    CoaXPress,
    Roi,
    Trigger,
    TriggerInput,
    External,
    SoftwareTrigger,
    InputStatistics,
    Sequencer,
    Queue,
    PulseFormGenerator0,
    PulseFormGenerator1,
    CameraOutSignalMapping,
    DigitalOutput,
    OutputStatistics,
    Overflow,
    ImageSelector,
    LookupTable,
    AppletProperties,
    Processing,
    OutputFormat,
    CameraSimulator,
    Miscellaneous,
};

constexpr int16_t at(Category c) {
    return static_cast<int16_t>(c);
}

inline constexpr CategoryRow categories[] = {
    {"CoaXPress", kelo::applet::kTopLevel},
    {"ROI", kelo::applet::kTopLevel},
    {"Trigger", kelo::applet::kTopLevel},
    {"Trigger Input", at(Category::Trigger)},
    {"External", at(Category::TriggerInput)},
    {"Software Trigger", at(Category::TriggerInput)},
    {"Statistics", at(Category::TriggerInput)},
    {"Sequencer", at(Category::Trigger)},
    {"Queue", at(Category::Trigger)},
    {"Pulse Form Generator 0", at(Category::Trigger)},
    {"Pulse Form Generator 1", at(Category::Trigger)},
    {"Camera Out Signal Mapping", at(Category::Trigger)},
    {"Digital Output", at(Category::Trigger)},
    {"Statistics", at(Category::DigitalOutput)},
    {"Overflow", kelo::applet::kTopLevel},
    {"Image Selector", kelo::applet::kTopLevel},
    {"Lookup Table", kelo::applet::kTopLevel},
    {"Applet Properties", at(Category::LookupTable)},
    {"Processing", kelo::applet::kTopLevel},
    {"Output Format", kelo::applet::kTopLevel},
    {"Camera Simulator", kelo::applet::kTopLevel},
    {"Miscellaneous", kelo::applet::kTopLevel},
};
static_assert(std::size(categories) == 22);

// One port's nodes in creation order; all four ports get the same rows,
// except the entries of FG_AREATRIGGERMODE (portEntries below).
inline constexpr NodeRow parameterNodes[] = {
    // clang-format off
    nodes::enumeration(Category::CoaXPress, Row::FG_PIXELFORMAT, "Pixel Format", gray8PixelFormatRows, 7, 1),
    nodes::enumeration(Category::CoaXPress, Row::FG_CXP_TRIGGER_PACKET_MODE, "CXP Trigger Packet Mode", triggerPacketModeRows, 7, 1),
    nodes::uint32(Category::Roi, Row::FG_WIDTH, "Width", 16, 16384, 16, "pixel", 3, 2),
    nodes::uint32(Category::Roi, Row::FG_HEIGHT, "Height", 1, 65535, 1, "pixel", 3, 2),
    nodes::uint32(Category::Roi, Row::FG_XOFFSET, "XOffset", 0, 16368, 16, "pixel", 3, 2),
    nodes::uint32(Category::Roi, Row::FG_YOFFSET, "YOffset", 0, 16777216, 1, "pixel", 3, 2),
    nodes::real(Category::External, Row::FG_TRIGGERIN_DEBOUNCE, "Input Debounce", 0.048, 1.512, 0.024, kMicroseconds, 7, 1),
    nodes::uint32(Category::External, Row::FG_DIGIO_INPUT, "Digital Input", 0, 255, 1, "", 1, 1),
    nodes::uint32(Category::External, Row::FG_TRIGGERCAMERA_INPUT_MONITOR, "Camera Trigger Input", 0, 1, 1, "", 1, 1),
    nodes::uint32(Category::External, Row::FG_TRIGGERCAMERA_GPI_MONITOR, "Camera GPI Input", 0, 255, 1, "", 1, 1),
    nodes::enumeration(Category::External, Row::FG_TRIGGERIN_SRC, "Source", gray8TriggerInputSourceRows, 7, 1),
    nodes::enumeration(Category::External, Row::FG_TRIGGERIN_POLARITY, "Polarity", polarityRows, 7, 1),
    nodes::uint32(Category::External, Row::FG_TRIGGERIN_DOWNSCALE, "Input Downscale", 1, 2147483647, 1, "", 7, 2),
    nodes::uint32(Category::External, Row::FG_TRIGGERIN_DOWNSCALE_PHASE, "Downscale Phase", 0, 4294967294u, 1, "", 7, 2),
    nodes::enumeration(Category::External, Row::FG_TRIGGERIN_BYPASS_SRC, "Bypass Source", gray8TriggerInputSourceRows, 7, 1),
    nodes::uint32(Category::SoftwareTrigger, Row::FG_SENDSOFTWARETRIGGER, "Send Pulses", 1, 1, 1, "pulses", 7, 2),
    nodes::enumeration(Category::SoftwareTrigger, Row::FG_SOFTWARETRIGGER_IS_BUSY, "Software Trigger Busy", busyRows, 1, 1),
    nodes::uint32(Category::SoftwareTrigger, Row::FG_SOFTWARETRIGGER_QUEUE_FILLLEVEL, "Software Trigger Queue Filllevel", 0, 2040, 1, "pulses", 1, 2),
    nodes::uint32(Category::InputStatistics, Row::FG_TRIGGERIN_STATS_PULSECOUNT, "Input Pulses", 0, 65535, 1, "pulses", 1, 1),
    nodes::enumeration(Category::InputStatistics, Row::FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR, "Clear Pulse Count", applyRows, 7, 1),
    nodes::real(Category::InputStatistics, Row::FG_TRIGGERIN_STATS_FREQUENCY, "Current Frequency", 0, 62500000, kFineStep, "Hz", 1, 1),
    nodes::uint32(Category::Sequencer, Row::FG_TRIGGER_MULTIPLY_PULSES, "Upscale Trigger Pulses", 1, 65535, 1, "", 7, 1),
    nodes::enumeration(Category::Queue, Row::FG_TRIGGERQUEUE_MODE, "Queue Mode", onOffRows, 7, 1),
    nodes::uint32(Category::Queue, Row::FG_TRIGGERQUEUE_FILLLEVEL, "Filllevel", 0, 2040, 1, "pulses", 1, 1),
#define KELO_PULSE_FORM_GENERATOR_NODES(g)                                                                              \
    nodes::uint32(Category::PulseFormGenerator##g, Row::FG_TRIGGER_PULSEFORMGEN##g##_DOWNSCALE, "Downscale", 1, 7, 1, "", 7, 2), \
    nodes::uint32(Category::PulseFormGenerator##g, Row::FG_TRIGGER_PULSEFORMGEN##g##_DOWNSCALE_PHASE, "Phase", 0, 6, 1, "", 7, 2), \
    nodes::real(Category::PulseFormGenerator##g, Row::FG_TRIGGER_PULSEFORMGEN##g##_DELAY, "Delay", 0, 34000000, 0.016, kMicroseconds, 7, 1), \
    nodes::real(Category::PulseFormGenerator##g, Row::FG_TRIGGER_PULSEFORMGEN##g##_WIDTH, "Signal Width", 1, 68000000, 0.016, kMicroseconds, 7, 1)
    KELO_PULSE_FORM_GENERATOR_NODES(0),
    KELO_PULSE_FORM_GENERATOR_NODES(1),
#undef KELO_PULSE_FORM_GENERATOR_NODES
    nodes::enumeration(Category::CameraOutSignalMapping, Row::FG_TRIGGERCAMERA_OUT_SELECT, "Camera Trigger Out Mapping", gray8OutputSourceRows, 7, 1),
    nodes::enumeration(Category::CameraOutSignalMapping, Row::FG_TRIGGERCAMERA_GPO0, "Camera GPO0 Mapping", gray8OutputSourceRows, 7, 1),
    nodes::enumeration(Category::CameraOutSignalMapping, Row::FG_TRIGGERCAMERA_GPO1, "Camera GPO1 Mapping", gray8OutputSourceRows, 7, 1),
    nodes::enumeration(Category::CameraOutSignalMapping, Row::FG_TRIGGERCAMERA_GPO2, "Camera GPO2 Mapping", gray8OutputSourceRows, 7, 1),
    nodes::enumeration(Category::CameraOutSignalMapping, Row::FG_TRIGGERCAMERA_GPO3, "Camera GPO3 Mapping", gray8OutputSourceRows, 7, 1),
    nodes::enumeration(Category::CameraOutSignalMapping, Row::FG_TRIGGERCAMERA_GPO4, "Camera GPO4 Mapping", gray8OutputSourceRows, 7, 1),
    nodes::enumeration(Category::CameraOutSignalMapping, Row::FG_TRIGGERCAMERA_GPO5, "Camera GPO5 Mapping", gray8OutputSourceRows, 7, 1),
    nodes::enumeration(Category::CameraOutSignalMapping, Row::FG_TRIGGERCAMERA_GPO6, "Camera GPO6 Mapping", gray8OutputSourceRows, 7, 1),
    nodes::enumeration(Category::CameraOutSignalMapping, Row::FG_TRIGGERCAMERA_GPO7, "Camera GPO7 Mapping", gray8OutputSourceRows, 7, 1),
    nodes::enumeration(Category::OutputStatistics, Row::FG_TRIGGER_EXCEEDED_PERIOD_LIMITS, "Trigger Exceeded Period Limits", yesNoRows, 1, 1),
    nodes::enumeration(Category::OutputStatistics, Row::FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CLEAR, "Clear Exceeded Period Limits Register", applyRows, 7, 1),
    nodes::enumeration(Category::OutputStatistics, Row::FG_TRIGGEROUT_STATS_SOURCE, "Source", gray8PulseGeneratorRows, 7, 1),
    nodes::uint32(Category::OutputStatistics, Row::FG_TRIGGEROUT_STATS_PULSECOUNT, "Pulse Count", 0, 65535, 1, "pulses", 1, 1),
    nodes::enumeration(Category::OutputStatistics, Row::FG_TRIGGEROUT_STATS_PULSECOUNT_CLEAR, "Clear pulse counter", applyRows, 7, 1),
    nodes::enumeration(Category::OutputStatistics, Row::FG_MISSING_CAMERA_FRAME_RESPONSE, "Missing Camera Frame Response", yesNoRows, 1, 1),
    nodes::enumeration(Category::OutputStatistics, Row::FG_MISSING_CAMERA_FRAME_RESPONSE_CLEAR, "Clear Frame Response Register", applyRows, 7, 1),
    nodes::enumeration(Category::DigitalOutput, Row::FG_TRIGGEROUT_SELECT0, "Output 0", gray8OutputSourceRows, 7, 1),
    nodes::enumeration(Category::DigitalOutput, Row::FG_TRIGGEROUT_SELECT1, "Output 1", gray8OutputSourceRows, 7, 1),
    nodes::enumeration(Category::Trigger, Row::FG_AREATRIGGERMODE, "Area Trigger Mode", areaTriggerModeRowsPort0, 7, 1),
    nodes::enumeration(Category::Trigger, Row::FG_TRIGGERSTATE, "Trigger State", triggerStateRows, 7, 1),
    nodes::real(Category::Trigger, Row::FG_TRIGGER_FRAMESPERSECOND, "Frames/Sec", 0.0291038304567337, 12500000, kFineStep, "Hz", 7, 2),
    nodes::uint32(Category::Overflow, Row::FG_FILLLEVEL, "Buffer fill level", 0, 100, 1, "%", 1, 1),
    nodes::uint32(Category::Overflow, Row::FG_OVERFLOW, "Buffer overflow", 0, 1, 1, "", 1, 1),
    nodes::uint32(Category::ImageSelector, Row::FG_IMG_SELECT_PERIOD, "Image select period", 1, 256, 1, "image", 7, 1),
    nodes::uint32(Category::ImageSelector, Row::FG_IMG_SELECT, "Image select", 0, 255, 1, "image", 7, 1),
    nodes::enumeration(Category::AppletProperties, Row::FG_LUT_IMPLEMENTATION_TYPE, "LUT Implementation Type", lutImplementationRows, 1, 1),
    nodes::uint32(Category::AppletProperties, Row::FG_LUT_IN_BITS, "LUT In Bits", 0, 0, 0, "bit", 1, 1),
    nodes::uint32(Category::AppletProperties, Row::FG_LUT_OUT_BITS, "LUT Out Bits", 0, 0, 0, "bit", 1, 1),
    nodes::enumeration(Category::LookupTable, Row::FG_LUT_TYPE, "Type", lutTypeRows, 7, 1),
    nodes::uint32Field(Category::LookupTable, Row::FG_LUT_VALUE, "LUT Values", 256, 0, 255, "", 7, 1),
    nodes::text(Category::LookupTable, Row::FG_LUT_CUSTOM_FILE, "Load File", "*.lut", 7, 1),
    nodes::text(Category::LookupTable, Row::FG_LUT_SAVE_FILE, "Save File", "*.lut", 7, 1),
    nodes::real(Category::Processing, Row::FG_PROCESSING_OFFSET, "Offset", -1, 1, kFineStep, "", 7, 1),
    nodes::real(Category::Processing, Row::FG_PROCESSING_GAIN, "Gain", 0, 256, kFineStep, "", 7, 1),
    nodes::real(Category::Processing, Row::FG_PROCESSING_GAMMA, "Gamma", -1000, 1000, kFineStep, "", 7, 1),
    nodes::enumeration(Category::Processing, Row::FG_PROCESSING_INVERT, "Invert", onOffRows, 7, 1),
    nodes::enumeration(Category::OutputFormat, Row::FG_FORMAT, "Output Format", gray8OutputFormatRows, 3, 1),
    nodes::enumeration(Category::OutputFormat, Row::FG_BITALIGNMENT, "Alignment", gray8BitAlignmentRows, 7, 1),
    nodes::uint32(Category::OutputFormat, Row::FG_PIXELDEPTH, "Pixel Depth", 0, 128, 1, "bit", 1, 1),
    nodes::enumeration(Category::CameraSimulator, Row::FG_CAMERASIMULATOR_ENABLE, "Image Source", imageSourceRows, 7, 1),
    nodes::uint32(Category::CameraSimulator, Row::FG_CAMERASIMULATOR_WIDTH, "Width", 1, 65536, 1, "pixel", 7, 2),
    nodes::uint32(Category::CameraSimulator, Row::FG_CAMERASIMULATOR_LINE_GAP, "Line Gap", 0, 65536, 1, "pixel", 7, 2),
    nodes::uint32(Category::CameraSimulator, Row::FG_CAMERASIMULATOR_HEIGHT, "Height", 1, 65536, 1, "pixel", 7, 2),
    nodes::uint32(Category::CameraSimulator, Row::FG_CAMERASIMULATOR_FRAME_GAP, "Frame Gap", 0, 65536, 1, "pixel", 7, 2),
    nodes::enumeration(Category::CameraSimulator, Row::FG_CAMERASIMULATOR_PATTERN, "Pattern", simulatorPatternRows, 7, 1),
    nodes::uint32(Category::CameraSimulator, Row::FG_CAMERASIMULATOR_PATTERN_OFFSET, "Pattern Offset", 0, 255, 1, "pixel value", 7, 2),
    nodes::enumeration(Category::CameraSimulator, Row::FG_CAMERASIMULATOR_ROLL, "Roll", onOffRows, 7, 1),
    nodes::enumeration(Category::CameraSimulator, Row::FG_CAMERASIMULATOR_SELECT_MODE, "Speed Mode", simulatorSelectModeRows, 7, 1),
    nodes::real(Category::CameraSimulator, Row::FG_CAMERASIMULATOR_PIXEL_FREQUENCY, "Pixel Frequency", 0, 4000, kFineStep, "MHz", 7, 2),
    nodes::real(Category::CameraSimulator, Row::FG_CAMERASIMULATOR_LINERATE, "Line Rate", 0.1, 10000000, kFineStep, "Hz", 7, 2),
    nodes::real(Category::CameraSimulator, Row::FG_CAMERASIMULATOR_FRAMERATE, "Framerate", 0.1, 10000000, kFineStep, "Hz", 7, 2),
    nodes::enumeration(Category::CameraSimulator, Row::FG_CAMERASIMULATOR_TRIGGER_MODE, "Trigger Mode", simulatorTriggerModeRows, 7, 1),
    nodes::uint32(Category::CameraSimulator, Row::FG_CAMERASIMULATOR_ACTIVE, "Active Parts", 1, 2000, 1, "pixel", 1, 1),
    nodes::uint32(Category::CameraSimulator, Row::FG_CAMERASIMULATOR_PASSIVE, "Passive Parts", 1, 2000, 1, "pixel", 1, 1),
    nodes::uint32(Category::Miscellaneous, Row::FG_TIMEOUT, "Timeout", 2, 2147483646, 1, "seconds", 7, 1),
    nodes::uint32(Category::Miscellaneous, Row::FG_APPLET_VERSION, "Applet version", 0, 0, 0, "", 1, 1),
    nodes::uint32(Category::Miscellaneous, Row::FG_APPLET_REVISION, "Applet revision", 0, 0, 0, "", 1, 1),
    nodes::text(Category::Miscellaneous, Row::FG_APPLET_ID, "Applet Id", "", 1, 1),
    nodes::text(Category::Miscellaneous, Row::FG_APPLET_BUILD_TIME, "Build Time", "", 1, 1),
    nodes::text(Category::Miscellaneous, Row::FG_HAP_FILE, "HAP file", "*.hap", 1, 1),
    nodes::uint32(Category::Miscellaneous, Row::FG_DMASTATUS, "DMA Status", 0, 0, 0, "", 1, 1),
    nodes::uint32(Category::Miscellaneous, Row::FG_CAMSTATUS, "Camera Status", 0, 1, 1, "", 1, 1),
    nodes::uint32(Category::Miscellaneous, Row::FG_CAMSTATUS_EXTENDED, "Camera Status Extended", 0, 255, 1, "", 1, 1),
    nodes::real(Category::Miscellaneous, Row::FG_SYSTEMMONITOR_FPGA_TEMPERATURE, "FGPA Temperature", 0, 1000, 0, "Celsius", 1, 1),
    nodes::real(Category::Miscellaneous, Row::FG_SYSTEMMONITOR_FPGA_VCC_INT, "FGPA Vcc Int", -1000, 1000, 0, "V", 1, 1),
    nodes::real(Category::Miscellaneous, Row::FG_SYSTEMMONITOR_FPGA_VCC_AUX, "FGPA Vcc Aux", -1000, 1000, 0, "V", 1, 1),
    nodes::real(Category::Miscellaneous, Row::FG_SYSTEMMONITOR_BOARD_POWER, "Board Power", -1000, 1000, 0, "W", 1, 1),
    nodes::real(Category::Miscellaneous, Row::FG_SYSTEMMONITOR_CXP_CHIP_TEMPERATURE, "CXP Chip Temperature", 0, 1000, 0, "Celsius", 1, 1),
    nodes::real(Category::Miscellaneous, Row::FG_SYSTEMMONITOR_RAM_CHIP_TEMPERATURE, "RAM Chip Temperature", 0, 1000, 0, "Celsius", 1, 1),
    nodes::real(Category::Miscellaneous, Row::FG_SYSTEMMONITOR_CXP_POWER_REGULATOR_TEMPERATURE, "CXP Power Regulator Temperature", 0, 1000, 0, "Celsius", 1, 1),
    nodes::real(Category::Miscellaneous, Row::FG_SYSTEMMONITOR_POWER_REGULATOR_TEMPERATURE, "Power Regulator Temperature", 0, 1000, 0, "Celsius", 1, 1),
    nodes::uint64(Category::Miscellaneous, Row::FG_SYSTEMMONITOR_FPGA_DNA, "FPGA DNA", 0, 144115188075855871u, 0, "", 1, 1),
    nodes::doubleField(Category::Miscellaneous, Row::FG_SYSTEMMONITOR_CHANNEL_CURRENT, "Channel Current", 4, -100000, 100000, "A", 1, 1),
    nodes::doubleField(Category::Miscellaneous, Row::FG_SYSTEMMONITOR_CHANNEL_VOLTAGE, "Channel Voltage", 4, -100000, 100000, "V", 1, 1),
    // clang-format on
};

inline constexpr kelo::applet::PortEntries portEntries[] = {
    {1, static_cast<int16_t>(Row::FG_AREATRIGGERMODE), areaTriggerModeRowsPort1},
    {2, static_cast<int16_t>(Row::FG_AREATRIGGERMODE), areaTriggerModeRowsPort1},
    {3, static_cast<int16_t>(Row::FG_AREATRIGGERMODE), areaTriggerModeRowsPort1},
};

inline constexpr kelo::applet::ParameterInfoTables parameterInfoTables{categories, parameterNodes, userParameters,
                                                                       portEntries};

static_assert(std::size(parameterNodes) == 106);
static_assert(kelo::applet::categoriesAppearInCreationOrder(parameterInfoTables));
static_assert(kelo::applet::nodesMatchParameters(parameterInfoTables));

} // namespace kelo::quartetareagray8
