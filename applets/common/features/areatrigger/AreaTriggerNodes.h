// The area trigger's tree row group, with what a design's block changes in it.
#pragma once

#include <features/areatrigger/AreaTrigger.h>
#include <features/areatrigger/AreaTriggerValueNames.h>
#include <features/framework/NodeTable.h>
#include <features/vocabulary/ValueNameRows.h>
#include <span>

namespace kelo::features {

// The digital outputs of the two-camera designs' trigger block.
inline constexpr Param areaDigitalOutputs[] = {
    Param::FG_TRIGGEROUT_SELECT_GPO_0, Param::FG_TRIGGEROUT_SELECT_GPO_1, Param::FG_TRIGGEROUT_SELECT_GPO_2,
    Param::FG_TRIGGEROUT_SELECT_GPO_3, Param::FG_TRIGGEROUT_SELECT_GPO_4, Param::FG_TRIGGEROUT_SELECT_GPO_5,
    Param::FG_TRIGGEROUT_SELECT_GPO_6, Param::FG_TRIGGEROUT_SELECT_GPO_7,
};
// Each name pairs with the entry of areaDigitalOutputs at the same index. addTriggerNodes stops at
// the shorter of the two spans, so a design that gives more outputs than names, or the reverse,
// loses the unmatched entries instead of reading past either array.
inline constexpr const char* areaDigitalOutputNames[] = {"Output GPO 0",
                                                         "Output GPO 1",
                                                         "Output GPO 2",
                                                         "Output GPO 3",
                                                         "Output GPO 4 (not available on Glowlink)",
                                                         "Output GPO 5 (not available on Glowlink)",
                                                         "Output GPO 6 (not available on Glowlink)",
                                                         "Output GPO 7 (not available on Glowlink)"};

// Where a design's area trigger block differs from the two-camera designs'.
struct TriggerNodeValues {
    // Each default describes the two-camera designs' block. A design overrides only the members
    // where its own block differs and passes the whole set to addTriggerNodes.
    kelo::applet::ValueNames inputSources = triggerInputSourceRows;
    // The sources the camera and digital outputs offer.
    kelo::applet::ValueNames outputSources = triggerOutputSourceRows;
    // The sources offered by the output statistics' Source and, on the newer block, the Output
    // Event Select.
    kelo::applet::ValueNames pulseGenerators = pulseGeneratorRows;
    // Drives the per-generator loop in addTriggerNodes. Any count above zero caps Frames/Sec at
    // kFastestWithGenerators instead of kMaxFramesPerSecond, and zero leaves every generator node
    // out.
    int32_t pulseFormGenerators = 4;
    // The step of the generators' delay and width.
    double generatorTickMicroseconds = 0.008;
    // Upper end of the current, minimum and maximum input-statistics frequencies only; no other
    // node reads it.
    double maxInputFrequency = 125000000;
    // Published as a span so that a design can give a different number of outputs, or none,
    // without changing the tree code.
    std::span<const Param> digitalOutputs = areaDigitalOutputs;
    std::span<const char* const> digitalOutputNames = areaDigitalOutputNames;
    // The older designs' block: a bypass source beside the input, no choice
    // of the input statistics' source and polarity, no queue fill-level
    // events and no output event.
    bool olderBlock = false;
    // The input statistics' minimum and maximum frequency, with their clear.
    bool frequencyExtremes = true;
};

// The frequency the getter reads for a cached frequency: passed once through
// its period in 8 ns ticks, unrounded, so that it comes back up to the last
// bit.
constexpr double framesPerSecondThroughPeriod(double frequency) {
    // The number of 8 ns ticks in one period. For example, 1000 Hz gives 1 / (8000 * 1e-9) =
    // 125000 ticks.
    const double period = 1.0 / ((frequency * 8.0) * 1e-9);
    // Turns the tick count back into a frequency without rounding it to whole ticks: 125000 ticks
    // give 1 / (1e6 * 1e-9) = 1000 Hz. Only floating-point rounding can move the result.
    return 1.0 / ((period * 8.0) * 1e-9);
}

// The fastest frequency the generators allow: a period longer than the
// narrowest pulse (1 us) over the largest downscale (7), which every
// generator has. Written with 12 digits as the description writes it, and
// one that the getter reads back as itself.
inline constexpr double kFastestWithGenerators = 6999999.99997;
// At this rate the period is 1e6 / 6999999.99997, about 0.1428571428577 us. That is just above 1
// us / 7, about 0.1428571428571 us, so the narrowest pulse still fits after the largest downscale.
static_assert(1e6 / kFastestWithGenerators > kMinPulseFormWidth / kMaxGeneratorDownscale,
              "a period the narrowest pulse fits in");
// Checked when compiling, because framesPerSecondThroughPeriod is constexpr. The build fails if
// the getter would read back a value above the cap that Frames/Sec publishes.
static_assert(framesPerSecondThroughPeriod(kFastestWithGenerators) <= kFastestWithGenerators,
              "read back within the published range");

// Appends the area trigger's nodes to t in the order written here. The members of v decide which
// optional nodes appear and which rows and ranges they carry.
template <size_t N> constexpr void addTriggerNodes(NodeTable<N>& t, const TriggerNodeValues& v) {
    using C = TreeCategory;
    // The step of 0.024 us is one 24 ns debounce step, so the range covers 2 to 63 steps.
    t.real(C::External, Param::FG_TRIGGERIN_DEBOUNCE, "Input Debounce", kMinTriggerInputDebounce,
           kMaxTriggerInputDebounce, 0.024, kMicroseconds, 7, 1);
    t.uint32(C::External, Param::FG_DIGIO_INPUT, "Digital Input", 0, 255, 1, "", 1, 1);
    t.uint32(C::External, Param::FG_TRIGGERCAMERA_INPUT_MONITOR, "Camera Trigger Input", 0, 1, 1, "", 1, 1);
    t.uint32(C::External, Param::FG_TRIGGERCAMERA_GPI_MONITOR, "Camera GPI Input", 0, 255, 1, "", 1, 1);
    t.enumeration(C::External, Param::FG_TRIGGERIN_SRC, "Source", v.inputSources);
    t.enumeration(C::External, Param::FG_TRIGGERIN_POLARITY, "Polarity", polarityRows);
    t.uint32(C::External, Param::FG_TRIGGERIN_DOWNSCALE, "Input Downscale", 1, kMaxInputDownscale, 1, "", 7, 2);
    t.uint32(C::External, Param::FG_TRIGGERIN_DOWNSCALE_PHASE, "Downscale Phase", 0, 4294967294u, 1, "", 7, 2);
    // Only the older block has a bypass source, and it offers the same sources as the input.
    if (v.olderBlock) {
        t.enumeration(C::External, Param::FG_TRIGGERIN_BYPASS_SRC, "Bypass Source", v.inputSources);
    }
    // The range published here is exactly one pulse.
    t.uint32(C::SoftwareTrigger, Param::FG_SENDSOFTWARETRIGGER, "Send Pulses", 1, 1, 1, "pulses", 7, 2);
    t.enumeration(C::SoftwareTrigger, Param::FG_SOFTWARETRIGGER_IS_BUSY, "Software Trigger Busy", busyRows, 1);
    // Both fill levels run from empty to the queue's full size of kTriggerQueueSize pulses.
    t.uint32(C::SoftwareTrigger, Param::FG_SOFTWARETRIGGER_QUEUE_FILLLEVEL, "Software Trigger Queue Filllevel", 0,
             kTriggerQueueSize, 1, "pulses", 1, 2);
    // The older block has no choice of statistics source or polarity, so these two nodes are left
    // out for it.
    if (!v.olderBlock) {
        t.enumeration(C::InputStatistics, Param::FG_TRIGGERIN_STATS_SOURCE, "Statistics Source", v.inputSources);
        t.enumeration(C::InputStatistics, Param::FG_TRIGGERIN_STATS_POLARITY, "Statistics Polarity", polarityRows);
    }
    t.uint32(C::InputStatistics, Param::FG_TRIGGERIN_STATS_PULSECOUNT, "Input Pulses", 0, 65535, 1, "pulses", 1, 1);
    t.enumeration(C::InputStatistics, Param::FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR, "Clear Pulse Count", applyRows);
    t.real(C::InputStatistics, Param::FG_TRIGGERIN_STATS_FREQUENCY, "Current Frequency", 0, v.maxInputFrequency,
           kFineStep, "Hz", 1, 1);
    // Minimum, maximum and their clear come and go together, so a design never shows a clear
    // without the values it clears.
    if (v.frequencyExtremes) {
        t.real(C::InputStatistics, Param::FG_TRIGGERIN_STATS_MINFREQUENCY, "Minimum Frequency", 0, v.maxInputFrequency,
               kFineStep, "Hz", 1, 1);
        t.real(C::InputStatistics, Param::FG_TRIGGERIN_STATS_MAXFREQUENCY, "Maximum Frequency", 0, v.maxInputFrequency,
               kFineStep, "Hz", 1, 1);
        t.enumeration(C::InputStatistics, Param::FG_TRIGGERIN_STATS_MINMAXFREQUENCY_CLEAR, "Clear MinMax Frequency",
                      applyRows);
    }
    t.uint32(C::Sequencer, Param::FG_TRIGGER_MULTIPLY_PULSES, "Upscale Trigger Pulses", 1, kMaxTriggerMultiplyPulses, 1,
             "", 7, 1);
    t.enumeration(C::Queue, Param::FG_TRIGGERQUEUE_MODE, "Queue Mode", onOffRows);
    t.uint32(C::Queue, Param::FG_TRIGGERQUEUE_FILLLEVEL, "Filllevel", 0, kTriggerQueueSize, 1, "pulses", 1, 1);
    // Only the newer block has queue fill-level events, and both thresholds share the same range.
    if (!v.olderBlock) {
        t.uint32(C::Queue, Param::FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_ON_THRESHOLD, "Queue Fill Level Event On Threshold",
                 kMinQueueEventThreshold, kMaxQueueEventThreshold, 1, "pulses", 7, 1);
        t.uint32(C::Queue, Param::FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_OFF_THRESHOLD,
                 "Queue Fill Level Event Off Threshold", kMinQueueEventThreshold, kMaxQueueEventThreshold, 1, "pulses",
                 7, 1);
    }
    // The generators' ids advance by four, in the order downscale, phase,
    // delay, width.
    for (int32_t g = 0; g < v.pulseFormGenerators; ++g) {
        // Generator g takes category PulseFormGenerator0 + g, so g = 2 lands in the third
        // generator's category. This relies on the categories being consecutive.
        const C category = static_cast<C>(static_cast<int16_t>(C::PulseFormGenerator0) + g);
        // Each generator owns four ids from its base. For example, g = 1 uses the downscale id
        // plus 4 to 7 for its downscale, phase, delay and width.
        const int32_t base = idOf(Param::FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE) + 4 * g;
        t.uint32(category, static_cast<Param>(base), "Downscale", 1, kMaxGeneratorDownscale, 1, "", 7, 2);
        // The phase runs from 0 to one below the largest downscale, that is 0 to 6.
        t.uint32(category, static_cast<Param>(base + 1), "Phase", 0, kMaxGeneratorDownscale - 1, 1, "", 7, 2);
        // Delay and width step in the design's generator tick, so each value is offered on a
        // whole-tick grid.
        t.real(category, static_cast<Param>(base + 2), "Delay", 0, kMaxPulseFormDelay, v.generatorTickMicroseconds,
               kMicroseconds, 7, 1);
        t.real(category, static_cast<Param>(base + 3), "Signal Width", kMinPulseFormWidth, kMaxPulseFormWidth,
               v.generatorTickMicroseconds, kMicroseconds, 7, 1);
    }
    t.enumeration(C::CameraOutSignalMapping, Param::FG_TRIGGERCAMERA_OUT_SELECT, "Camera Trigger Out Mapping",
                  v.outputSources);
    constexpr const char* kCameraGpoNames[] = {"Camera GPO0 Mapping", "Camera GPO1 Mapping", "Camera GPO2 Mapping",
                                               "Camera GPO3 Mapping", "Camera GPO4 Mapping", "Camera GPO5 Mapping",
                                               "Camera GPO6 Mapping", "Camera GPO7 Mapping"};
    // The camera GPO ids follow FG_TRIGGERCAMERA_GPO0 one by one. The loop's fixed count of 8
    // matches the eight names and kGpoCount.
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
    // Pairs each output with its name by index and stops at the shorter of the two spans.
    for (size_t i = 0; i < v.digitalOutputs.size() && i < v.digitalOutputNames.size(); ++i) {
        t.enumeration(C::DigitalOutput, v.digitalOutputs[i], v.digitalOutputNames[i], v.outputSources);
    }
    // Only the newer block has an output event, which selects among the pulse generators.
    if (!v.olderBlock) {
        t.enumeration(C::OutputEvent, Param::FG_TRIGGER_OUTPUT_EVENT_SELECT, "Output Event Select", v.pulseGenerators);
    }
    t.enumeration(C::Trigger, Param::FG_AREATRIGGERMODE, "Area Trigger Mode", areaTriggerModeRowsPort0);
    t.enumeration(C::Trigger, Param::FG_TRIGGERSTATE, "Trigger State", triggerStateRows);
    // With generators present the cap is kFastestWithGenerators, about 7 MHz. Without them it is
    // the block's full 12.5 MHz, a period of 10 ticks.
    t.real(C::Trigger, Param::FG_TRIGGER_FRAMESPERSECOND, "Frames/Sec", kMinFramesPerSecond,
           v.pulseFormGenerators > 0 ? kFastestWithGenerators : kMaxFramesPerSecond, kFineStep, "Hz", 7, 2);
}

} // namespace kelo::features
