// The pieces the family's parameter-info trees are built from: every
// category an applet of the family creates, a builder of node rows that names
// categories and parameters by the family's names, and the groups of rows the
// applets share. What differs between applets within a group (ranges, entry
// rows, the rows an older design lacks) is an argument of the group, so a
// row is written once for all applets.
#pragma once

#include <features/maths/CameraSimulator.h>
#include <features/maths/ImageGeometry.h>
#include <features/modules/LookupTable.h>
#include <features/vocabulary/ParameterIds.h>
#include <features/vocabulary/ValueNameRows.h>

#include <kelo/applet/ParameterInfoRows.h>

#include <array>
#include <cstdint>
#include <span>

namespace kelo::features {

// Every category of the family's trees; a node's category is the last of
// its path.
enum class TreeCategory : int16_t {
    // The enumerators count from zero, and each one's value is its index in treeCategoryNames, so
    // a new category goes in at the same place in both lists. The table's parents and
    // NodeTable::category resolve categories by that index, and a misplaced row would give a node
    // the wrong name and parent.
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
    // The four generator categories must stay consecutive and in this order: addTriggerNodes
    // reaches generator g by adding g to PulseFormGenerator0.
    PulseFormGenerator0,
    PulseFormGenerator1,
    PulseFormGenerator2,
    PulseFormGenerator3,
    CameraOutSignalMapping,
    DigitalOutput,
    OutputStatistics,
    OutputEvent,
    // The line-scan designs' trigger and I/O.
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
    ImageSoftwareTrigger,
    SignalAnalyzer,
    Overflow,
    ImageSelector,
    // The shading designs' own.
    ShadingCorrection,
    AutoShadingCorrection,
    NoiseFilter,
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
    // TopLevel must stay last. Its value is the number of real categories, which sizes
    // kMaxTreeCategories and is checked against the name table below.
    TopLevel, // the parent of a top-level category
};

// One row of the name table. Two categories may share a display name, such as the two "Statistics"
// and the two "Software Trigger" rows, because each is told apart by its parent. The parent chain
// is what NodeTable::category follows to list parents before children.
struct TreeCategoryName {
    const char* name;
    TreeCategory parent;
};

// By TreeCategory.
inline constexpr TreeCategoryName treeCategoryNames[] = {
    {"CoaXPress", TreeCategory::TopLevel},
    {"Sensor Geometry", TreeCategory::TopLevel},
    {"ROI", TreeCategory::TopLevel},
    {"Trigger", TreeCategory::TopLevel},
    {"Trigger Input", TreeCategory::Trigger},
    {"External", TreeCategory::TriggerInput},
    {"Software Trigger", TreeCategory::TriggerInput},
    {"Statistics", TreeCategory::TriggerInput},
    {"Sequencer", TreeCategory::Trigger},
    {"Queue", TreeCategory::Trigger},
    {"Pulse Form Generator 0", TreeCategory::Trigger},
    {"Pulse Form Generator 1", TreeCategory::Trigger},
    {"Pulse Form Generator 2", TreeCategory::Trigger},
    {"Pulse Form Generator 3", TreeCategory::Trigger},
    {"Camera Out Signal Mapping", TreeCategory::Trigger},
    {"Digital Output", TreeCategory::Trigger},
    {"Statistics", TreeCategory::DigitalOutput},
    {"Output Event", TreeCategory::Trigger},
    {"Digital I/O", TreeCategory::TopLevel},
    {"Camera", TreeCategory::DigitalIo},
    {"GPO", TreeCategory::DigitalIo},
    {"GPI", TreeCategory::DigitalIo},
    {"Event Source", TreeCategory::DigitalIo},
    {"Line Trigger / ExSync", TreeCategory::TopLevel},
    {"Line Trigger Input", TreeCategory::LineTrigger},
    {"Downscale", TreeCategory::LineTriggerInput},
    {"Shaft Encoder A/B Filter", TreeCategory::LineTrigger},
    {"ExSync Output", TreeCategory::LineTrigger},
    {"Image Trigger / Flash", TreeCategory::TopLevel},
    {"Image Trigger Input", TreeCategory::ImageTrigger},
    {"Flash", TreeCategory::ImageTriggerInput},
    {"Software Trigger", TreeCategory::ImageTriggerInput},
    {"Signal Analyzer", TreeCategory::TopLevel},
    {"Overflow", TreeCategory::TopLevel},
    {"Image Selector", TreeCategory::TopLevel},
    {"Shading Correction", TreeCategory::TopLevel},
    {"Auto Shading Correction", TreeCategory::ShadingCorrection},
    {"Noise Filter", TreeCategory::TopLevel},
    {"White Balance", TreeCategory::TopLevel},
    {"Lookup Table", TreeCategory::TopLevel},
    {"Applet Properties", TreeCategory::LookupTable},
    {"Processing", TreeCategory::TopLevel},
    {"Output Format", TreeCategory::TopLevel},
    {"Camera Simulator", TreeCategory::TopLevel},
    {"Miscellaneous", TreeCategory::TopLevel},
    {"Debug", TreeCategory::Miscellaneous},
    {"Input", TreeCategory::Debug},
    {"Output", TreeCategory::Debug},
};
// This catches a name row added or dropped without its enumerator, and the reverse. It cannot
// catch two rows swapped within the same count.
static_assert(std::size(treeCategoryNames) == static_cast<size_t>(TreeCategory::TopLevel));

// The registry index of a parameter in the applet's rows, -1 without it.
constexpr int16_t parameterIndex(kelo::applet::UserParameterRows parameters, Param p) {
    // This is a linear search in the applet's row order, so with duplicated ids the first row
    // wins. The index is the row's position, not its id.
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].id == idOf(p)) {
            return static_cast<int16_t>(i);
        }
    }
    // The parameter is not among the applet's rows. The node is still added, but with this index,
    // so the length of the table is unchanged.
    return -1;
}

// The increment of most double nodes: 2^-52.
inline constexpr double kFineStep = 2.220446049250313e-16;
// Bytes of "µs" in the 8-bit code page the descriptions are written in.
inline constexpr const char* kMicroseconds = "\xB5s";

// This is the capacity of the category arrays. category() lists each category at most once and
// there are exactly this many, so one applet can use all of them.
inline constexpr size_t kMaxTreeCategories = static_cast<size_t>(TreeCategory::TopLevel);

// An applet's tree rows: its N node rows, and its categories in the order
// the nodes create them.
template <size_t N> struct TreeRows {
    // The node rows are filled one by one by NodeTable::add. tree() leaves them at their defaults
    // when the number added does not equal N.
    std::array<kelo::applet::NodeRow, N> nodes{};
    // These are filled in first-use order, parents before children, so a child's parent index
    // always points to an earlier row.
    std::array<kelo::applet::CategoryRow, kMaxTreeCategories> categoryRows{};
    size_t categoryCount = 0;

    // This returns only the categories actually listed. Unused slots of categoryRows are not part
    // of the result.
    constexpr std::span<const kelo::applet::CategoryRow> categories() const {
        return std::span<const kelo::applet::CategoryRow>(categoryRows).first(categoryCount);
    }
};

// Builds an applet's N node rows one after the other; a row names its
// category and parameter by the family's names. A category is listed when
// the first node below it is added (its parents before it), which is the
// order the tree creates them in. A parameter the applet lacks gets index
// -1, and a table of another length than N comes out empty: the table checks
// refuse both.
template <size_t N> class NodeTable {
  public:
    // The applet's parameter rows are kept only to turn each node's Param into a registry index at
    // the moment the node is added.
    constexpr explicit NodeTable(kelo::applet::UserParameterRows parameters) : parameters(parameters) {}

    // The entries are attached after add has reset the row, since add overwrites the whole row.
    // Every enumeration gets aux 1, and the access is 7 unless the caller passes one.
    constexpr void enumeration(TreeCategory c, Param p, const char* display, kelo::applet::ValueNames entries,
                               int32_t access = 7) {
        // add returns the row it just placed, so the kind-specific columns are set on that same
        // slot.
        kelo::applet::NodeRow& row = add(c, p, kelo::applet::NodeKind::Enumeration, display, access, 1);
        row.entries = entries;
    }
    // All integer kinds funnel into integer(), which writes the shared unsigned minimum, maximum
    // and increment columns.
    constexpr void uint32(TreeCategory c, Param p, const char* display, uint64_t min, uint64_t max, uint64_t inc,
                          const char* unit, int32_t access, int32_t aux) {
        integer(kelo::applet::NodeKind::UInt32, c, p, display, min, max, inc, unit, access, aux);
    }
    // A 64-bit node takes no unit argument and always gets an empty unit string.
    constexpr void uint64(TreeCategory c, Param p, const char* display, uint64_t min, uint64_t max, uint64_t inc,
                          int32_t access, int32_t aux) {
        integer(kelo::applet::NodeKind::UInt64, c, p, display, min, max, inc, "", access, aux);
    }
    // Signed ranges keep their two's-complement bits in the unsigned columns.
    constexpr void int32(TreeCategory c, Param p, const char* display, int32_t min, int32_t max, const char* unit,
                         int32_t access, int32_t aux) {
        // Widening through int64_t first sign-extends before the cast to unsigned. For example, a
        // minimum of -1 is stored as 0xFFFFFFFFFFFFFFFF, not 0x00000000FFFFFFFF. The increment is
        // fixed at 1.
        integer(kelo::applet::NodeKind::Int32, c, p, display, static_cast<uint64_t>(int64_t{min}),
                static_cast<uint64_t>(int64_t{max}), 1, unit, access, aux);
    }
    constexpr void int64(TreeCategory c, Param p, const char* display, int64_t min, int64_t max, const char* unit,
                         int32_t access, int32_t aux) {
        // A 64-bit signed value already has the full width, so it converts straight to its
        // unsigned bit pattern. The increment is fixed at 1.
        integer(kelo::applet::NodeKind::Int64, c, p, display, static_cast<uint64_t>(min), static_cast<uint64_t>(max), 1,
                unit, access, aux);
    }
    // A double node uses only the real columns. The integer columns keep the defaults that add
    // gave the fresh row.
    constexpr void real(TreeCategory c, Param p, const char* display, double min, double max, double inc,
                        const char* unit, int32_t access, int32_t aux) {
        kelo::applet::NodeRow& row = add(c, p, kelo::applet::NodeKind::Double, display, access, aux);
        row.minimumReal = min;
        row.maximumReal = max;
        row.incrementReal = inc;
        row.unit = unit;
    }
    // For a string node the text column carries the given string, for example the file pattern
    // "*.lut" on the lookup table's load and save rows. The aux is always 1.
    constexpr void text(TreeCategory c, Param p, const char* display, const char* text, int32_t access) {
        kelo::applet::NodeRow& row = add(c, p, kelo::applet::NodeKind::String, display, access, 1);
        row.text = text;
    }
    // This is added as a plain UInt32 row with range 0 to max, step 1, access 7 and aux 1. The
    // element count is then set on the slot just written. For a 16384-entry gray table this gives
    // one field of 16384 elements.
    constexpr void uint32Field(TreeCategory c, Param p, const char* display, uint32_t count, uint32_t max) {
        integer(kelo::applet::NodeKind::UInt32Field, c, p, display, 0, max, 1, "", 7, 1);
        // last() is the slot add just used, including the clamped slot when the table has
        // overflowed.
        rows.nodes[last()].elementCount = static_cast<int32_t>(count);
    }
    // The row is first built as a Double row over -100000 to 100000 with increment 0, access 1 and
    // aux 1. It is then retyped to a field of four elements, so the range columns come from
    // real().
    constexpr void doubleField(TreeCategory c, Param p, const char* display, const char* unit) {
        real(c, p, display, -100000, 100000, 0.0, unit, 1, 1);
        rows.nodes[last()].kind = kelo::applet::NodeKind::DoubleField;
        rows.nodes[last()].elementCount = 4;
    }

    // The result is a copy, so the builder can still be inspected. An incomplete or overlong table
    // keeps its categories but has every node reset. For example, with N = 144 and 143 rows added,
    // all 144 nodes come out as default rows.
    constexpr TreeRows<N> tree() const {
        TreeRows<N> result = rows;
        if (count != N) {
            result.nodes = {};
        }
        return result;
    }

  private:
    // This is only called after add has counted the row, so count is at least 1. Once more than N
    // rows are added, each extra row lands on slot N-1 instead of past the array's end, and count
    // keeps growing so that tree() can notice.
    constexpr size_t last() const { return count <= N ? count - 1 : N - 1; }

    // The category's index, listing it (and its parents) on first use.
    constexpr int16_t category(TreeCategory c) {
        // TopLevel is the marker for "no parent", not a real category. A node placed in it gets
        // index -1.
        if (c == TreeCategory::TopLevel) {
            return -1;
        }
        // created mirrors categoryRows, so this finds a category that is already listed and
        // returns its existing index.
        for (size_t i = 0; i < rows.categoryCount; ++i) {
            if (created[i] == c) {
                return static_cast<int16_t>(i);
            }
        }
        // On first use the parent is resolved before this category takes a slot, so parents are
        // always listed first. For example, if CoaXPress, Sensor Geometry and ROI hold indices 0
        // to 2, the first External node lists Trigger as 3 with parent kTopLevel, Trigger Input as
        // 4 with parent 3, and External as 5 with parent 4.
        const TreeCategoryName& entry = treeCategoryNames[static_cast<size_t>(c)];
        const int16_t parent =
            entry.parent == TreeCategory::TopLevel ? kelo::applet::kTopLevel : category(entry.parent);
        // When the arrays are full the category is not listed and the node gets -1.
        if (rows.categoryCount >= kMaxTreeCategories) {
            return -1;
        }
        // The enumerator is recorded at the same index as its row, so the search above can find it
        // by value.
        created[rows.categoryCount] = c;
        rows.categoryRows[rows.categoryCount] = {entry.name, parent};
        // Post-increment returns the slot just filled and advances the count past it.
        return static_cast<int16_t>(rows.categoryCount++);
    }
    constexpr kelo::applet::NodeRow& add(TreeCategory c, Param p, kelo::applet::NodeKind kind, const char* display,
                                         int32_t access, int32_t aux) {
        // The category is resolved before the count advances, so a node's category, and any
        // parents listed with it, already exist when the node is placed.
        const int16_t index = category(c);
        ++count;
        kelo::applet::NodeRow& row = rows.nodes[last()];
        // The slot is replaced by a fresh row, so nothing left from an overwritten row (in the
        // overflow case) carries over. The parameter index is -1 if the applet has no such
        // parameter.
        row = kelo::applet::NodeRow{index, parameterIndex(parameters, p), kind, display};
        row.access = access;
        row.aux = aux;
        return row;
    }
    // This is shared by every integer kind. The unit is stored as given; uint32Field and uint64
    // pass an empty one.
    constexpr void integer(kelo::applet::NodeKind kind, TreeCategory c, Param p, const char* display, uint64_t min,
                           uint64_t max, uint64_t inc, const char* unit, int32_t access, int32_t aux) {
        kelo::applet::NodeRow& row = add(c, p, kind, display, access, aux);
        row.minimum = min;
        row.maximum = max;
        row.increment = inc;
        row.unit = unit;
    }

    // This is used only by parameterIndex during add; the builder never changes it.
    kelo::applet::UserParameterRows parameters;
    // The rows under construction; tree() hands out a copy of them.
    TreeRows<N> rows{};
    // This holds, for each listed category slot, which enumerator it is, in the same order as
    // rows.categoryRows.
    std::array<TreeCategory, kMaxTreeCategories> created{};
    // This counts every row added, including ones beyond N that overwrote the last slot, so tree()
    // can tell an overlong table from an exact one.
    size_t count = 0;
};

// ---- the groups -------------------------------------------------------------

// The pixel format and the trigger packets.
template <size_t N> constexpr void addCoaXPressNodes(NodeTable<N>& t, kelo::applet::ValueNames pixelFormats) {
    // The pixel formats come from the applet, for example the mono rows a gray design passes. The
    // trigger packet modes are the same for every applet.
    t.enumeration(TreeCategory::CoaXPress, Param::FG_PIXELFORMAT, "Pixel Format", pixelFormats);
    t.enumeration(TreeCategory::CoaXPress, Param::FG_CXP_TRIGGER_PACKET_MODE, "CXP Trigger Packet Mode",
                  triggerPacketModeRows);
}

// Vantage point and sensor width, where the design's buffer takes them.
template <size_t N> constexpr void addSensorGeometryNodes(NodeTable<N>& t, const kelo::applet::GeometryProfile& g) {
    // Vantage point and sensor width both take access 3, not the usual 7.
    t.enumeration(TreeCategory::SensorGeometry, Param::FG_VANTAGEPOINT, "Vantage Point", vantagePointRows, 3);
    t.uint32(TreeCategory::SensorGeometry, Param::FG_SENSORWIDTH, "Sensor Width", g.minSensorWidth, g.maxSensorWidth, 1,
             "pixel", 3, 2);
}

// The window; the older designs publish a Y offset up to 2^24.
template <size_t N>
constexpr void addRoiNodes(NodeTable<N>& t, const kelo::applet::GeometryProfile& g, uint32_t maxYOffset) {
    using C = TreeCategory;
    // Width runs up to the end of the line, and the X offset runs up to the line end minus the
    // minimum width. For example, with maxLineEnd 4096 and minWidth 32, the offset goes up to
    // 4064, and both step by the horizontal step.
    t.uint32(C::Roi, Param::FG_WIDTH, "Width", g.minWidth, g.maxLineEnd, g.horizontalStep, "pixel", 3, 2);
    t.uint32(C::Roi, Param::FG_HEIGHT, "Height", g.minHeight, g.maxFrameEnd, 1, "pixel", 3, 2);
    t.uint32(C::Roi, Param::FG_XOFFSET, "XOffset", 0, g.maxLineEnd - g.minWidth, g.horizontalStep, "pixel", 3, 2);
    // Only the Y offset's maximum comes from the caller. Height, by contrast, takes its maximum
    // from the geometry's frame end.
    t.uint32(C::Roi, Param::FG_YOFFSET, "YOffset", 0, maxYOffset, 1, "pixel", 3, 2);
}

// The digital outputs of the two-camera designs' trigger block.
inline constexpr Param areaDigitalOutputs[] = {
    Param::FG_TRIGGEROUT_SELECT_GPO_0, Param::FG_TRIGGEROUT_SELECT_GPO_1, Param::FG_TRIGGEROUT_SELECT_GPO_2,
    Param::FG_TRIGGEROUT_SELECT_GPO_3, Param::FG_TRIGGEROUT_SELECT_GPO_4, Param::FG_TRIGGEROUT_SELECT_GPO_5,
    Param::FG_TRIGGEROUT_SELECT_GPO_6, Param::FG_TRIGGEROUT_SELECT_GPO_7,
};
// These run parallel to areaDigitalOutputs, name i for output i. addTriggerNodes pairs them by
// index.
inline constexpr const char* areaDigitalOutputNames[] = {"Output GPO 0",
                                                         "Output GPO 1",
                                                         "Output GPO 2",
                                                         "Output GPO 3",
                                                         "Output GPO 4 (not available on Glowlink)",
                                                         "Output GPO 5 (not available on Glowlink)",
                                                         "Output GPO 6 (not available on Glowlink)",
                                                         "Output GPO 7 (not available on Glowlink)"};
// The older designs'; an applet publishes the first ones its block has.
inline constexpr Param olderDigitalOutputs[] = {
    Param::FG_TRIGGEROUT_SELECT0, Param::FG_TRIGGEROUT_SELECT1, Param::FG_TRIGGEROUT_SELECT2,
    Param::FG_TRIGGEROUT_SELECT3, Param::FG_TRIGGEROUT_SELECT4, Param::FG_TRIGGEROUT_SELECT5,
    Param::FG_TRIGGEROUT_SELECT6, Param::FG_TRIGGEROUT_SELECT7,
};
// All eight names are kept even when an applet publishes fewer outputs. The loop in
// addTriggerNodes stops at the shorter of the two lists.
inline constexpr const char* olderDigitalOutputNames[] = {"Output 0", "Output 1", "Output 2", "Output 3",
                                                          "Output 4", "Output 5", "Output 6", "Output 7"};

// Where a design's area trigger block differs from the two-camera designs'.
struct TriggerNodeValues {
    // The list of trigger input sources. The bypass source row, when there is one, offers the same
    // list.
    kelo::applet::ValueNames inputSources = triggerInputSourceRows;
    // The sources the camera and digital outputs offer.
    kelo::applet::ValueNames outputSources = triggerOutputSourceRows;
    // This is offered both by the output statistics' source and by the output event select.
    kelo::applet::ValueNames pulseGenerators = pulseGeneratorRows;
    // This must not exceed four: generator g's category is PulseFormGenerator0 plus g, and there
    // are four such categories.
    int32_t pulseFormGenerators = 4;
    // The step of the generators' delay and width.
    double generatorTickMicroseconds = 0.008;
    // This is the upper end of the current, minimum and maximum input-frequency nodes.
    double maxInputFrequency = 125000000;
    // The outputs and their names are paired by index. Only as many rows as the shorter list holds
    // are added.
    std::span<const Param> digitalOutputs = areaDigitalOutputs;
    std::span<const char* const> digitalOutputNames = areaDigitalOutputNames;
    // The older designs' block: a bypass source beside the input, no choice
    // of the input statistics' source and polarity, no queue fill-level
    // events and no output event.
    bool olderBlock = false;
    // The input statistics' minimum and maximum frequency, with their clear.
    bool frequencyExtremes = true;
};

// The older 8-bit gray designs' block: a generator tick of 16 ns, inputs
// measured up to 62.5 MHz, the first `digitalOutputs` of its outputs.
constexpr TriggerNodeValues olderTriggerNodeValues(kelo::applet::ValueNames inputSources,
                                                   kelo::applet::ValueNames outputSources,
                                                   kelo::applet::ValueNames pulseGenerators, int32_t generators,
                                                   size_t digitalOutputs, bool frequencyExtremes) {
    // digitalOutputs must not exceed eight, the length of olderDigitalOutputs, since span::first
    // takes at most the span's size. The names stay all eight and are cut by the loop in
    // addTriggerNodes.
    return {.inputSources = inputSources,
            .outputSources = outputSources,
            .pulseGenerators = pulseGenerators,
            .pulseFormGenerators = generators,
            .generatorTickMicroseconds = 0.016,
            .maxInputFrequency = 62500000,
            .digitalOutputs = std::span(olderDigitalOutputs).first(digitalOutputs),
            .digitalOutputNames = olderDigitalOutputNames,
            .olderBlock = true,
            .frequencyExtremes = frequencyExtremes};
}

// The row count depends on the values given. With the defaults it is 68: eight external rows,
// three software-trigger rows, eight input-statistics rows, five sequencer and queue rows, sixteen
// generator rows, nine camera-output rows, seven output-statistics rows, eight digital outputs,
// the output event and three trigger rows. An applet's N must count exactly what this adds.
template <size_t N> constexpr void addTriggerNodes(NodeTable<N>& t, const TriggerNodeValues& v) {
    using C = TreeCategory;
    t.real(C::External, Param::FG_TRIGGERIN_DEBOUNCE, "Input Debounce", 0.048, 1.512, 0.024, kMicroseconds, 7, 1);
    t.uint32(C::External, Param::FG_DIGIO_INPUT, "Digital Input", 0, 255, 1, "", 1, 1);
    t.uint32(C::External, Param::FG_TRIGGERCAMERA_INPUT_MONITOR, "Camera Trigger Input", 0, 1, 1, "", 1, 1);
    t.uint32(C::External, Param::FG_TRIGGERCAMERA_GPI_MONITOR, "Camera GPI Input", 0, 255, 1, "", 1, 1);
    t.enumeration(C::External, Param::FG_TRIGGERIN_SRC, "Source", v.inputSources);
    t.enumeration(C::External, Param::FG_TRIGGERIN_POLARITY, "Polarity", polarityRows);
    t.uint32(C::External, Param::FG_TRIGGERIN_DOWNSCALE, "Input Downscale", 1, 2147483647, 1, "", 7, 2);
    t.uint32(C::External, Param::FG_TRIGGERIN_DOWNSCALE_PHASE, "Downscale Phase", 0, 4294967294u, 1, "", 7, 2);
    // The older block adds the bypass source here and drops four rows later (the statistics source
    // and polarity, and the two queue thresholds), plus the output event.
    if (v.olderBlock) {
        t.enumeration(C::External, Param::FG_TRIGGERIN_BYPASS_SRC, "Bypass Source", v.inputSources);
    }
    // Send Pulses has the range 1 to 1, so the only value it accepts is a single pulse.
    t.uint32(C::SoftwareTrigger, Param::FG_SENDSOFTWARETRIGGER, "Send Pulses", 1, 1, 1, "pulses", 7, 2);
    t.enumeration(C::SoftwareTrigger, Param::FG_SOFTWARETRIGGER_IS_BUSY, "Software Trigger Busy", busyRows, 1);
    t.uint32(C::SoftwareTrigger, Param::FG_SOFTWARETRIGGER_QUEUE_FILLLEVEL, "Software Trigger Queue Filllevel", 0, 2040,
             1, "pulses", 1, 2);
    if (!v.olderBlock) {
        t.enumeration(C::InputStatistics, Param::FG_TRIGGERIN_STATS_SOURCE, "Statistics Source", v.inputSources);
        t.enumeration(C::InputStatistics, Param::FG_TRIGGERIN_STATS_POLARITY, "Statistics Polarity", polarityRows);
    }
    t.uint32(C::InputStatistics, Param::FG_TRIGGERIN_STATS_PULSECOUNT, "Input Pulses", 0, 65535, 1, "pulses", 1, 1);
    t.enumeration(C::InputStatistics, Param::FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR, "Clear Pulse Count", applyRows);
    t.real(C::InputStatistics, Param::FG_TRIGGERIN_STATS_FREQUENCY, "Current Frequency", 0, v.maxInputFrequency,
           kFineStep, "Hz", 1, 1);
    // Without the extremes, the minimum and maximum frequency rows and their clear are left out,
    // three rows in all.
    if (v.frequencyExtremes) {
        t.real(C::InputStatistics, Param::FG_TRIGGERIN_STATS_MINFREQUENCY, "Minimum Frequency", 0, v.maxInputFrequency,
               kFineStep, "Hz", 1, 1);
        t.real(C::InputStatistics, Param::FG_TRIGGERIN_STATS_MAXFREQUENCY, "Maximum Frequency", 0, v.maxInputFrequency,
               kFineStep, "Hz", 1, 1);
        t.enumeration(C::InputStatistics, Param::FG_TRIGGERIN_STATS_MINMAXFREQUENCY_CLEAR, "Clear MinMax Frequency",
                      applyRows);
    }
    t.uint32(C::Sequencer, Param::FG_TRIGGER_MULTIPLY_PULSES, "Upscale Trigger Pulses", 1, 65535, 1, "", 7, 1);
    t.enumeration(C::Queue, Param::FG_TRIGGERQUEUE_MODE, "Queue Mode", onOffRows);
    t.uint32(C::Queue, Param::FG_TRIGGERQUEUE_FILLLEVEL, "Filllevel", 0, 2040, 1, "pulses", 1, 1);
    if (!v.olderBlock) {
        t.uint32(C::Queue, Param::FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_ON_THRESHOLD, "Queue Fill Level Event On Threshold",
                 2, 2047, 1, "pulses", 7, 1);
        t.uint32(C::Queue, Param::FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_OFF_THRESHOLD,
                 "Queue Fill Level Event Off Threshold", 2, 2047, 1, "pulses", 7, 1);
    }
    // The generators' ids advance by four, in the order downscale, phase,
    // delay, width.
    for (int32_t g = 0; g < v.pulseFormGenerators; ++g) {
        // This relies on the four generator categories being consecutive enumerators.
        const C category = static_cast<C>(static_cast<int16_t>(C::PulseFormGenerator0) + g);
        // Each generator's four ids follow on from generator 0's downscale id. For example,
        // generator 2's delay is that id plus 8 plus 2.
        const int32_t base = idOf(Param::FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE) + 4 * g;
        t.uint32(category, static_cast<Param>(base), "Downscale", 1, 7, 1, "", 7, 2);
        t.uint32(category, static_cast<Param>(base + 1), "Phase", 0, 6, 1, "", 7, 2);
        // Delay and width step by the design's generator tick, for example 0.008 µs by default or
        // 0.016 µs in the older block.
        t.real(category, static_cast<Param>(base + 2), "Delay", 0, 34000000, v.generatorTickMicroseconds, kMicroseconds,
               7, 1);
        t.real(category, static_cast<Param>(base + 3), "Signal Width", 1, 68000000, v.generatorTickMicroseconds,
               kMicroseconds, 7, 1);
    }
    t.enumeration(C::CameraOutSignalMapping, Param::FG_TRIGGERCAMERA_OUT_SELECT, "Camera Trigger Out Mapping",
                  v.outputSources);
    constexpr const char* kCameraGpoNames[] = {"Camera GPO0 Mapping", "Camera GPO1 Mapping", "Camera GPO2 Mapping",
                                               "Camera GPO3 Mapping", "Camera GPO4 Mapping", "Camera GPO5 Mapping",
                                               "Camera GPO6 Mapping", "Camera GPO7 Mapping"};
    // The eight camera GPO ids are taken as consecutive from FG_TRIGGERCAMERA_GPO0, and each row
    // offers the output sources.
    for (int32_t i = 0; i < 8; ++i) {
        t.enumeration(C::CameraOutSignalMapping, static_cast<Param>(idOf(Param::FG_TRIGGERCAMERA_GPO0) + i),
                      kCameraGpoNames[i], v.outputSources);
    }
    t.enumeration(C::OutputStatistics, Param::FG_TRIGGER_EXCEEDED_PERIOD_LIMITS, "Trigger Exceeded Period Limits",
                  yesNoRows, 1);
    t.enumeration(C::OutputStatistics, Param::FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CLEAR,
                  "Clear Exceeded Period Limits Register", applyRows);
    t.enumeration(C::OutputStatistics, Param::FG_TRIGGEROUT_STATS_SOURCE, "Source", v.pulseGenerators);
    t.uint32(C::OutputStatistics, Param::FG_TRIGGEROUT_STATS_PULSECOUNT, "Pulse Count", 0, 65535, 1, "pulses", 1, 1);
    t.enumeration(C::OutputStatistics, Param::FG_TRIGGEROUT_STATS_PULSECOUNT_CLEAR, "Clear pulse counter", applyRows);
    t.enumeration(C::OutputStatistics, Param::FG_MISSING_CAMERA_FRAME_RESPONSE, "Missing Camera Frame Response",
                  yesNoRows, 1);
    t.enumeration(C::OutputStatistics, Param::FG_MISSING_CAMERA_FRAME_RESPONSE_CLEAR, "Clear Frame Response Register",
                  applyRows);
    // With the older block and three outputs, this adds "Output 0" to "Output 2" for
    // FG_TRIGGEROUT_SELECT0 to 2.
    for (size_t i = 0; i < v.digitalOutputs.size() && i < v.digitalOutputNames.size(); ++i) {
        t.enumeration(C::DigitalOutput, v.digitalOutputs[i], v.digitalOutputNames[i], v.outputSources);
    }
    if (!v.olderBlock) {
        t.enumeration(C::OutputEvent, Param::FG_TRIGGER_OUTPUT_EVENT_SELECT, "Output Event Select", v.pulseGenerators);
    }
    // Every applet gets the port-0 entry rows for the area trigger mode, whatever values are
    // passed.
    t.enumeration(C::Trigger, Param::FG_AREATRIGGERMODE, "Area Trigger Mode", areaTriggerModeRowsPort0);
    t.enumeration(C::Trigger, Param::FG_TRIGGERSTATE, "Trigger State", triggerStateRows);
    t.real(C::Trigger, Param::FG_TRIGGER_FRAMESPERSECOND, "Frames/Sec", 0.0291038304567337, 12500000, kFineStep, "Hz",
           7, 2);
}

// The image buffer's fill level and overflow, and the image selector.
template <size_t N> constexpr void addBufferNodes(NodeTable<N>& t) {
    using C = TreeCategory;
    // These are four rows in two categories: Overflow, then Image Selector.
    t.uint32(C::Overflow, Param::FG_FILLLEVEL, "Buffer fill level", 0, 100, 1, "%", 1, 1);
    t.uint32(C::Overflow, Param::FG_OVERFLOW, "Buffer overflow", 0, 1, 1, "", 1, 1);
    t.uint32(C::ImageSelector, Param::FG_IMG_SELECT_PERIOD, "Image select period", 1, 256, 1, "image", 7, 1);
    t.uint32(C::ImageSelector, Param::FG_IMG_SELECT, "Image select", 0, 255, 1, "image", 7, 1);
}

// The white-balance gains in the order the applet publishes them.
template <size_t N> constexpr void addWhiteBalanceNodes(NodeTable<N>& t, const std::array<Param, 3>& gains) {
    // The rows follow the array's order, and each display name follows from the parameter. Any
    // parameter that is neither red nor blue is labelled "Green Gain".
    for (Param gain : gains) {
        const char* display = gain == Param::FG_SCALINGFACTOR_RED    ? "Red Gain"
                              : gain == Param::FG_SCALINGFACTOR_BLUE ? "Blue Gain"
                                                                     : "Green Gain";
        // The step is 1/1024, and the maximum is one step below 4, so the gain takes 4096 values
        // from 0 upward.
        t.real(TreeCategory::WhiteBalance, gain, display, 0, 3.9990234375, 0.0009765625, "", 7, 1);
    }
}

// The lookup table (one gray or three colour tables), its switch where the
// design has one, and the processing that computes it.
template <size_t N> constexpr void addLookupTableNodes(NodeTable<N>& t, const LookupTableProfile& lut) {
    using C = TreeCategory;
    // These three read-only rows under Applet Properties are always added. Because Applet
    // Properties is a child of Lookup Table, its first row also lists Lookup Table.
    t.enumeration(C::AppletProperties, Param::FG_LUT_IMPLEMENTATION_TYPE, "LUT Implementation Type",
                  lutImplementationRows, 1);
    t.uint32(C::AppletProperties, Param::FG_LUT_IN_BITS, "LUT In Bits", 0, 0, 0, "bit", 1, 1);
    t.uint32(C::AppletProperties, Param::FG_LUT_OUT_BITS, "LUT Out Bits", 0, 0, 0, "bit", 1, 1);
    // Only a design with the switch gets this row. grayLookupTable sets it, so a gray table adds
    // twelve rows in all.
    if (lut.enableSwitch) {
        t.enumeration(C::LookupTable, Param::FG_LUT_ENABLE, "Enabled", onOffRows);
    }
    t.enumeration(C::LookupTable, Param::FG_LUT_TYPE, "Type", lutTypeRows);
    // The highest value a table entry may take, as the profile computes it, becomes the field's
    // maximum.
    const uint32_t maximum = static_cast<uint32_t>(lut.maxOut());
    // A one-colour table gets one value field, and any other gets three. That is two rows more,
    // which the applet's N must reflect.
    if (lut.colourCount == 1) {
        t.uint32Field(C::LookupTable, Param::FG_LUT_VALUE, "LUT Values", lut.entryCount, maximum);
    } else {
        t.uint32Field(C::LookupTable, Param::FG_LUT_VALUE_RED, "Red LUT Values", lut.entryCount, maximum);
        t.uint32Field(C::LookupTable, Param::FG_LUT_VALUE_GREEN, "Green LUT Values", lut.entryCount, maximum);
        t.uint32Field(C::LookupTable, Param::FG_LUT_VALUE_BLUE, "Blue LUT Values", lut.entryCount, maximum);
    }
    // The load and save rows are strings whose text is the file pattern, both with access 7.
    t.text(C::LookupTable, Param::FG_LUT_CUSTOM_FILE, "Load File", "*.lut", 7);
    t.text(C::LookupTable, Param::FG_LUT_SAVE_FILE, "Save File", "*.lut", 7);
    t.real(C::Processing, Param::FG_PROCESSING_OFFSET, "Offset", -1, 1, kFineStep, "", 7, 1);
    // Only the gain's maximum comes from the profile, for example 16384 for grayLookupTable.
    // Offset and gamma keep fixed ranges.
    t.real(C::Processing, Param::FG_PROCESSING_GAIN, "Gain", 0, lut.maxProcessingGain, kFineStep, "", 7, 1);
    t.real(C::Processing, Param::FG_PROCESSING_GAMMA, "Gamma", -1000, 1000, kFineStep, "", 7, 1);
    t.enumeration(C::Processing, Param::FG_PROCESSING_INVERT, "Invert", onOffRows);
}

// The output format; the older designs have no right shift.
template <size_t N>
constexpr void addOutputFormatNodes(NodeTable<N>& t, kelo::applet::ValueNames formats,
                                    kelo::applet::ValueNames alignments, bool bitShift) {
    using C = TreeCategory;
    // The formats and alignments come from the applet, for example the gray output formats of a
    // gray design.
    t.enumeration(C::OutputFormat, Param::FG_FORMAT, "Output Format", formats, 3);
    t.enumeration(C::OutputFormat, Param::FG_BITALIGNMENT, "Alignment", alignments);
    t.uint32(C::OutputFormat, Param::FG_PIXELDEPTH, "Pixel Depth", 0, 128, 1, "bit", 1, 1);
    // Without the shift this group adds three rows instead of four.
    if (bitShift) {
        t.uint32(C::OutputFormat, Param::FG_CUSTOM_BIT_SHIFT_RIGHT, "Bit Shift Right", 0, 15, 1, "bit", 7, 2);
    }
}

// What the camera simulator's nodes publish before the design is read.
struct SimulatorNodeValues {
    // This is the upper end of the simulator's width and line gap.
    uint32_t maxLinePixels;
    // This is the upper end of the simulator's height and frame gap.
    uint32_t maxFrameLines;
    // This is the upper end of the pixel frequency node, in MHz.
    double maxPixelFrequency;
    // This is the upper end of the active and passive part nodes.
    uint32_t sequenceLength;
    // The smallest active and passive part the simulator reports.
    uint32_t minParts;
};

// The four limits are copied from the applet's simulator profile, and the smallest part count
// comes from the caller. grayAreaTreeValues passes 1.
constexpr SimulatorNodeValues simulatorNodeValues(const kelo::applet::SimulatorProfile& s, uint32_t minParts) {
    return {s.maxLinePixels, s.maxFrameLines, s.maxPixelFrequency, s.sequenceLength, minParts};
}

// The simulator always adds fifteen rows. Only the ranges vary, never the count.
template <size_t N> constexpr void addCameraSimulatorNodes(NodeTable<N>& t, const SimulatorNodeValues& s) {
    using C = TreeCategory;
    t.enumeration(C::CameraSimulator, Param::FG_CAMERASIMULATOR_ENABLE, "Image Source", imageSourceRows);
    t.uint32(C::CameraSimulator, Param::FG_CAMERASIMULATOR_WIDTH, "Width", 1, s.maxLinePixels, 1, "pixel", 7, 2);
    // The line gap may be as large as the widest line, and the frame gap below may be as large as
    // the tallest frame.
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
    // Active and passive parts are read-only (access 1) and range from the minimum part count to
    // the sequence length.
    t.uint32(C::CameraSimulator, Param::FG_CAMERASIMULATOR_ACTIVE, "Active Parts", s.minParts, s.sequenceLength, 1,
             "pixel", 1, 1);
    t.uint32(C::CameraSimulator, Param::FG_CAMERASIMULATOR_PASSIVE, "Passive Parts", s.minParts, s.sequenceLength, 1,
             "pixel", 1, 1);
}

// The debug input and output points, positioned within the window.
template <size_t N> constexpr void addDebugNodes(NodeTable<N>& t, const kelo::applet::GeometryProfile& g) {
    using C = TreeCategory;
    // The debug group adds thirteen rows: six for input, four for output and three directly under
    // Debug. The first input row lists Miscellaneous, Debug and Input in that order.
    t.enumeration(C::DebugInput, Param::FG_DEBUGINENABLE, "Debug Input Mode", onOffRows);
    t.text(C::DebugInput, Param::FG_DEBUGFILE, "Debug File", "", 7);
    t.enumeration(C::DebugInput, Param::FG_DEBUGINSERT, "Debug Insert Image", applyRows);
    t.uint64(C::DebugInput, Param::FG_DEBUGWRITEPIXEL, "Debug Write Pixel", 0, 144115188075855871u, 1, 7, 2);
    t.enumeration(C::DebugInput, Param::FG_DEBUGWRITEFLAG, "Debug Write Flag", debugWriteFlagRows);
    t.enumeration(C::DebugInput, Param::FG_DEBUGREADY, "Debug Write Ready", yesNoRows, 1);
    t.enumeration(C::DebugOutput, Param::FG_DEBUGOUTENABLE, "Debug Output Mode", onOffRows);
    // The output position is bounded by the window geometry: X from the minimum width to the line
    // end, and Y from the minimum height to the frame end.
    t.uint32(C::DebugOutput, Param::FG_DEBUGOUTXPOS, "Debug Output XPosition", g.minWidth, g.maxLineEnd, 1, "pixel", 1,
             1);
    t.uint32(C::DebugOutput, Param::FG_DEBUGOUTYPOS, "Debug Output YPosition", g.minHeight, g.maxFrameEnd, 1, "pixel",
             1, 1);
    t.uint32(C::DebugOutput, Param::FG_DEBUGOUTPIXEL, "Debug Output Pixel", 0, 4294967295u, 1, "pixel", 1, 2);
    // Debug Source and Debug Source Name sit directly under Debug, after its Input and Output
    // children were listed.
    t.uint32(C::Debug, Param::FG_DEBUGSOURCE, "Debug Source", 0, 10, 1, "", 7, 2);
    t.text(C::Debug, Param::FG_DEBUGSOURCENAME, "Debug Source Name", "", 1);
    t.text(C::Debug, Param::FG_DEBUGSAVECONFIG, "Debug Save Config", "*.mcf", 7);
}

// Timeout, the applet's identity, the DMA and camera status and the board's
// system monitor.
template <size_t N> constexpr void addMiscellaneousNodes(NodeTable<N>& t) {
    using C = TreeCategory;
    // The miscellaneous group adds twenty rows: nine here, eight monitors, the FPGA DNA and two
    // fields of four.
    t.uint32(C::Miscellaneous, Param::FG_TIMEOUT, "Timeout", 2, 2147483646, 1, "seconds", 7, 1);
    t.uint32(C::Miscellaneous, Param::FG_APPLET_VERSION, "Applet version", 0, 0, 0, "", 1, 1);
    t.uint32(C::Miscellaneous, Param::FG_APPLET_REVISION, "Applet revision", 0, 0, 0, "", 1, 1);
    t.text(C::Miscellaneous, Param::FG_APPLET_ID, "Applet Id", "", 1);
    t.text(C::Miscellaneous, Param::FG_APPLET_BUILD_TIME, "Build Time", "", 1);
    t.text(C::Miscellaneous, Param::FG_HAP_FILE, "HAP file", "*.hap", 1);
    t.uint32(C::Miscellaneous, Param::FG_DMASTATUS, "DMA Status", 0, 0, 0, "", 1, 1);
    t.uint32(C::Miscellaneous, Param::FG_CAMSTATUS, "Camera Status", 0, 1, 1, "", 1, 1);
    t.uint32(C::Miscellaneous, Param::FG_CAMSTATUS_EXTENDED, "Camera Status Extended", 0, 255, 1, "", 1, 1);
    // This local table lets the eight monitor rows share one call that differs only in parameter,
    // label, minimum and unit.
    struct Monitor {
        Param parameter;
        const char* display;
        double minimum;
        const char* unit;
    };
    // Temperatures start at 0, while voltages and power start at -1000. All of them share the
    // maximum 1000 set in the loop.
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
    for (const Monitor& m : kMonitors) {
        // The monitor rows are read-only and have increment 0.
        t.real(C::Miscellaneous, m.parameter, m.display, m.minimum, 1000, 0, m.unit, 1, 1);
    }
    t.uint64(C::Miscellaneous, Param::FG_SYSTEMMONITOR_FPGA_DNA, "FPGA DNA", 0, 144115188075855871u, 0, 1, 1);
    // Each field is a four-element read-only double row built by doubleField.
    t.doubleField(C::Miscellaneous, Param::FG_SYSTEMMONITOR_CHANNEL_CURRENT, "Channel Current", "A");
    t.doubleField(C::Miscellaneous, Param::FG_SYSTEMMONITOR_CHANNEL_VOLTAGE, "Channel Voltage", "V");
}

// The older 8-bit gray designs' rows after their own: one gray lookup
// table, an output format without shift, a camera simulator of 65536 pixels
// and lines, and the miscellaneous rows.
template <size_t N>
constexpr void addGray8ImagePathNodes(NodeTable<N>& t, const LookupTableProfile& lut, kelo::applet::ValueNames formats,
                                      kelo::applet::ValueNames alignments, uint32_t minSimulatorParts) {
    // The rows are added in the order lookup table, output format, camera simulator,
    // miscellaneous. This order sets both the node order and the order in which their categories
    // are listed.
    addLookupTableNodes(t, lut);
    addOutputFormatNodes(t, formats, alignments, false);
    // These simulator limits are fixed here rather than taken from a profile. Only the smallest
    // part count comes from the caller.
    addCameraSimulatorNodes(t, {.maxLinePixels = 65536,
                                .maxFrameLines = 65536,
                                .maxPixelFrequency = 4000,
                                .sequenceLength = 2000,
                                .minParts = minSimulatorParts});
    // The miscellaneous rows come last, so this group's categories end with Miscellaneous, Debug,
    // Input and Output.
    addMiscellaneousNodes(t);
}

} // namespace kelo::features
