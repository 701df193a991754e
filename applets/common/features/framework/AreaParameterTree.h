// The parameter-info tree of a two-camera area applet: its categories and
// one node row per published user parameter, in creation order. The applets
// of the family publish the same features under the same categories; the
// numbers that differ (formats, geometry steps, table sizes, simulator
// limits) come from the values the applet's profile is made of, so the
// tree and the setters cannot disagree.
#pragma once

#include <features/framework/CameraCache.h>
#include <features/maths/CameraSimulator.h>
#include <features/maths/ImageGeometry.h>
#include <features/modules/LookupTable.h>
#include <features/vocabulary/ParameterIds.h>
#include <features/vocabulary/ValueNameRows.h>

#include <kelo/applet/ParameterInfoRows.h>

#include <array>
#include <cstdint>

namespace kelo::features {

// Categories in creation order; a node's category is the last of its path.
enum class AreaCategory : int16_t {
    // The order of these members is the order of the areaCategories rows: at() turns a member into
    // its row index, so a member moved or added here without the same change there points nodes
    // and parent links at the wrong category. Trigger is 3, TriggerInput 4 and External 5, for
    // example, so External's parent is row 4, whose parent is row 3.
    CoaXPress,
    SensorGeometry,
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
    PulseFormGenerator2,
    PulseFormGenerator3,
    CameraOutSignalMapping,
    DigitalOutput,
    OutputStatistics,
    OutputEvent,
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
    DebugInput,
    DebugOutput,
};

// The index of a category's row in areaCategories, used both as a category row's parent and as a
// node row's category.
constexpr int16_t at(AreaCategory c) {
    return static_cast<int16_t>(c);
}

// A row names its parent by index, so every parent precedes its children: Trigger (3) comes before
// Trigger Input (4), which comes before External, Software Trigger and Statistics. The two rows
// named "Statistics" are told apart only by their parents: TriggerInput for one and DigitalOutput
// for the other.
inline constexpr kelo::applet::CategoryRow areaCategories[] = {
    {"CoaXPress", kelo::applet::kTopLevel},
    {"Sensor Geometry", kelo::applet::kTopLevel},
    {"ROI", kelo::applet::kTopLevel},
    {"Trigger", kelo::applet::kTopLevel},
    {"Trigger Input", at(AreaCategory::Trigger)},
    {"External", at(AreaCategory::TriggerInput)},
    {"Software Trigger", at(AreaCategory::TriggerInput)},
    {"Statistics", at(AreaCategory::TriggerInput)},
    {"Sequencer", at(AreaCategory::Trigger)},
    {"Queue", at(AreaCategory::Trigger)},
    {"Pulse Form Generator 0", at(AreaCategory::Trigger)},
    {"Pulse Form Generator 1", at(AreaCategory::Trigger)},
    {"Pulse Form Generator 2", at(AreaCategory::Trigger)},
    {"Pulse Form Generator 3", at(AreaCategory::Trigger)},
    {"Camera Out Signal Mapping", at(AreaCategory::Trigger)},
    {"Digital Output", at(AreaCategory::Trigger)},
    {"Statistics", at(AreaCategory::DigitalOutput)},
    {"Output Event", at(AreaCategory::Trigger)},
    {"Overflow", kelo::applet::kTopLevel},
    {"Image Selector", kelo::applet::kTopLevel},
    {"White Balance", kelo::applet::kTopLevel},
    {"Lookup Table", kelo::applet::kTopLevel},
    {"Applet Properties", at(AreaCategory::LookupTable)},
    {"Processing", kelo::applet::kTopLevel},
    {"Output Format", kelo::applet::kTopLevel},
    {"Camera Simulator", kelo::applet::kTopLevel},
    {"Miscellaneous", kelo::applet::kTopLevel},
    {"Debug", at(AreaCategory::Miscellaneous)},
    {"Input", at(AreaCategory::Debug)},
    {"Output", at(AreaCategory::Debug)},
};
// Ties the row count to the 30 enum members, so a category added to only one of the two fails the
// build. It does not catch two rows that were swapped.
static_assert(std::size(areaCategories) == 30);

// The increment of most double nodes: 2^-52.
inline constexpr double kFineStep = 2.220446049250313e-16;
// Bytes of "µs" in the 8-bit code page the descriptions are written in.
inline constexpr const char* kMicroseconds = "\xB5s";

// The exact number of rows that areaParameterNodes creates. areaParameterNodes itself adds 8
// before the trigger nodes and 52 after them, addTriggerNodes adds 68 and addMiscellaneousNodes
// adds 20, which makes 148. A node added or removed means changing this number, or the table comes
// back empty.
inline constexpr size_t kAreaNodeCount = 148;

// What differs between the applets' trees, as the applet's profile has it.
struct AreaTreeValues {
    // The entries of FG_PIXELFORMAT.
    kelo::applet::ValueNames pixelFormats;
    // The entries of FG_FORMAT.
    kelo::applet::ValueNames outputFormats;
    // Gives the sensor-width and ROI limits, and the debug output positions.
    kelo::applet::GeometryProfile geometry;
    // Gives the simulator's size, pixel-frequency and sequence limits.
    kelo::applet::SimulatorProfile simulator;
    // Gives the LUT element count, the LUT values' maximum (maxOut) and the processing gain's
    // maximum.
    LookupTableProfile lookupTable;
    // Smallest active and passive part the simulator reports.
    uint32_t minSimulatorParts;
    // The white-balance gains in the order the applet publishes them.
    std::array<Param, 3> whiteBalanceGains;
    // The sources the camera and digital outputs offer.
    kelo::applet::ValueNames outputSources = triggerOutputSourceRows;
};

// The registry index of a parameter in the applet's rows, -1 without it.
constexpr int16_t parameterIndex(kelo::applet::UserParameterRows parameters, Param p) {
    // A linear search on the family id. The first row with that id wins, so the index is the row's
    // position in the applet's own user-parameter rows.
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].id == idOf(p)) {
            return static_cast<int16_t>(i);
        }
    }
    return -1;
}

namespace detail {

// Builds node rows one after the other; a row names its parameter by the
// family's id and finds its index in the applet's user-parameter rows (-1,
// which the table checks refuse, when the applet lacks it).
class AreaNodeTable {
  public:
    // Only keeps the applet's rows for the index lookups. Being constexpr, the whole table can be
    // built in a constant expression.
    constexpr explicit AreaNodeTable(kelo::applet::UserParameterRows parameters) : parameters(parameters) {}

    // Enumeration nodes default to access 7, and their aux is always 1. The entries are stored
    // only as the view that was passed in.
    constexpr void enumeration(AreaCategory c, Param p, const char* display, kelo::applet::ValueNames entries,
                               int32_t access = 7) {
        kelo::applet::NodeRow& row = add(c, p, kelo::applet::NodeKind::Enumeration, display, access, 1);
        row.entries = entries;
    }
    // Unsigned 32-bit nodes take their limits as uint64_t and share integer() with the 64-bit and
    // field kinds.
    constexpr void uint32(AreaCategory c, Param p, const char* display, uint64_t min, uint64_t max, uint64_t inc,
                          const char* unit, int32_t access, int32_t aux) {
        integer(kelo::applet::NodeKind::UInt32, c, p, display, min, max, inc, unit, access, aux);
    }
    // The 64-bit nodes never have a unit; they pass an empty string.
    constexpr void uint64(AreaCategory c, Param p, const char* display, uint64_t min, uint64_t max, uint64_t inc,
                          int32_t access, int32_t aux) {
        integer(kelo::applet::NodeKind::UInt64, c, p, display, min, max, inc, "", access, aux);
    }
    // Sets only the real-valued limits. The integer limits keep the defaults that add() gave the
    // row.
    constexpr void real(AreaCategory c, Param p, const char* display, double min, double max, double inc,
                        const char* unit, int32_t access, int32_t aux) {
        kelo::applet::NodeRow& row = add(c, p, kelo::applet::NodeKind::Double, display, access, aux);
        row.minimumReal = min;
        row.maximumReal = max;
        row.incrementReal = inc;
        row.unit = unit;
    }
    // The text is the node's string, either a file pattern such as "*.lut" or "*.mcf" or an empty
    // string.
    constexpr void text(AreaCategory c, Param p, const char* display, const char* text, int32_t access) {
        kelo::applet::NodeRow& row = add(c, p, kelo::applet::NodeKind::String, display, access, 1);
        row.text = text;
    }
    // A field node ranges from 0 to max in steps of 1, with access 7 and aux 1. Its element count
    // is written into the row just added, which is count_ - 1.
    constexpr void uint32Field(AreaCategory c, Param p, const char* display, uint32_t count, uint32_t max) {
        integer(kelo::applet::NodeKind::UInt32Field, c, p, display, 0, max, 1, "", 7, 1);
        rows[count_ - 1].elementCount = static_cast<int32_t>(count);
    }
    // Built as a real node first and then given the DoubleField kind with a fixed 4 elements. The
    // range is -100000 to 100000, the increment is 0 and the access is 1.
    constexpr void doubleField(AreaCategory c, Param p, const char* display, const char* unit) {
        real(c, p, display, -100000, 100000, 0.0, unit, 1, 1);
        rows[count_ - 1].kind = kelo::applet::NodeKind::DoubleField;
        rows[count_ - 1].elementCount = 4;
    }

    // The full array, including any slots that were never filled when fewer rows were added.
    constexpr const std::array<kelo::applet::NodeRow, kAreaNodeCount>& table() const { return rows; }
    // The number of add() calls. This can go past kAreaNodeCount, because add() keeps counting
    // when the array is full.
    constexpr size_t count() const { return count_; }

  private:
    // Looks up the registry index before it takes a slot. Once count_ reaches kAreaNodeCount,
    // every further row overwrites the last slot while count_ still grows, so the count check in
    // areaParameterNodes sees the excess.
    constexpr kelo::applet::NodeRow& add(AreaCategory c, Param p, kelo::applet::NodeKind kind, const char* display,
                                         int32_t access, int32_t aux) {
        const int16_t index = parameterIndex(parameters, p);
        kelo::applet::NodeRow& row = rows[count_ < kAreaNodeCount ? count_ : kAreaNodeCount - 1];
        ++count_;
        // The row is reset to a fresh NodeRow that holds only the category, index, kind and
        // display name. No field of an earlier row in the slot is left behind.
        row = kelo::applet::NodeRow{at(c), index, kind, display};
        row.access = access;
        row.aux = aux;
        return row;
    }
    // Shared by uint32, uint64 and uint32Field; all three keep their limits in the integer fields.
    constexpr void integer(kelo::applet::NodeKind kind, AreaCategory c, Param p, const char* display, uint64_t min,
                           uint64_t max, uint64_t inc, const char* unit, int32_t access, int32_t aux) {
        kelo::applet::NodeRow& row = add(c, p, kind, display, access, aux);
        row.minimum = min;
        row.maximum = max;
        row.increment = inc;
        row.unit = unit;
    }

    // The view of the applet's user-parameter rows that every parameterIndex lookup searches.
    kelo::applet::UserParameterRows parameters;
    // Filled in the order of the calls, which is the creation order of the nodes.
    std::array<kelo::applet::NodeRow, kAreaNodeCount> rows{};
    // The next free slot, and the count that the final check compares with kAreaNodeCount.
    size_t count_ = 0;
};

// Declared here so that areaParameterNodes can call them in the middle of its sequence. They are
// defined further down.
constexpr void addTriggerNodes(AreaNodeTable& t, kelo::applet::ValueNames outputSources);
constexpr void addMiscellaneousNodes(AreaNodeTable& t);

} // namespace detail

// One port's nodes in creation order; both ports get the same rows, except
// the entries of FG_AREATRIGGERMODE (areaTriggerModePortEntries below).
constexpr std::array<kelo::applet::NodeRow, kAreaNodeCount>
areaParameterNodes(kelo::applet::UserParameterRows parameters, const AreaTreeValues& v) {
    using C = AreaCategory;
    const kelo::applet::GeometryProfile& g = v.geometry;
    const kelo::applet::SimulatorProfile& s = v.simulator;
    // Every call on t appends one row, so the order of the calls below is the nodes' creation
    // order.
    detail::AreaNodeTable t(parameters);
    t.enumeration(C::CoaXPress, Param::FG_PIXELFORMAT, "Pixel Format", v.pixelFormats);
    t.enumeration(C::CoaXPress, Param::FG_CXP_TRIGGER_PACKET_MODE, "CXP Trigger Packet Mode", triggerPacketModeRows);
    t.enumeration(C::SensorGeometry, Param::FG_VANTAGEPOINT, "Vantage Point", vantagePointRows, 3);
    t.uint32(C::SensorGeometry, Param::FG_SENSORWIDTH, "Sensor Width", g.minSensorWidth, g.maxSensorWidth, 1, "pixel",
             3, 2);
    // Width goes up to the geometry's line end in the design's horizontal step.
    t.uint32(C::Roi, Param::FG_WIDTH, "Width", g.minWidth, g.maxLineEnd, g.horizontalStep, "pixel", 3, 2);
    t.uint32(C::Roi, Param::FG_HEIGHT, "Height", g.minHeight, g.maxFrameEnd, 1, "pixel", 3, 2);
    // The largest XOffset leaves room for the smallest width: with a maxLineEnd of 4096 and a
    // minWidth of 32, it is 4064.
    t.uint32(C::Roi, Param::FG_XOFFSET, "XOffset", 0, g.maxLineEnd - g.minWidth, g.horizontalStep, "pixel", 3, 2);
    // The largest YOffset leaves one line before the frame end: with a maxFrameEnd of 4096, it is
    // 4095.
    t.uint32(C::Roi, Param::FG_YOFFSET, "YOffset", 0, g.maxFrameEnd - 1, 1, "pixel", 3, 2);
    // The 68 trigger rows go here, so they sit between the ROI and Overflow nodes in creation
    // order.
    detail::addTriggerNodes(t, v.outputSources);
    t.uint32(C::Overflow, Param::FG_FILLLEVEL, "Buffer fill level", 0, 100, 1, "%", 1, 1);
    t.uint32(C::Overflow, Param::FG_OVERFLOW, "Buffer overflow", 0, 1, 1, "", 1, 1);
    t.uint32(C::ImageSelector, Param::FG_IMG_SELECT_PERIOD, "Image select period", 1, 256, 1, "image", 7, 1);
    t.uint32(C::ImageSelector, Param::FG_IMG_SELECT, "Image select", 0, 255, 1, "image", 7, 1);
    // One node per gain, in the applet's order. The label is chosen by comparing with the red and
    // blue ids, so any other parameter is labelled "Green Gain". Each gain goes from 0 to 4 -
    // 1/1024 in steps of 1/1024, which gives 4096 settings.
    for (Param gain : v.whiteBalanceGains) {
        const char* display = gain == Param::FG_SCALINGFACTOR_RED    ? "Red Gain"
                              : gain == Param::FG_SCALINGFACTOR_BLUE ? "Blue Gain"
                                                                     : "Green Gain";
        t.real(C::WhiteBalance, gain, display, 0, 3.9990234375, 0.0009765625, "", 7, 1);
    }
    t.enumeration(C::AppletProperties, Param::FG_LUT_IMPLEMENTATION_TYPE, "LUT Implementation Type",
                  lutImplementationRows, 1);
    // The LUT In Bits and LUT Out Bits nodes both have 0 as their minimum, maximum and increment,
    // with access 1.
    t.uint32(C::AppletProperties, Param::FG_LUT_IN_BITS, "LUT In Bits", 0, 0, 0, "bit", 1, 1);
    t.uint32(C::AppletProperties, Param::FG_LUT_OUT_BITS, "LUT Out Bits", 0, 0, 0, "bit", 1, 1);
    t.enumeration(C::LookupTable, Param::FG_LUT_TYPE, "Type", lutTypeRows);
    // The largest LUT output value, narrowed to uint32_t, becomes the maximum of each colour's
    // value field.
    const uint32_t lutMaximum = static_cast<uint32_t>(v.lookupTable.maxOut());
    // Each colour field has as many elements as the LUT has entries.
    t.uint32Field(C::LookupTable, Param::FG_LUT_VALUE_RED, "Red LUT Values", v.lookupTable.entryCount, lutMaximum);
    t.uint32Field(C::LookupTable, Param::FG_LUT_VALUE_GREEN, "Green LUT Values", v.lookupTable.entryCount, lutMaximum);
    t.uint32Field(C::LookupTable, Param::FG_LUT_VALUE_BLUE, "Blue LUT Values", v.lookupTable.entryCount, lutMaximum);
    t.text(C::LookupTable, Param::FG_LUT_CUSTOM_FILE, "Load File", "*.lut", 7);
    t.text(C::LookupTable, Param::FG_LUT_SAVE_FILE, "Save File", "*.lut", 7);
    t.real(C::Processing, Param::FG_PROCESSING_OFFSET, "Offset", -1, 1, kFineStep, "", 7, 1);
    // The top of the gain range comes from the LUT profile, so the node and the processing setter
    // use the same limit.
    t.real(C::Processing, Param::FG_PROCESSING_GAIN, "Gain", 0, v.lookupTable.maxProcessingGain, kFineStep, "", 7, 1);
    t.real(C::Processing, Param::FG_PROCESSING_GAMMA, "Gamma", -1000, 1000, kFineStep, "", 7, 1);
    t.enumeration(C::Processing, Param::FG_PROCESSING_INVERT, "Invert", onOffRows);
    t.enumeration(C::OutputFormat, Param::FG_FORMAT, "Output Format", v.outputFormats, 3);
    t.enumeration(C::OutputFormat, Param::FG_BITALIGNMENT, "Alignment", bitAlignmentRows);
    t.uint32(C::OutputFormat, Param::FG_PIXELDEPTH, "Pixel Depth", 0, 128, 1, "bit", 1, 1);
    t.uint32(C::OutputFormat, Param::FG_CUSTOM_BIT_SHIFT_RIGHT, "Bit Shift Right", 0, 15, 1, "bit", 7, 2);
    t.enumeration(C::CameraSimulator, Param::FG_CAMERASIMULATOR_ENABLE, "Image Source", imageSourceRows);
    // The simulator's width and line gap are both bounded by the profile's maxLinePixels, and its
    // height and frame gap by maxFrameLines.
    t.uint32(C::CameraSimulator, Param::FG_CAMERASIMULATOR_WIDTH, "Width", 1, s.maxLinePixels, 1, "pixel", 7, 2);
    t.uint32(C::CameraSimulator, Param::FG_CAMERASIMULATOR_LINE_GAP, "Line Gap", 0, s.maxLinePixels, 1, "pixel", 7, 2);
    t.uint32(C::CameraSimulator, Param::FG_CAMERASIMULATOR_HEIGHT, "Height", 1, s.maxFrameLines, 1, "pixel", 7, 2);
    t.uint32(C::CameraSimulator, Param::FG_CAMERASIMULATOR_FRAME_GAP, "Frame Gap", 0, s.maxFrameLines, 1, "pixel", 7,
             2);
    t.enumeration(C::CameraSimulator, Param::FG_CAMERASIMULATOR_PATTERN, "Pattern", simulatorPatternRows);
    t.uint32(C::CameraSimulator, Param::FG_CAMERASIMULATOR_PATTERN_OFFSET, "Pattern Offset", 0, 255, 1, "pixel value",
             7, 2);
    t.enumeration(C::CameraSimulator, Param::FG_CAMERASIMULATOR_ROLL, "Roll", onOffRows);
    t.enumeration(C::CameraSimulator, Param::FG_CAMERASIMULATOR_SELECT_MODE, "Speed Mode", simulatorSelectModeRows);
    t.real(C::CameraSimulator, Param::FG_CAMERASIMULATOR_PIXEL_FREQUENCY, "Pixel Frequency", 0, s.maxPixelFrequency,
           kFineStep, "MHz", 7, 2);
    t.real(C::CameraSimulator, Param::FG_CAMERASIMULATOR_LINERATE, "Line Rate", 0.1, 10000000, kFineStep, "Hz", 7, 2);
    t.real(C::CameraSimulator, Param::FG_CAMERASIMULATOR_FRAMERATE, "Framerate", 0.1, 10000000, kFineStep, "Hz", 7, 2);
    t.enumeration(C::CameraSimulator, Param::FG_CAMERASIMULATOR_TRIGGER_MODE, "Trigger Mode", simulatorTriggerModeRows);
    // The active and passive part counts go from the applet's minimum up to the simulator's
    // sequence length, with access 1.
    t.uint32(C::CameraSimulator, Param::FG_CAMERASIMULATOR_ACTIVE, "Active Parts", v.minSimulatorParts,
             s.sequenceLength, 1, "pixel", 1, 1);
    t.uint32(C::CameraSimulator, Param::FG_CAMERASIMULATOR_PASSIVE, "Passive Parts", v.minSimulatorParts,
             s.sequenceLength, 1, "pixel", 1, 1);
    t.enumeration(C::DebugInput, Param::FG_DEBUGINENABLE, "Debug Input Mode", onOffRows);
    t.text(C::DebugInput, Param::FG_DEBUGFILE, "Debug File", "", 7);
    t.enumeration(C::DebugInput, Param::FG_DEBUGINSERT, "Debug Insert Image", applyRows);
    // The range runs up to 2^57 - 1.
    t.uint64(C::DebugInput, Param::FG_DEBUGWRITEPIXEL, "Debug Write Pixel", 0, 144115188075855871u, 1, 7, 2);
    t.enumeration(C::DebugInput, Param::FG_DEBUGWRITEFLAG, "Debug Write Flag", debugWriteFlagRows);
    t.enumeration(C::DebugInput, Param::FG_DEBUGREADY, "Debug Write Ready", yesNoRows, 1);
    t.enumeration(C::DebugOutput, Param::FG_DEBUGOUTENABLE, "Debug Output Mode", onOffRows);
    // The debug output position uses the same geometry limits as Width and Height, but with a step
    // of 1 and access 1.
    t.uint32(C::DebugOutput, Param::FG_DEBUGOUTXPOS, "Debug Output XPosition", g.minWidth, g.maxLineEnd, 1, "pixel", 1,
             1);
    t.uint32(C::DebugOutput, Param::FG_DEBUGOUTYPOS, "Debug Output YPosition", g.minHeight, g.maxFrameEnd, 1, "pixel",
             1, 1);
    // Covers the full 32-bit range.
    t.uint32(C::DebugOutput, Param::FG_DEBUGOUTPIXEL, "Debug Output Pixel", 0, 4294967295u, 1, "pixel", 1, 2);
    t.uint32(C::Debug, Param::FG_DEBUGSOURCE, "Debug Source", 0, 10, 1, "", 7, 2);
    t.text(C::Debug, Param::FG_DEBUGSOURCENAME, "Debug Source Name", "", 1);
    t.text(C::Debug, Param::FG_DEBUGSAVECONFIG, "Debug Save Config", "*.mcf", 7);
    detail::addMiscellaneousNodes(t);
    // If the row count is wrong, an all-default array is returned instead of a short or overrun
    // table, so the mismatch cannot go unnoticed.
    return t.count() == kAreaNodeCount ? t.table() : std::array<kelo::applet::NodeRow, kAreaNodeCount>{};
}

namespace detail {

// Adds the trigger categories' nodes: input, software trigger, input statistics, sequencer, queue,
// the four generators, the signal mappings, output statistics, digital outputs and output event,
// ending with the top-level trigger nodes.
constexpr void addTriggerNodes(AreaNodeTable& t, kelo::applet::ValueNames outputSources) {
    using C = AreaCategory;
    // From 0.048 to 1.512 µs in steps of 0.024 µs, which is 61 steps or 62 settings.
    t.real(C::External, Param::FG_TRIGGERIN_DEBOUNCE, "Input Debounce", 0.048, 1.512, 0.024, kMicroseconds, 7, 1);
    t.uint32(C::External, Param::FG_DIGIO_INPUT, "Digital Input", 0, 255, 1, "", 1, 1);
    t.uint32(C::External, Param::FG_TRIGGERCAMERA_INPUT_MONITOR, "Camera Trigger Input", 0, 1, 1, "", 1, 1);
    t.uint32(C::External, Param::FG_TRIGGERCAMERA_GPI_MONITOR, "Camera GPI Input", 0, 255, 1, "", 1, 1);
    t.enumeration(C::External, Param::FG_TRIGGERIN_SRC, "Source", triggerInputSourceRows);
    t.enumeration(C::External, Param::FG_TRIGGERIN_POLARITY, "Polarity", polarityRows);
    t.uint32(C::External, Param::FG_TRIGGERIN_DOWNSCALE, "Input Downscale", 1, 2147483647, 1, "", 7, 2);
    t.uint32(C::External, Param::FG_TRIGGERIN_DOWNSCALE_PHASE, "Downscale Phase", 0, 4294967294u, 1, "", 7, 2);
    // Minimum, maximum and increment are all 1: each write sends one pulse.
    t.uint32(C::SoftwareTrigger, Param::FG_SENDSOFTWARETRIGGER, "Send Pulses", 1, 1, 1, "pulses", 7, 2);
    t.enumeration(C::SoftwareTrigger, Param::FG_SOFTWARETRIGGER_IS_BUSY, "Software Trigger Busy", busyRows, 1);
    // The software-trigger queue reports up to 2040 pulses, the same bound as the trigger queue's
    // fill level.
    t.uint32(C::SoftwareTrigger, Param::FG_SOFTWARETRIGGER_QUEUE_FILLLEVEL, "Software Trigger Queue Filllevel", 0, 2040,
             1, "pulses", 1, 2);
    t.enumeration(C::InputStatistics, Param::FG_TRIGGERIN_STATS_SOURCE, "Statistics Source", triggerInputSourceRows);
    t.enumeration(C::InputStatistics, Param::FG_TRIGGERIN_STATS_POLARITY, "Statistics Polarity", polarityRows);
    t.uint32(C::InputStatistics, Param::FG_TRIGGERIN_STATS_PULSECOUNT, "Input Pulses", 0, 65535, 1, "pulses", 1, 1);
    t.enumeration(C::InputStatistics, Param::FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR, "Clear Pulse Count", applyRows);
    t.real(C::InputStatistics, Param::FG_TRIGGERIN_STATS_FREQUENCY, "Current Frequency", 0, 125000000, kFineStep, "Hz",
           1, 1);
    t.real(C::InputStatistics, Param::FG_TRIGGERIN_STATS_MINFREQUENCY, "Minimum Frequency", 0, 125000000, kFineStep,
           "Hz", 1, 1);
    t.real(C::InputStatistics, Param::FG_TRIGGERIN_STATS_MAXFREQUENCY, "Maximum Frequency", 0, 125000000, kFineStep,
           "Hz", 1, 1);
    t.enumeration(C::InputStatistics, Param::FG_TRIGGERIN_STATS_MINMAXFREQUENCY_CLEAR, "Clear MinMax Frequency",
                  applyRows);
    t.uint32(C::Sequencer, Param::FG_TRIGGER_MULTIPLY_PULSES, "Upscale Trigger Pulses", 1, 65535, 1, "", 7, 1);
    t.enumeration(C::Queue, Param::FG_TRIGGERQUEUE_MODE, "Queue Mode", onOffRows);
    t.uint32(C::Queue, Param::FG_TRIGGERQUEUE_FILLLEVEL, "Filllevel", 0, 2040, 1, "pulses", 1, 1);
    // Both event thresholds range from 2 to 2047 pulses.
    t.uint32(C::Queue, Param::FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_ON_THRESHOLD, "Queue Fill Level Event On Threshold", 2,
             2047, 1, "pulses", 7, 1);
    t.uint32(C::Queue, Param::FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_OFF_THRESHOLD, "Queue Fill Level Event Off Threshold", 2,
             2047, 1, "pulses", 7, 1);
    // The four generators' ids advance by four, in the order downscale,
    // phase, delay, width.
    for (int32_t g = 0; g < 4; ++g) {
        // Needs the four generator categories to be consecutive in AreaCategory, and their ids to
        // be consecutive in groups of four. For g = 2, downscale is base id + 8 and signal width
        // is base id + 11.
        const C category = static_cast<C>(at(C::PulseFormGenerator0) + g);
        const int32_t base = idOf(Param::FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE) + 4 * g;
        t.uint32(category, static_cast<Param>(base), "Downscale", 1, 7, 1, "", 7, 2);
        t.uint32(category, static_cast<Param>(base + 1), "Phase", 0, 6, 1, "", 7, 2);
        // The delay and width steps are 0.008 µs. The width range starts at 1, not 0.
        t.real(category, static_cast<Param>(base + 2), "Delay", 0, 34000000, 0.008, kMicroseconds, 7, 1);
        t.real(category, static_cast<Param>(base + 3), "Signal Width", 1, 68000000, 0.008, kMicroseconds, 7, 1);
    }
    // The trigger-out mapping, the camera GPO mappings and the digital outputs all offer the
    // profile's output sources.
    t.enumeration(C::CameraOutSignalMapping, Param::FG_TRIGGERCAMERA_OUT_SELECT, "Camera Trigger Out Mapping",
                  outputSources);
    constexpr const char* kCameraGpoNames[] = {"Camera GPO0 Mapping", "Camera GPO1 Mapping", "Camera GPO2 Mapping",
                                               "Camera GPO3 Mapping", "Camera GPO4 Mapping", "Camera GPO5 Mapping",
                                               "Camera GPO6 Mapping", "Camera GPO7 Mapping"};
    // Uses the ids FG_TRIGGERCAMERA_GPO0 + 0 to + 7, which must be consecutive.
    for (int32_t i = 0; i < 8; ++i) {
        t.enumeration(C::CameraOutSignalMapping, static_cast<Param>(idOf(Param::FG_TRIGGERCAMERA_GPO0) + i),
                      kCameraGpoNames[i], outputSources);
    }
    t.enumeration(C::OutputStatistics, Param::FG_TRIGGER_EXCEEDED_PERIOD_LIMITS, "Trigger Exceeded Period Limits",
                  yesNoRows, 1);
    t.enumeration(C::OutputStatistics, Param::FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CLEAR,
                  "Clear Exceeded Period Limits Register", applyRows);
    t.enumeration(C::OutputStatistics, Param::FG_TRIGGEROUT_STATS_SOURCE, "Source", pulseGeneratorRows);
    t.uint32(C::OutputStatistics, Param::FG_TRIGGEROUT_STATS_PULSECOUNT, "Pulse Count", 0, 65535, 1, "pulses", 1, 1);
    t.enumeration(C::OutputStatistics, Param::FG_TRIGGEROUT_STATS_PULSECOUNT_CLEAR, "Clear pulse counter", applyRows);
    t.enumeration(C::OutputStatistics, Param::FG_MISSING_CAMERA_FRAME_RESPONSE, "Missing Camera Frame Response",
                  yesNoRows, 1);
    t.enumeration(C::OutputStatistics, Param::FG_MISSING_CAMERA_FRAME_RESPONSE_CLEAR, "Clear Frame Response Register",
                  applyRows);
    constexpr const char* kOutputNames[] = {"Output GPO 0",
                                            "Output GPO 1",
                                            "Output GPO 2",
                                            "Output GPO 3",
                                            "Output GPO 4 (not available on Glowlink)",
                                            "Output GPO 5 (not available on Glowlink)",
                                            "Output GPO 6 (not available on Glowlink)",
                                            "Output GPO 7 (not available on Glowlink)"};
    // Uses the ids FG_TRIGGEROUT_SELECT_GPO_0 + 0 to + 7, which must be consecutive, in the order
    // of kOutputNames.
    for (int32_t i = 0; i < 8; ++i) {
        t.enumeration(C::DigitalOutput, static_cast<Param>(idOf(Param::FG_TRIGGEROUT_SELECT_GPO_0) + i),
                      kOutputNames[i], outputSources);
    }
    t.enumeration(C::OutputEvent, Param::FG_TRIGGER_OUTPUT_EVENT_SELECT, "Output Event Select", pulseGeneratorRows);
    // This row always carries port 0's entries. AreaApplet::areaTriggerModes gives a following
    // camera the port-1 rows.
    t.enumeration(C::Trigger, Param::FG_AREATRIGGERMODE, "Area Trigger Mode", areaTriggerModeRowsPort0);
    t.enumeration(C::Trigger, Param::FG_TRIGGERSTATE, "Trigger State", triggerStateRows);
    t.real(C::Trigger, Param::FG_TRIGGER_FRAMESPERSECOND, "Frames/Sec", 0.0291038304567337, 12500000, kFineStep, "Hz",
           7, 2);
}

// Adds the Miscellaneous nodes: timeout, applet identity, status, system monitors and channel
// fields. This is the last part of the creation order.
constexpr void addMiscellaneousNodes(AreaNodeTable& t) {
    using C = AreaCategory;
    t.uint32(C::Miscellaneous, Param::FG_TIMEOUT, "Timeout", 2, 2147483646, 1, "seconds", 7, 1);
    t.uint32(C::Miscellaneous, Param::FG_APPLET_VERSION, "Applet version", 0, 0, 0, "", 1, 1);
    t.uint32(C::Miscellaneous, Param::FG_APPLET_REVISION, "Applet revision", 0, 0, 0, "", 1, 1);
    t.text(C::Miscellaneous, Param::FG_APPLET_ID, "Applet Id", "", 1);
    t.text(C::Miscellaneous, Param::FG_APPLET_BUILD_TIME, "Build Time", "", 1);
    t.text(C::Miscellaneous, Param::FG_HAP_FILE, "HAP file", "*.hap", 1);
    t.uint32(C::Miscellaneous, Param::FG_DMASTATUS, "DMA Status", 0, 0, 0, "", 1, 1);
    t.uint32(C::Miscellaneous, Param::FG_CAMSTATUS, "Camera Status", 0, 1, 1, "", 1, 1);
    t.uint32(C::Miscellaneous, Param::FG_CAMSTATUS_EXTENDED, "Camera Status Extended", 0, 255, 1, "", 1, 1);
    // The eight system-monitor rows differ only in parameter, name, minimum and unit.
    struct Monitor {
        Param parameter;
        const char* display;
        double minimum;
        const char* unit;
    };
    constexpr Monitor kMonitors[] = {
        {Param::FG_SYSTEMMONITOR_FPGA_TEMPERATURE, "FGPA Temperature", 0, "Celsius"},
        {Param::FG_SYSTEMMONITOR_FPGA_VCC_INT, "FGPA Vcc Int", -1000, "V"},
        {Param::FG_SYSTEMMONITOR_FPGA_VCC_AUX, "FGPA Vcc Aux", -1000, "V"},
        {Param::FG_SYSTEMMONITOR_BOARD_POWER, "Board Power", -1000, "W"},
        {Param::FG_SYSTEMMONITOR_CXP_CHIP_TEMPERATURE, "CXP Chip Temperature", 0, "Celsius"},
        {Param::FG_SYSTEMMONITOR_RAM_CHIP_TEMPERATURE, "RAM Chip Temperature", 0, "Celsius"},
        {Param::FG_SYSTEMMONITOR_CXP_POWER_REGULATOR_TEMPERATURE, "CXP Power Regulator Temperature", 0, "Celsius"},
        {Param::FG_SYSTEMMONITOR_POWER_REGULATOR_TEMPERATURE, "Power Regulator Temperature", 0, "Celsius"},
    };
    // Every monitor is a real node with a maximum of 1000, an increment of 0 and access 1.
    for (const Monitor& m : kMonitors) {
        t.real(C::Miscellaneous, m.parameter, m.display, m.minimum, 1000, 0, m.unit, 1, 1);
    }
    // The FPGA DNA node uses the same 2^57 - 1 maximum as Debug Write Pixel, but with increment 0
    // and access 1.
    t.uint64(C::Miscellaneous, Param::FG_SYSTEMMONITOR_FPGA_DNA, "FPGA DNA", 0, 144115188075855871u, 0, 1, 1);
    // The channel current and voltage are four-element double fields, in amperes and volts.
    t.doubleField(C::Miscellaneous, Param::FG_SYSTEMMONITOR_CHANNEL_CURRENT, "Channel Current", "A");
    t.doubleField(C::Miscellaneous, Param::FG_SYSTEMMONITOR_CHANNEL_VOLTAGE, "Channel Voltage", "V");
}

} // namespace detail

} // namespace kelo::features
