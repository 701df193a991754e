// DuoLineRgb's tables: its user parameters, its QV names and the
// parameter-info tree built from them.
#pragma once

#include <features/framework/RgbDesign.h>
#include <features/vocabulary/LineScanValueNames.h>
#include <features/vocabulary/ParameterIds.h>

#include <kelo/applet/ParameterInfoRows.h>
#include <kelo/applet/QvParameters.h>
#include <kelo/applet/UserParameters.h>

#include <array>
#include <cstdint>
#include <iterator>

namespace kelo::duolinergb {

// QV parameters: one enumerator per parameter (the accessor family's keys),
// in the order their ids are resolved. The modules reach them by role; the
// base matches roles to these names per camera.
#define KELO_QV_LIST "QvParameters.def"
#include <kelo/applet/QvTableBody.h>
#undef KELO_QV_LIST

inline constexpr size_t kQvCount = std::size(qvNames);
static_assert(kQvCount == 199, "QvParameters.def: DuoLineRgb's design names 199 QV parameters");

// Every QV parameter is written, read or both: 170 writers, 35 readers.
static_assert(kelo::applet::countQvDirection(qvNames, kelo::applet::QvDirection::Write) == 170,
              "QvParameters.def: 170 of its names are written");
static_assert(kelo::applet::countQvDirection(qvNames, kelo::applet::QvDirection::Read) == 35,
              "QvParameters.def: 35 of its names are read");

#include <features/framework/UserParameterTable.inc>

static_assert(std::size(userParameters) == 155, "UserParameters.def: DuoLineRgb has 155 user parameters");

inline constexpr const kelo::features::AreaTreeValues& treeValues = kelo::features::rgbTreeValues;

// One port's categories and nodes in creation order:
// the area applets' without the area trigger, with the line-scan trigger
// and I/O in its place; both ports get the same rows. The
// access modes are those before the start-up defaults; the trigger setters
// switch them later. The pulse counts carry "µs" as the design's own tree
// does.
constexpr kelo::features::TreeRows<148> lineParameterTree() {
    using namespace kelo::features;
    using C = TreeCategory;
    NodeTable<148> t(userParameters);
    addCoaXPressNodes(t, treeValues.pixelFormats);
    addSensorGeometryNodes(t, kRgbGeometry);
    addRoiNodes(t, kRgbGeometry, kRgbGeometry.maxFrameEnd - 1);
    t.enumeration(C::Camera, Param::FG_TRIGGERCAMERA_SOURCE, "Camera Trigger Source", outputSignalRows);
    t.enumeration(C::Camera, Param::FG_TRIGGERCAMERA_POLARITY, "Camera Trigger Output Polarity", lowHighRows);
    t.enumeration(C::Gpo, Param::FG_TRIGGEROUT_GPO_0_SOURCE, "GPO 0 Source", outputSignalRows);
    t.enumeration(C::Gpo, Param::FG_TRIGGEROUT_GPO_0_POLARITY, "GPO 0 Polarity", lowHighRows);
    t.enumeration(C::Gpo, Param::FG_TRIGGEROUT_GPO_1_SOURCE, "GPO 1 Source", outputSignalRows);
    t.enumeration(C::Gpo, Param::FG_TRIGGEROUT_GPO_1_POLARITY, "GPO 1 Polarity", lowHighRows);
    t.enumeration(C::Gpo, Param::FG_TRIGGEROUT_GPO_2_SOURCE, "GPO 2 Source", outputSignalRows);
    t.enumeration(C::Gpo, Param::FG_TRIGGEROUT_GPO_2_POLARITY, "GPO 2 Polarity", lowHighRows);
    t.enumeration(C::Gpo, Param::FG_TRIGGEROUT_GPO_3_SOURCE, "GPO 3 Source", outputSignalRows);
    t.enumeration(C::Gpo, Param::FG_TRIGGEROUT_GPO_3_POLARITY, "GPO 3 Polarity", lowHighRows);
    t.enumeration(C::Gpo, Param::FG_TRIGGEROUT_GPO_4_SOURCE, "GPO 4 Source", outputSignalRows);
    t.enumeration(C::Gpo, Param::FG_TRIGGEROUT_GPO_4_POLARITY, "GPO 4 Polarity", lowHighRows);
    t.enumeration(C::Gpo, Param::FG_TRIGGEROUT_GPO_5_SOURCE, "GPO 5 Source", outputSignalRows);
    t.enumeration(C::Gpo, Param::FG_TRIGGEROUT_GPO_5_POLARITY, "GPO 5 Polarity", lowHighRows);
    t.enumeration(C::Gpo, Param::FG_TRIGGEROUT_GPO_6_SOURCE, "GPO 6 Source", outputSignalRows);
    t.enumeration(C::Gpo, Param::FG_TRIGGEROUT_GPO_6_POLARITY, "GPO 6 Polarity", lowHighRows);
    t.enumeration(C::Gpo, Param::FG_TRIGGEROUT_GPO_7_SOURCE, "GPO 7 Source", outputSignalRows);
    t.enumeration(C::Gpo, Param::FG_TRIGGEROUT_GPO_7_POLARITY, "GPO 7 Polarity", lowHighRows);
    t.int32(C::Gpo, Param::FG_DIGIO_OUTPUT, "Legacy Digital Output", -1, 3, "", 7, 1);
    t.uint32(C::Gpi, Param::FG_DIGIO_INPUT, "Digital Input", 0, 255, 1, "", 1, 1);
    t.enumeration(C::EventSource, Param::FG_CUSTOM_SIGNAL_EVENT_0_SOURCE, "Custom Signal Event 0 Source",
                  analyzerSignalRows);
    t.enumeration(C::EventSource, Param::FG_CUSTOM_SIGNAL_EVENT_0_POLARITY, "Custom Signal Event 0 Polarity",
                  lowHighRows);
    t.enumeration(C::EventSource, Param::FG_CUSTOM_SIGNAL_EVENT_1_SOURCE, "Custom Signal Event 1 Source",
                  analyzerSignalRows);
    t.enumeration(C::EventSource, Param::FG_CUSTOM_SIGNAL_EVENT_1_POLARITY, "Custom Signal Event 1 Polarity",
                  lowHighRows);
    t.uint32(C::Downscale, Param::FG_LINE_DOWNSCALE, "Downscale", 1, 255, 1, "pulses", 3, 1);
    t.uint32(C::Downscale, Param::FG_LINE_DOWNSCALEINIT, "Phase", 1, 255, 1, "pulses", 3, 1);
    t.enumeration(C::LineTriggerInput, Param::FG_LINETRIGGERINSRC, "Source A", triggerInputSourceRows);
    t.enumeration(C::LineTriggerInput, Param::FG_LINETRIGGERINPOLARITY, "Input Polarity", inputPolarityRows);
    t.real(C::LineTriggerInput, Param::FG_LINETRIGGERDEBOUNCING, "Debouncing Time", 0.008, 30.0, 0.008, kMicroseconds,
           7, 1);
    t.enumeration(C::ShaftEncoder, Param::FG_SHAFTENCODERON, "Enable", onOffRows);
    t.enumeration(C::ShaftEncoder, Param::FG_SHAFTENCODERMODE, "Shaft Encoder Mode", shaftEncoderModeRows);
    t.enumeration(C::ShaftEncoder, Param::FG_SHAFTENCODERINSRC, "Source B", triggerInputSourceRows);
    t.enumeration(C::ShaftEncoder, Param::FG_SHAFTENCODERLEADING, "Leading Signal", shaftEncoderLeadingRows);
    t.enumeration(C::ShaftEncoder, Param::FG_SHAFTENCODER_COMPENSATION_ENABLE, "Compensation Enable", onOffRows);
    t.uint32(C::ShaftEncoder, Param::FG_SHAFTENCODER_COMPENSATION_COUNT, "Compensation Count", 0, 1048575, 1, "pulses",
             7, 1);
    t.real(C::ExSyncOutput, Param::FG_LINEPERIODE, "Period", 0.512, 2097.144, 0.008, kMicroseconds, 7, 1);
    t.real(C::ExSyncOutput, Param::FG_LINEEXPOSURE, "Exposure Time", 0.512, 1048.0, 0.008, kMicroseconds, 7, 2);
    t.enumeration(C::ExSyncOutput, Param::FG_EXSYNCPOLARITY, "Polarity", lowHighRows);
    t.real(C::ExSyncOutput, Param::FG_LINETRIGGERDELAY, "Delay->Exsync", 0.0, 1048.568, 0.008, kMicroseconds, 7, 2);
    t.enumeration(C::LineTrigger, Param::FG_LINETRIGGERMODE, "Line Trigger Mode", lineTriggerModeRows, 3);
    t.enumeration(C::LineTrigger, Param::FG_EXSYNCON, "Exsync Enable", onOffRows);
    t.enumeration(C::Flash, Param::FG_FLASH_POLARITY, "Flash Polarity", lowHighRows);
    t.enumeration(C::ImageSoftwareTrigger, Param::FG_SENDSOFTWARETRIGGER, "Software Trigger Pulse", applyRows);
    t.enumeration(C::ImageSoftwareTrigger, Param::FG_SETSOFTWARETRIGGER, "Software Trigger State", lowHighRows);
    t.enumeration(C::ImageTriggerInput, Param::FG_IMGTRIGGERINSRC, "Source", imageTriggerSourceRows);
    t.enumeration(C::ImageTriggerInput, Param::FG_IMGTRIGGERINPOLARITY, "Polarity", inputPolarityRows);
    t.uint32(C::ImageTriggerInput, Param::FG_IMGTRIGGERGATEDELAY, "Gate Delay", 0, 65535, 1, "lines", 3, 1);
    t.real(C::ImageTriggerInput, Param::FG_IMGTRIGGERDEBOUNCING, "Debouncing Time", 0.008, 30.0, 0.008, kMicroseconds,
           7, 1);
    t.uint32(C::ImageTriggerInput, Param::FG_STROBEPULSEDELAY, "Flash Delay->Image Trigger", 0, 65535, 1, "lines", 3,
             1);
    t.enumeration(C::ImageTrigger, Param::FG_IMGTRIGGERMODE, "Mode", imageTriggerModeRows, 3);
    t.enumeration(C::ImageTrigger, Param::FG_IMGTRIGGERON, "Image Trigger Enable", onOffRows);
    t.enumeration(C::ImageTrigger, Param::FG_FLASHON, "Flash Enable", onOffRows);
    t.uint32(C::ImageTrigger, Param::FG_IMGTRIGGER_ASYNC_HEIGHT, "Async Image Trigger Height", 1, 16777216, 1, "lines",
             3, 1);
    t.enumeration(C::ImageTrigger, Param::FG_IMGTRIGGER_IS_BUSY, "Image Trigger is Busy", busyRows, 1);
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
        t.enumeration(C::SignalAnalyzer, static_cast<Param>(base), names[0], analyzerSignalRows);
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
    addImagePathNodes(t, treeValues);
    return t.tree();
}

inline constexpr auto tree = lineParameterTree();
inline constexpr const auto& parameterNodes = tree.nodes;

inline constexpr kelo::applet::ParameterInfoTables parameterInfoTables{tree.categories(), parameterNodes,
                                                                       userParameters};
// 15 top-level categories and 15 below them.
static_assert(tree.categoryCount == 30, "the parameter-info tree: 30 categories");

static_assert(std::size(parameterNodes) == 148, "the parameter-info tree: 148 nodes");
static_assert(kelo::applet::categoriesAppearInCreationOrder(parameterInfoTables));
static_assert(kelo::applet::nodesMatchParameters(parameterInfoTables));

} // namespace kelo::duolinergb
