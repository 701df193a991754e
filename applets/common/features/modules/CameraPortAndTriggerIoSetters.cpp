// Setters of the camera port (SDK timeout, CoaXPress trigger packets) and of
// the per-camera share of the trigger block's inputs and outputs (debounce,
// sources, statistics, sequencer, queue thresholds, camera and digital
// outputs). One handler serves every camera.
#include <features/framework/CellHandlers.h>
#include <features/modules/DependentBounds.h>
#include <features/modules/ImagePath.h>

#include <features/framework/ParameterRanges.h>

#include <array>
#include <cfloat>
#include <cmath>

namespace kelo::features {

namespace {

using kelo::applet::refuse;
using kelo::applet::requireRange;
using kelo::applet::Rollback;
using kelo::applet::runSetter;
using kelo::core::ParameterAccess;

// SDK parameter id written by setTimeout, separate from the design's register ids.
constexpr int32_t kSdkTimeoutId = 600;

// ---- setters of the camera process -------------------------------------------

void setTimeout(AreaApplet& applet, int32_t index, const ParameterAccess& access) {
    // The check runs on the unsigned form, so negative values become large numbers and fail the 2
    // .. 2147483646 range.
    setCell(
        applet, index, access, &cachedField<int32_t, &ProcessCache::FG_TIMEOUT>,
        [](int32_t v) { requireRange(uint64_t{u32(v)}, 2, 2147483646); },
        [&](const Camera& camera, int32_t v, Rollback&) {
            const uint32_t seconds = u32(v);
            // Written through the SDK call rather than a design register; any nonzero result is
            // thrown as the error code.
            const int32_t result = applet.sdkSetParameterWithType(kSdkTimeoutId, &seconds, camera.dma, FG_TYPE_UINT32);
            if (result != 0) {
                throw result;
            }
        });
}

void setTriggerInputDebounce(AreaApplet& applet, int32_t index, const ParameterAccess& access) {
    setCell(
        applet, index, access, &cachedField<double, &ProcessCache::FG_TRIGGERIN_DEBOUNCE>,
        [](double v) { requireRange(v, 0.048, 1.512); },
        [&](const Camera& camera, double v, Rollback&) {
            // Steps of 24 ns; the range keeps the count within 2 .. 63.
            const uint32_t steps = static_cast<uint32_t>(v * 1000.0 / 24.0 + 0.5);
            // A board register written through this camera's dma, so the last camera to set it
            // decides the value.
            applet.qv().write(BoardQv::ProcessT_Trigger_TriggerInput_Debounce8_Prescale_Period, &steps, camera.dma,
                              FG_TYPE_UINT32);
        });
}

void setTriggerMultiplyPulses(AreaApplet& applet, int32_t index, const ParameterAccess& access) {
    // Read before setCell stores the new value, so previous holds the old multiplier.
    Camera camera = applet.camera(index);
    const int32_t previous = camera.state.cache.FG_TRIGGER_MULTIPLY_PULSES;
    setCell(
        applet, index, access, &cachedField<int32_t, &ProcessCache::FG_TRIGGER_MULTIPLY_PULSES>,
        [](int32_t v) { requireRange(uint64_t{u32(v)}, 1, 65535); },
        [&](const Camera& cam, int32_t v, Rollback&) {
            // The sequencer never sees a selected pulse above its downscale.
            if (u32(previous) < u32(v)) {
                writeCameraValue(applet, cam, CameraQv::ProcessT_Trigger_TriggerCamN_Generators_Sequence_Downscale,
                                 u32(v));
                writeCameraValue(applet, cam, CameraQv::ProcessT_Trigger_TriggerCamN_Generators_Sequence_SelectedPulse,
                                 u32(v));
            } else {
                writeCameraValue(applet, cam, CameraQv::ProcessT_Trigger_TriggerCamN_Generators_Sequence_SelectedPulse,
                                 u32(v));
                writeCameraValue(applet, cam, CameraQv::ProcessT_Trigger_TriggerCamN_Generators_Sequence_Downscale,
                                 u32(v));
            }
            // Pulses the downscale clear after both values are in place.
            writeCameraValue(applet, cam, CameraQv::ProcessT_Trigger_TriggerCamN_Generators_ClearDownscale_Mode, 2);
        });
}

// ---- trigger outputs -----------------------------------------------------------

constexpr std::array<std::array<CameraQv, 2>, kGpoCount> kCameraControlOutputs{{
    {CameraQv::ProcessT_Trigger_TriggerOutput_CameraControlN_Select0_Select_Select_Value,
     CameraQv::ProcessT_Trigger_TriggerOutput_CameraControlN_Select0_Polarity_Invert},
    {CameraQv::ProcessT_Trigger_TriggerOutput_CameraControlN_Select1_Select_Select_Value,
     CameraQv::ProcessT_Trigger_TriggerOutput_CameraControlN_Select1_Polarity_Invert},
    {CameraQv::ProcessT_Trigger_TriggerOutput_CameraControlN_Select2_Select_Select_Value,
     CameraQv::ProcessT_Trigger_TriggerOutput_CameraControlN_Select2_Polarity_Invert},
    {CameraQv::ProcessT_Trigger_TriggerOutput_CameraControlN_Select3_Select_Select_Value,
     CameraQv::ProcessT_Trigger_TriggerOutput_CameraControlN_Select3_Polarity_Invert},
    {CameraQv::ProcessT_Trigger_TriggerOutput_CameraControlN_Select4_Select_Select_Value,
     CameraQv::ProcessT_Trigger_TriggerOutput_CameraControlN_Select4_Polarity_Invert},
    {CameraQv::ProcessT_Trigger_TriggerOutput_CameraControlN_Select5_Select_Select_Value,
     CameraQv::ProcessT_Trigger_TriggerOutput_CameraControlN_Select5_Polarity_Invert},
    {CameraQv::ProcessT_Trigger_TriggerOutput_CameraControlN_Select6_Select_Select_Value,
     CameraQv::ProcessT_Trigger_TriggerOutput_CameraControlN_Select6_Polarity_Invert},
    {CameraQv::ProcessT_Trigger_TriggerOutput_CameraControlN_Select7_Select_Select_Value,
     CameraQv::ProcessT_Trigger_TriggerOutput_CameraControlN_Select7_Polarity_Invert},
}};

// For each output: the select value register at index 0 and the polarity register at index 1, on
// the board and not per camera.
constexpr std::array<std::array<BoardQv, 2>, kGpoCount> kSharedOutputs{{
    {BoardQv::ProcessT_Trigger_TriggerOutput_SelectOutput_Select0_Select_Select_Value,
     BoardQv::ProcessT_Trigger_TriggerOutput_SelectOutput_Select0_Polarity_Invert},
    {BoardQv::ProcessT_Trigger_TriggerOutput_SelectOutput_Select1_Select_Select_Value,
     BoardQv::ProcessT_Trigger_TriggerOutput_SelectOutput_Select1_Polarity_Invert},
    {BoardQv::ProcessT_Trigger_TriggerOutput_SelectOutput_Select2_Select_Select_Value,
     BoardQv::ProcessT_Trigger_TriggerOutput_SelectOutput_Select2_Polarity_Invert},
    {BoardQv::ProcessT_Trigger_TriggerOutput_SelectOutput_Select3_Select_Select_Value,
     BoardQv::ProcessT_Trigger_TriggerOutput_SelectOutput_Select3_Polarity_Invert},
    {BoardQv::ProcessT_Trigger_TriggerOutput_SelectOutput_Select4_Select_Select_Value,
     BoardQv::ProcessT_Trigger_TriggerOutput_SelectOutput_Select4_Polarity_Invert},
    {BoardQv::ProcessT_Trigger_TriggerOutput_SelectOutput_Select5_Select_Select_Value,
     BoardQv::ProcessT_Trigger_TriggerOutput_SelectOutput_Select5_Polarity_Invert},
    {BoardQv::ProcessT_Trigger_TriggerOutput_SelectOutput_Select6_Select_Select_Value,
     BoardQv::ProcessT_Trigger_TriggerOutput_SelectOutput_Select6_Polarity_Invert},
    {BoardQv::ProcessT_Trigger_TriggerOutput_SelectOutput_Select7_Select_Select_Value,
     BoardQv::ProcessT_Trigger_TriggerOutput_SelectOutput_Select7_Polarity_Invert},
}};

// Hands setCell the cache cell of one output through a plain function pointer, one instance per
// output index.
template <size_t Output> int32_t& cameraGpoCell(CameraState& state) {
    return state.cache.FG_TRIGGERCAMERA_GPO[Output];
}

template <size_t Output> void setTriggerCameraGpo(AreaApplet& applet, int32_t index, const ParameterAccess& access) {
    setCell(
        applet, index, access, &cameraGpoCell<Output>,
        [&applet](int32_t v) { requireValueName(applet.profile.triggerOutputSources, v); },
        [&](const Camera& camera, int32_t v, Rollback&) {
            // Writes to this camera's own control output, with the select value computed for this
            // camera's index.
            writeCameraValue(
                applet, camera, kCameraControlOutputs[Output][0],
                kelo::applet::triggerOutputSelectValue(applet.profile.triggerOutputs, camera.index, u32(v)));
            writeCameraValue(applet, camera, kCameraControlOutputs[Output][1],
                             kelo::applet::isInvertedTriggerOutputSource(u32(v)));
        });
}

// The digital outputs are one board-wide state: both ports write the same
// outputs and the same entry of the source table.
template <size_t Output> void setTriggerOutSelectGpo(AreaApplet& applet, int32_t index, const ParameterAccess& access) {
    Camera camera = applet.camera(index);
    runSetter(access, [&](Rollback& rollback) {
        // runSetter reads the value itself, so nothing is cached per camera; the applet-wide table
        // keeps the converted source, not v.
        const int32_t v = access.read<int32_t>();
        requireValueName(applet.profile.triggerOutputSources, v);
        const uint32_t source =
            kelo::applet::toCameraPulseGenSource(applet.profile.triggerOutputs, camera.index, u32(v));
        rollback.store(applet.triggerOutputSources[Output], static_cast<int32_t>(source));
        const uint32_t select =
            kelo::applet::triggerOutputSelectValue(applet.profile.triggerOutputs, camera.index, source);
        const uint32_t inverted = kelo::applet::isInvertedTriggerOutputSource(source);
        applet.qv().write(kSharedOutputs[Output][0], &select, camera.dma, FG_TYPE_UINT32);
        applet.qv().write(kSharedOutputs[Output][1], &inverted, camera.dma, FG_TYPE_UINT32);
    });
}

// ---- the table ------------------------------------------------------------------------

using kelo::core::ParameterAccess;

// Maps any value to 2, so each apply of the pulse count clear writes a pulse.
uint32_t two(uint32_t) {
    return 2;
}

// Expands to all camera GPO rows first, then all out-select rows. Row ids are each base id plus
// the output index, so both id ranges must be consecutive.
template <size_t... Output> constexpr auto gpoRows(std::index_sequence<Output...>) {
    return std::array<HandlerRow, 2 * sizeof...(Output)>{
        HandlerRow{idOf(Param::FG_TRIGGERCAMERA_GPO0) + static_cast<int32_t>(Output), &setTriggerCameraGpo<Output>,
                   nullptr}...,
        HandlerRow{idOf(Param::FG_TRIGGEROUT_SELECT_GPO_0) + static_cast<int32_t>(Output),
                   &setTriggerOutSelectGpo<Output>, nullptr}...};
}

// One row pair for each output index 0 .. kGpoCount-1.
const auto kGpoRows = gpoRows(std::make_index_sequence<kGpoCount>{});

// Each row ties a parameter id to its handler. The writeEnumerated and writeRanged rows pass the
// value through same, except the clear, which writes 2 through two.
const HandlerRow kSetters[] = {
    {idOf(Param::FG_TIMEOUT), &setTimeout, nullptr},
    KELO_SETTER_ROW(FG_CXP_TRIGGER_PACKET_MODE, writeEnumerated<&ProcessCache::FG_CXP_TRIGGER_PACKET_MODE>(
                                                    applet, index, access, triggerPacketModeRows,
                                                    {{CameraQv::ProcessN_Camera_Camera_TxTriggerPacketMode, &same}})),
    {idOf(Param::FG_TRIGGERIN_DEBOUNCE), &setTriggerInputDebounce, nullptr},
    KELO_SETTER_ROW(FG_TRIGGERIN_SRC, writeEnumerated<&ProcessCache::FG_TRIGGERIN_SRC>(
                                          applet, index, access, triggerInputSourceRows,
                                          {{CameraQv::ProcessT_Trigger_TriggerCamN_InputSelect_Select_Value, &same}})),
    KELO_SETTER_ROW(FG_TRIGGERIN_POLARITY,
                    writeEnumerated<&ProcessCache::FG_TRIGGERIN_POLARITY>(
                        applet, index, access, polarityRows,
                        {{CameraQv::ProcessT_Trigger_TriggerCamN_InputSelect_Polarity_Invert, &same}})),
    KELO_SETTER_ROW(FG_TRIGGERIN_STATS_SOURCE,
                    writeEnumerated<&ProcessCache::FG_TRIGGERIN_STATS_SOURCE>(
                        applet, index, access, triggerInputSourceRows,
                        {{CameraQv::ProcessT_Trigger_TriggerCamN_StatisticsSelect_Select_Value, &same}})),
    KELO_SETTER_ROW(FG_TRIGGERIN_STATS_POLARITY,
                    writeEnumerated<&ProcessCache::FG_TRIGGERIN_STATS_POLARITY>(
                        applet, index, access, polarityRows,
                        {{CameraQv::ProcessT_Trigger_TriggerCamN_StatisticsSelect_Polarity_Invert, &same}})),
    KELO_SETTER_ROW(FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR,
                    writeEnumerated<&ProcessCache::FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR>(
                        applet, index, access, applyRows,
                        {{CameraQv::ProcessT_Trigger_TriggerCamN_InputStatistics_ClearPulses_Mode, &two}})),
    {idOf(Param::FG_TRIGGER_MULTIPLY_PULSES), &setTriggerMultiplyPulses, nullptr},
    KELO_SETTER_ROW(FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_ON_THRESHOLD,
                    writeRanged<&ProcessCache::FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_ON_THRESHOLD>(
                        applet, index, access, 2, 2047,
                        {{CameraQv::ProcessT_Trigger_TriggerCamN_Hysteresis_OnLevel_Number, &same}})),
    KELO_SETTER_ROW(FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_OFF_THRESHOLD,
                    writeRanged<&ProcessCache::FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_OFF_THRESHOLD>(
                        applet, index, access, 2, 2047,
                        {{CameraQv::ProcessT_Trigger_TriggerCamN_Hysteresis_OffLevel_Number, &same}})),
    KELO_SETTER_ROW(FG_TRIGGEROUT_STATS_SOURCE,
                    writeEnumerated<&ProcessCache::FG_TRIGGEROUT_STATS_SOURCE>(
                        applet, index, access, pulseGeneratorRows,
                        {{CameraQv::ProcessT_Trigger_TriggerCamN_OutputStatistics_Select_Select, &same}})),
    KELO_SETTER_ROW(FG_TRIGGER_OUTPUT_EVENT_SELECT,
                    writeEnumerated<&ProcessCache::FG_TRIGGER_OUTPUT_EVENT_SELECT>(
                        applet, index, access, pulseGeneratorRows,
                        {{CameraQv::ProcessT_Trigger_TriggerCamN_OutputEvent_Select_Select, &same}})),
};

} // namespace

std::span<const HandlerRow> cameraPortAndTriggerIoHandlers() {
    // Built once on the first call, then reused; kSetters rows come before the GPO rows.
    static const std::vector<HandlerRow> setters = [] {
        std::vector<HandlerRow> rows(std::begin(kSetters), std::end(kSetters));
        rows.insert(rows.end(), kGpoRows.begin(), kGpoRows.end());
        return rows;
    }();
    // The span refers to the static vector, so it stays valid for the rest of the program.
    return setters;
}

} // namespace kelo::features
