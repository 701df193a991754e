// The line-scan family's tree row groups: the camera's line and image
// trigger, and the shared trigger I/O block's digital I/O and signal
// analysers. What differs between the line applets is an argument: the
// one-camera designs offer only their camera's signals, the older 8-bit gray
// design has its own input sources and texts (and its own digital I/O rows).
#pragma once

#include <features/framework/NodeTable.h>
#include <features/linescan/LineScanLimits.h>
#include <features/linescan/LineScanProfile.h>
#include <features/linescan/LineScanValueNames.h>

namespace kelo::features {

// Where a design's line and image trigger rows differ from the two-camera
// designs'.
struct LineTriggerNodeValues {
    // The line trigger's and shaft encoder's inputs; the image trigger's
    // inputs with the software trigger.
    kelo::applet::ValueNames inputSources = triggerInputSourceRows;
    kelo::applet::ValueNames imageTriggerSources = imageTriggerSourceRows;
    const char* exSyncEnableName = "Exsync Enable";
    const char* exSyncDelayName = "Delay->Exsync";
    int32_t exSyncDelayLevel = 2;
    uint32_t minAsyncImageHeight = LineScanProfile{}.minAsyncImageHeight;
};

// The signals the shared trigger I/O block routes: to the camera triggers
// and GPOs, and to the analysers and custom events (with the transfers).
struct TriggerIoNodeValues {
    kelo::applet::ValueNames outputSignals = outputSignalRows;
    kelo::applet::ValueNames analyzerSignals = analyzerSignalRows;
};

// The block of a design with `cameras` cameras routes only their signals.
constexpr TriggerIoNodeValues triggerIoNodeValuesOf(size_t cameras) {
    const TriggerIoSignals signals = triggerIoSignalsOf(cameras);
    return {signals.output, signals.analyzer};
}

// "Digital I/O": the camera trigger's route, the GPOs and the legacy
// digital output, the inputs, the custom signal events.
template <size_t N> constexpr void addTriggerIoNodes(NodeTable<N>& t, const TriggerIoNodeValues& io) {
    using C = TreeCategory;
    t.enumeration(C::Camera, Param::FG_TRIGGERCAMERA_SOURCE, "Camera Trigger Source", io.outputSignals);
    t.enumeration(C::Camera, Param::FG_TRIGGERCAMERA_POLARITY, "Camera Trigger Output Polarity", lowHighRows);
    // The eight GPOs' source and polarity ids each advance by one.
    constexpr const char* kGpoNames[8][2] = {{"GPO 0 Source", "GPO 0 Polarity"}, {"GPO 1 Source", "GPO 1 Polarity"},
                                             {"GPO 2 Source", "GPO 2 Polarity"}, {"GPO 3 Source", "GPO 3 Polarity"},
                                             {"GPO 4 Source", "GPO 4 Polarity"}, {"GPO 5 Source", "GPO 5 Polarity"},
                                             {"GPO 6 Source", "GPO 6 Polarity"}, {"GPO 7 Source", "GPO 7 Polarity"}};
    for (int32_t g = 0; g < 8; ++g) {
        t.enumeration(C::Gpo, static_cast<Param>(idOf(Param::FG_TRIGGEROUT_GPO_0_SOURCE) + g), kGpoNames[g][0],
                      io.outputSignals);
        t.enumeration(C::Gpo, static_cast<Param>(idOf(Param::FG_TRIGGEROUT_GPO_0_POLARITY) + g), kGpoNames[g][1],
                      lowHighRows);
    }
    t.int32(C::Gpo, Param::FG_DIGIO_OUTPUT, "Legacy Digital Output", kMinLegacyDigitalOutput, kMaxLegacyDigitalOutput,
            "", 7, 1);
    t.uint32(C::Gpi, Param::FG_DIGIO_INPUT, "Digital Input", 0, 255, 1, "", 1, 1);
    t.enumeration(C::EventSource, Param::FG_CUSTOM_SIGNAL_EVENT_0_SOURCE, "Custom Signal Event 0 Source",
                  io.analyzerSignals);
    t.enumeration(C::EventSource, Param::FG_CUSTOM_SIGNAL_EVENT_0_POLARITY, "Custom Signal Event 0 Polarity",
                  lowHighRows);
    t.enumeration(C::EventSource, Param::FG_CUSTOM_SIGNAL_EVENT_1_SOURCE, "Custom Signal Event 1 Source",
                  io.analyzerSignals);
    t.enumeration(C::EventSource, Param::FG_CUSTOM_SIGNAL_EVENT_1_POLARITY, "Custom Signal Event 1 Polarity",
                  lowHighRows);
}

// "Line Trigger / ExSync": the downscaler, the inputs, the shaft encoder, the
// ExSync output and the mode. The access modes are those before the start-up
// defaults; the trigger setters switch them later.
template <size_t N> constexpr void addLineTriggerNodes(NodeTable<N>& t, const LineTriggerNodeValues& v) {
    using C = TreeCategory;
    t.uint32(C::Downscale, Param::FG_LINE_DOWNSCALE, "Downscale", 1, kMaxLineDownscale, 1, "pulses", 3, 1);
    t.uint32(C::Downscale, Param::FG_LINE_DOWNSCALEINIT, "Phase", 1, kMaxLineDownscale, 1, "pulses", 3, 1);
    t.enumeration(C::LineTriggerInput, Param::FG_LINETRIGGERINSRC, "Source A", v.inputSources);
    t.enumeration(C::LineTriggerInput, Param::FG_LINETRIGGERINPOLARITY, "Input Polarity", inputPolarityRows);
    t.real(C::LineTriggerInput, Param::FG_LINETRIGGERDEBOUNCING, "Debouncing Time", kMinLineDebounce, kMaxLineDebounce,
           0.008, kMicroseconds, 7, 1);
    t.enumeration(C::ShaftEncoder, Param::FG_SHAFTENCODERON, "Enable", onOffRows);
    t.enumeration(C::ShaftEncoder, Param::FG_SHAFTENCODERMODE, "Shaft Encoder Mode", shaftEncoderModeRows);
    t.enumeration(C::ShaftEncoder, Param::FG_SHAFTENCODERINSRC, "Source B", v.inputSources);
    t.enumeration(C::ShaftEncoder, Param::FG_SHAFTENCODERLEADING, "Leading Signal", shaftEncoderLeadingRows);
    t.enumeration(C::ShaftEncoder, Param::FG_SHAFTENCODER_COMPENSATION_ENABLE, "Compensation Enable", onOffRows);
    t.uint32(C::ShaftEncoder, Param::FG_SHAFTENCODER_COMPENSATION_COUNT, "Compensation Count", 0, kMaxCompensationCount,
             1, "pulses", 7, 1);
    t.real(C::ExSyncOutput, Param::FG_LINEPERIODE, "Period", kMinLinePeriod, kMaxLinePeriod, 0.008, kMicroseconds, 7,
           1);
    t.real(C::ExSyncOutput, Param::FG_LINEEXPOSURE, "Exposure Time", kMinLineExposure, kPublishedMaxLineExposure, 0.008,
           kMicroseconds, 7, 2);
    t.enumeration(C::ExSyncOutput, Param::FG_EXSYNCPOLARITY, "Polarity", lowHighRows);
    t.real(C::ExSyncOutput, Param::FG_LINETRIGGERDELAY, v.exSyncDelayName, 0.0, kMaxLineTriggerDelay, 0.008,
           kMicroseconds, 7, v.exSyncDelayLevel);
    t.enumeration(C::LineTrigger, Param::FG_LINETRIGGERMODE, "Line Trigger Mode", lineTriggerModeRows, 3);
    t.enumeration(C::LineTrigger, Param::FG_EXSYNCON, v.exSyncEnableName, onOffRows);
}

// "Image Trigger / Flash": the flash, the software trigger, the image
// trigger's input and its mode.
template <size_t N> constexpr void addImageTriggerNodes(NodeTable<N>& t, const LineTriggerNodeValues& v) {
    using C = TreeCategory;
    t.enumeration(C::Flash, Param::FG_FLASH_POLARITY, "Flash Polarity", lowHighRows);
    t.enumeration(C::ImageSoftwareTrigger, Param::FG_SENDSOFTWARETRIGGER, "Software Trigger Pulse", applyRows);
    t.enumeration(C::ImageSoftwareTrigger, Param::FG_SETSOFTWARETRIGGER, "Software Trigger State", lowHighRows);
    t.enumeration(C::ImageTriggerInput, Param::FG_IMGTRIGGERINSRC, "Source", v.imageTriggerSources);
    t.enumeration(C::ImageTriggerInput, Param::FG_IMGTRIGGERINPOLARITY, "Polarity", inputPolarityRows);
    t.uint32(C::ImageTriggerInput, Param::FG_IMGTRIGGERGATEDELAY, "Gate Delay", 0, kMaxLineDelay, 1, "lines", 3, 1);
    t.real(C::ImageTriggerInput, Param::FG_IMGTRIGGERDEBOUNCING, "Debouncing Time", kMinLineDebounce, kMaxLineDebounce,
           0.008, kMicroseconds, 7, 1);
    t.uint32(C::ImageTriggerInput, Param::FG_STROBEPULSEDELAY, "Flash Delay->Image Trigger", 0, kMaxLineDelay, 1,
             "lines", 3, 1);
    t.enumeration(C::ImageTrigger, Param::FG_IMGTRIGGERMODE, "Mode", imageTriggerModeRows, 3);
    t.enumeration(C::ImageTrigger, Param::FG_IMGTRIGGERON, "Image Trigger Enable", onOffRows);
    t.enumeration(C::ImageTrigger, Param::FG_FLASHON, "Flash Enable", onOffRows);
    t.uint32(C::ImageTrigger, Param::FG_IMGTRIGGER_ASYNC_HEIGHT, "Async Image Trigger Height", v.minAsyncImageHeight,
             kMaxAsyncImageHeight, 1, "lines", 3, 1);
    t.enumeration(C::ImageTrigger, Param::FG_IMGTRIGGER_IS_BUSY, "Image Trigger is Busy", busyRows, 1);
}

// "Signal Analyzer": the two analysers, their difference and their clear.
// The pulse counts carry "µs" as the design's own tree does.
template <size_t N> constexpr void addSignalAnalyzerNodes(NodeTable<N>& t, const TriggerIoNodeValues& io) {
    using C = TreeCategory;
    // The two analysers' ids advance by ten, in the order source, polarity,
    // current, maximum and minimum period, pulse count.
    constexpr const char* kAnalyzerNames[2][6] = {
        {"Signal Analyzer 0 Source", "Signal Analyzer 0 Polarity", "Signal Analyzer 0 Current Period",
         "Signal Analyzer 0 Max Period", "Signal Analyzer 0 Min Period", "Signal Analyzer 0 Pulse Count"},
        {"Signal Analyzer 1 Source", "Signal Analyzer 1 Polarity", "Signal Analyzer 1 Current Period",
         "Signal Analyzer 1 Max Period", "Signal Analyzer 1 Min Period", "Signal Analyzer 1 Pulse Count"}};
    for (int32_t a = 0; a < 2; ++a) {
        const int32_t base = idOf(Param::FG_SIGNAL_ANALYZER_0_SOURCE) + 10 * a;
        const char* const* names = kAnalyzerNames[a];
        t.enumeration(C::SignalAnalyzer, static_cast<Param>(base), names[0], io.analyzerSignals);
        t.enumeration(C::SignalAnalyzer, static_cast<Param>(base + 1), names[1], lowHighRows);
        for (int32_t period = 2; period < 5; ++period) {
            t.real(C::SignalAnalyzer, static_cast<Param>(base + period), names[period], 0.008, 34359738.36, 0.008,
                   kMicroseconds, 1, 1);
        }
        t.uint32(C::SignalAnalyzer, static_cast<Param>(base + 5), names[5], 0, 4294967295, 1, kMicroseconds, 1, 1);
    }
    t.int64(C::SignalAnalyzer, Param::FG_SIGNAL_ANALYZER_PULSE_COUNT_DIFFERENCE,
            "Signal Analyzer Pulse Count Difference", -4294967296LL, 4294967295, kMicroseconds, 1, 1);
    t.enumeration(C::SignalAnalyzer, Param::FG_SIGNAL_ANALYZER_CLEAR, "Signal Analyzer Clear", applyRows);
}

// The four trigger and I/O categories of the designs with the shared
// trigger I/O block, in the order they sit between the window and the
// buffer.
template <size_t N>
constexpr void addLineScanNodes(NodeTable<N>& t, const LineTriggerNodeValues& trigger = {},
                                const TriggerIoNodeValues& io = {}) {
    addTriggerIoNodes(t, io);
    addLineTriggerNodes(t, trigger);
    addImageTriggerNodes(t, trigger);
    addSignalAnalyzerNodes(t, io);
}

} // namespace kelo::features
