// The value names of the line-scan applets' trigger model and of their shared
// trigger I/O block. The setters validate against the same rows the
// parameter-info tree offers as entries.
#pragma once

#include <features/vocabulary/ValueNameRows.h>

#include <array>

namespace kelo::features {

inline constexpr ValueNameRow lineTriggerModeRows[] = {
    {"Grabber controlled", 1, "GRABBER_CONTROLLED"},
    {"Async External Trigger", 2, "ASYNC_TRIGGER"},
    {"Gated, Grabber controlled", 6, "GRABBER_CONTROLLED_GATED"},
    {"Gated, External Triggered", 5, "ASYNC_GATED"},
};

inline constexpr ValueNameRow imageTriggerModeRows[] = {
    {"Free Run", 0, "FREE_RUN"},
    {"Async External Trigger", 2, "ASYNC_TRIGGER"},
    {"Async Multi Buffer External Trigger", 8, "ASYNC_TRIGGER_MULTIFRAME"},
    {"Gated, External Triggered", 5, "ASYNC_GATED"},
    {"Gated Multi Buffer, External Triggered", 6, "ASYNC_GATED_MULTIFRAME"},
};

inline constexpr int32_t kSoftwareImageTrigger = -1;

// A design's trigger inputs, then the software trigger: the image trigger's
// sources.
template <size_t N>
constexpr std::array<ValueNameRow, N + 1> withSoftwareImageTrigger(const ValueNameRow (&inputs)[N]) {
    std::array<ValueNameRow, N + 1> rows{};
    for (size_t i = 0; i < N; ++i) {
        rows[i] = inputs[i];
    }
    rows.back() = {"Software Trigger", kSoftwareImageTrigger, "TRGINSOFTWARE"};
    return rows;
}

// The eight GPI sources, then the software trigger.
inline constexpr auto imageTriggerSourceRows = withSoftwareImageTrigger(triggerInputSourceRows);

// The design's input polarity registers hold 1 for low active.
inline constexpr ValueNameRow inputPolarityRows[] = {
    {"Low Active", 1, "HIGH_ON_ZERO_LOW"},
    {"High Active", 0, "HIGH_ON_ZERO_HIGH"},
};

// Output, event and analyser levels: 1 is high.
inline constexpr ValueNameRow lowHighRows[] = {
    {"Low Active", 0, "FG_LOW"},
    {"High Active", 1, "FG_HIGH"},
};

inline constexpr ValueNameRow shaftEncoderModeRows[] = {
    {"Filter x1", 1, "FILTER_X1"},
    {"Filter x2", 2, "FILTER_X2"},
    {"Filter x4", 3, "FILTER_X4"},
};

inline constexpr ValueNameRow shaftEncoderLeadingRows[] = {
    {"Source A", 0, "SOURCE_A"},
    {"Source B", 1, "SOURCE_B"},
};

// The signals of the shared trigger I/O block with the select value the
// design takes for each. Camera c's signals are 2000 + 10c + k and
// 2100 + 10c + k, GPI g is 1001 + 10g; a design routes only the signals of
// the cameras it has.
struct TriggerSignal {
    ValueNameRow row;
    uint32_t select;
    bool transfer;       // line and frame transfer signals: analysers and events only
    int32_t camera = -1; // the camera whose signal it is; -1: the board's
};

inline constexpr TriggerSignal triggerSignals[] = {
    {{"Gnd", 4, "GND"}, 0, false},
    {{"Vcc", 5, "VCC"}, 0, false},
    {{"Cam0 Exsync", 2000, "FG_SIGNAL_CAM0_EXSYNC"}, 1, false, 0},
    {{"Cam0 Exsync2", 2001, "FG_SIGNAL_CAM0_EXSYNC2"}, 2, false, 0},
    {{"Cam0 Flash", 2002, "FG_SIGNAL_CAM0_FLASH"}, 3, false, 0},
    {{"Cam0 LVAL", 2007, "FG_SIGNAL_CAM0_LVAL"}, 4, false, 0},
    {{"Cam0 FVAL", 2008, "FG_SIGNAL_CAM0_FVAL"}, 5, false, 0},
    {{"Cam0 Line Transfer Start", 2100, "FG_SIGNAL_CAM0_LINE_START"}, 33, true, 0},
    {{"Cam0 Line Transfer End", 2101, "FG_SIGNAL_CAM0_LINE_END"}, 34, true, 0},
    {{"Cam0 Frame Transfer Start", 2102, "FG_SIGNAL_CAM0_FRAME_START"}, 35, true, 0},
    {{"Cam0 Frame Transfer End", 2103, "FG_SIGNAL_CAM0_FRAME_END"}, 36, true, 0},
    {{"Cam1 Exsync", 2010, "FG_SIGNAL_CAM1_EXSYNC"}, 6, false, 1},
    {{"Cam1 Exsync2", 2011, "FG_SIGNAL_CAM1_EXSYNC2"}, 7, false, 1},
    {{"Cam1 Flash", 2012, "FG_SIGNAL_CAM1_FLASH"}, 8, false, 1},
    {{"Cam1 LVAL", 2017, "FG_SIGNAL_CAM1_LVAL"}, 9, false, 1},
    {{"Cam1 FVAL", 2018, "FG_SIGNAL_CAM1_FVAL"}, 10, false, 1},
    {{"Cam1 Line Transfer Start", 2110, "FG_SIGNAL_CAM1_LINE_START"}, 37, true, 1},
    {{"Cam1 Line Transfer End", 2111, "FG_SIGNAL_CAM1_LINE_END"}, 38, true, 1},
    {{"Cam1 Frame Transfer Start", 2112, "FG_SIGNAL_CAM1_FRAME_START"}, 39, true, 1},
    {{"Cam1 Frame Transfer End", 2113, "FG_SIGNAL_CAM1_FRAME_END"}, 40, true, 1},
    {{"GPI 0", 1001, "FG_SIGNAL_GPI_0"}, 21, false},
    {{"GPI 1", 1011, "FG_SIGNAL_GPI_1"}, 22, false},
    {{"GPI 2", 1021, "FG_SIGNAL_GPI_2"}, 23, false},
    {{"GPI 3", 1031, "FG_SIGNAL_GPI_3"}, 24, false},
    {{"GPI 4", 1041, "FG_SIGNAL_GPI_4"}, 25, false},
    {{"GPI 5", 1051, "FG_SIGNAL_GPI_5"}, 26, false},
    {{"GPI 6", 1061, "FG_SIGNAL_GPI_6"}, 27, false},
    {{"GPI 7", 1071, "FG_SIGNAL_GPI_7"}, 28, false},
};
inline constexpr int32_t kSignalGnd = 4;
inline constexpr int32_t kSignalVcc = 5;
// The cameras whose signals the table holds.
inline constexpr size_t kTriggerSignalCameras = 2;

constexpr bool routesSignal(const TriggerSignal& s, bool withTransfers, size_t cameras) {
    return (withTransfers || !s.transfer) && (s.camera < 0 || static_cast<size_t>(s.camera) < cameras);
}

template <bool WithTransfers, size_t Cameras> constexpr auto signalRows() {
    constexpr size_t count = [] {
        size_t n = 0;
        for (const TriggerSignal& s : triggerSignals) {
            n += routesSignal(s, WithTransfers, Cameras) ? 1 : 0;
        }
        return n;
    }();
    std::array<ValueNameRow, count> rows{};
    size_t at = 0;
    for (const TriggerSignal& s : triggerSignals) {
        if (routesSignal(s, WithTransfers, Cameras)) {
            rows[at++] = s.row;
        }
    }
    return rows;
}

// The camera-trigger and GPO sources and the analyser and event sources of a
// design with one camera (15 and 19) and with two (20 and 28).
template <bool WithTransfers, size_t Cameras> inline constexpr auto signalRowsOf = signalRows<WithTransfers, Cameras>();
inline constexpr const auto& outputSignalRows = signalRowsOf<false, 2>;
inline constexpr const auto& analyzerSignalRows = signalRowsOf<true, 2>;
static_assert(outputSignalRows.size() == 20 && analyzerSignalRows.size() == 28,
              "signalRows: 20 output signals, 28 analyser and event signals");
static_assert(signalRowsOf<false, 1>.size() == 15 && signalRowsOf<true, 1>.size() == 19,
              "signalRows: one camera's 15 output signals, 19 analyser and event signals");
static_assert(kelo::applet::valuesAreDistinct(analyzerSignalRows));

// What the block of a design with `cameras` cameras routes: to the camera
// triggers and GPOs, and to the analysers and custom events.
struct TriggerIoSignals {
    ValueNames output;
    ValueNames analyzer;
};
constexpr TriggerIoSignals triggerIoSignalsOf(size_t cameras) {
    if (cameras <= 1) {
        return {signalRowsOf<false, 1>, signalRowsOf<true, 1>};
    }
    static_assert(kTriggerSignalCameras == 2);
    return {outputSignalRows, analyzerSignalRows};
}

} // namespace kelo::features
