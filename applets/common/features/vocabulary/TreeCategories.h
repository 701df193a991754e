// The categories of the board family's parameter-info trees: every category
// an applet's tree may create, with its name and parent. The families name
// their nodes' categories by these; the framework builds the tree from them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace kelo::features {

// Every category of the family's trees; a node's category is the last of
// its path.
enum class TreeCategory : int16_t {
    // The first enumerator is 0 and each next one counts up, so a category's value is its row in
    // treeCategoryNames. Inserting a category here shifts every later value and needs a row at the
    // same place there.
    CoaXPress,
    SensorGeometry,
    Roi,
    Mirroring,
    // Trigger is the root of a subtree. Trigger Input, Sequencer, Queue, the four pulse form
    // generators, Camera Out Signal Mapping, Digital Output and Output Event all hang under it.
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
    // It is shown as Statistics, like InputStatistics; only its parent, Digital Output, tells the
    // two apart.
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
    // It is shown as Software Trigger, like SoftwareTrigger, but sits under Image Trigger Input
    // instead of Trigger Input.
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
    // The simulator's nodes in CameraSimulatorNodes.h use this category; its row is the top-level
    // Camera Simulator.
    CameraSimulator,
    Miscellaneous,
    Debug,
    DebugInput,
    DebugOutput,
    // As the last enumerator, its value is the count of real categories, which the static_assert
    // compares against.
    TopLevel, // the parent of a top-level category
};

// A row of treeCategoryNames holds the category's shown name and the category it hangs under, with
// TopLevel for a root; in the table every parent comes before its children.
struct TreeCategoryName {
    const char* name;
    TreeCategory parent;
};

// By TreeCategory.
inline constexpr TreeCategoryName treeCategoryNames[] = {
    {"CoaXPress", TreeCategory::TopLevel},
    {"Sensor Geometry", TreeCategory::TopLevel},
    {"ROI", TreeCategory::TopLevel},
    {"Mirroring", TreeCategory::TopLevel},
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
// The check covers the count only: a row moved out of enumeration order still compiles and gives
// its category another's name and parent.
static_assert(std::size(treeCategoryNames) == static_cast<size_t>(TreeCategory::TopLevel));

} // namespace kelo::features
