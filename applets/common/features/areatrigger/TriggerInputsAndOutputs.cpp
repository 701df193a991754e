// The trigger block's inputs and outputs as each camera sees them: the
// input's debounce, source and polarity, the input and output statistics
// (their selects, readings and clears), the output event, the camera-control
// outputs GPO 0 to 7 and the board's digital outputs, and the input monitors.
// One handler serves every camera.
#include <features/areatrigger/AreaTrigger.h>
#include <features/families/ComposedApplet.h>
#include <features/framework/CameraAccess.h>
#include <features/framework/CellHandlers.h>

#include <features/framework/ParameterRanges.h>

#include <array>
#include <utility>

namespace kelo::features {

namespace {

using kelo::core::ParameterAccess;
using kelo::features::requireRange;
using kelo::features::Rollback;
using kelo::features::runSetter;

// ---- trigger input ----------------------------------------------------------------

void setTriggerInputDebounce(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    // Through setCell on the cached FG_TRIGGERIN_DEBOUNCE, the value is written as a count of
    // 24-unit steps rounded to nearest. For example, 0.5 gives 500 / 24 = 20.83, plus 0.5,
    // truncated to 21.
    setCell(
        camera, access, &cachedField<double, &AreaTriggerCells::FG_TRIGGERIN_DEBOUNCE>,
        [](double& v) { requireRange(v, kMinTriggerInputDebounce, kMaxTriggerInputDebounce); },
        [&](double v, Rollback&) {
            // Steps of 24 ns; the range keeps the count within 2 .. 63.
            const uint32_t steps = static_cast<uint32_t>(v * 1000.0 / 24.0 + 0.5);
            // The getter reads this register back rather than the cache, so it returns the rounded
            // step count and not the value that was set.
            applet.writeBoardQv(BoardQv::ProcessT_Trigger_TriggerInput_Debounce8_Prescale_Period, &steps, camera.dma,
                                FG_TYPE_UINT32);
        });
}

void getTriggerInputDebounce(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    requireOut(access);
    const uint32_t steps = readShared(applet, camera, BoardQv::ProcessT_Trigger_TriggerInput_Debounce8_Prescale_Period);
    // steps × 24 / 1000, the inverse of the setter's scale: 21 steps read back as 0.504, not the
    // 0.5 that was set.
    access.write(steps * 8.0 * 3.0 / 1000.0);
}

// A period counter of 8 ns ticks as a frequency; a period of 0 reads as
// positive infinity.
template <CameraQv Role>
void getFrequencyOfPeriod(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    // ticks × 8e-9 is the period in seconds, and its reciprocal is the frequency in hertz: 125000
    // ticks give 1 ms and read as 1000.
    requireOut(access);
    const uint32_t ticks = readCameraValue(applet, camera, Role);
    access.write(1.0 / (ticks * 8.0 * 1e-9));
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

// Board-wide select and invert registers for the digital outputs, one pair per output index.
// kCameraControlOutputs above holds the per-camera pair for each GPO. In both tables, column 0
// takes the select value and column 1 the inversion flag.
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

// The field accessor handed to setCell. It is a template per output, so each GPO has its own
// function address pointing into this camera's cached FG_TRIGGERCAMERA_GPO entry.
template <size_t Output> int32_t& cameraGpoCell(CameraState& state) {
    return state.cache.areaTrigger().FG_TRIGGERCAMERA_GPO[Output];
}

// Checks v against the design's triggerOutputSources names, then writes the select value and the
// inversion flag of GPO Output for this camera. The raw v is both cached and mapped, whereas the
// board outputs below first pass it through toCameraPulseGenSource.
template <size_t Output> void setTriggerCameraGpo(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    setCell(
        camera, access, &cameraGpoCell<Output>,
        [&applet](int32_t v) { requireValueName(applet.profile.areaTrigger.triggerOutputSources, v); },
        [&](int32_t v, Rollback&) {
            writeCameraValue(applet, camera, kCameraControlOutputs[Output][0],
                             kelo::features::triggerOutputSelectValue(applet.profile.areaTrigger.triggerOutputs,
                                                                      camera.index, u32(v)));
            writeCameraValue(applet, camera, kCameraControlOutputs[Output][1],
                             kelo::features::isInvertedTriggerOutputSource(u32(v)));
        });
}

// The digital outputs are one board-wide state: both ports write the same
// outputs and the same entry of the source table.
template <size_t Output>
void setTriggerOutSelectGpo(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    // v is checked against the names and converted for this camera's index into source. From then
    // on source, not v, is stored in the board's table, mapped to a select value and tested for
    // inversion.
    runSetter(access, [&](Rollback& rollback) {
        const int32_t v = access.read<int32_t>();
        requireValueName(applet.profile.areaTrigger.triggerOutputSources, v);
        const uint32_t source =
            kelo::features::toCameraPulseGenSource(applet.profile.areaTrigger.triggerOutputs, camera.index, u32(v));
        // The stored entry is the converted source, so getTriggerOutSelectGpo may read back a
        // number other than the one that was set.
        rollback.store(applet.board().triggerOutputSources[Output], static_cast<int32_t>(source));
        const uint32_t select =
            kelo::features::triggerOutputSelectValue(applet.profile.areaTrigger.triggerOutputs, camera.index, source);
        const uint32_t inverted = kelo::features::isInvertedTriggerOutputSource(source);
        // The select value, then the inversion flag, go into the board-wide pair for Output.
        applet.writeBoardQv(kSharedOutputs[Output][0], &select, camera.dma, FG_TYPE_UINT32);
        applet.writeBoardQv(kSharedOutputs[Output][1], &inverted, camera.dma, FG_TYPE_UINT32);
    });
}

// Returns the cached raw source stored by setTriggerCameraGpo, without a register read.
template <size_t Output> void getTriggerCameraGpo(Applet&, const Camera& camera, const ParameterAccess& access) {
    requireOut(access);
    access.write(camera.state.cache.areaTrigger().FG_TRIGGERCAMERA_GPO[Output]);
}

// Both ports read the same source table.
template <size_t Output> void getTriggerOutSelectGpo(Applet& applet, const Camera&, const ParameterAccess& access) {
    requireOut(access);
    access.write(applet.board().triggerOutputSources[Output]);
}

// ---- the table ------------------------------------------------------------------------

uint32_t two(uint32_t) {
    // Mapping for the input pulse-count clear: whatever applyRows value is accepted, the register
    // always receives 2.
    return 2;
}

// Two rows per output, each with a setter and a getter: the camera GPO rows at
// FG_TRIGGERCAMERA_GPO0 + Output and the board output rows at FG_TRIGGEROUT_SELECT_GPO_0 + Output.
// This relies on both id runs being consecutive in output order.
template <size_t... Output> constexpr auto gpoRows(std::index_sequence<Output...>) {
    return std::array<HandlerRow, 2 * sizeof...(Output)>{
        HandlerRow{idOf(Param::FG_TRIGGERCAMERA_GPO0) + static_cast<int32_t>(Output), &setTriggerCameraGpo<Output>,
                   &getTriggerCameraGpo<Output>}...,
        HandlerRow{idOf(Param::FG_TRIGGEROUT_SELECT_GPO_0) + static_cast<int32_t>(Output),
                   &setTriggerOutSelectGpo<Output>, &getTriggerOutSelectGpo<Output>}...};
}

// Expanded for output indices 0 .. kGpoCount − 1, once, at namespace scope.
const auto kGpoRows = gpoRows(std::make_index_sequence<kGpoCount>{});

// Each enumerated setter checks the value against its named row table and writes it to the camera
// register through the mapping (same, or two for the pulse-count clear); the cached row that
// follows it returns the value. The min-frequency row reads the ReadMax period register and the
// max-frequency row reads ReadMin, because the longest period gives the lowest frequency.
const HandlerRow kRows[] = {
    // input
    {idOf(Param::FG_TRIGGERIN_DEBOUNCE), &setTriggerInputDebounce, &getTriggerInputDebounce},
    KELO_SETTER_ROW(FG_TRIGGERIN_SRC, writeEnumerated<&AreaTriggerCells::FG_TRIGGERIN_SRC>(
                                          applet, camera, access, triggerInputSourceRows,
                                          {{CameraQv::ProcessT_Trigger_TriggerCamN_InputSelect_Select_Value, &same}})),
    KELO_CACHED_ROW(AreaTriggerCells, FG_TRIGGERIN_SRC),
    KELO_SETTER_ROW(FG_TRIGGERIN_POLARITY,
                    writeEnumerated<&AreaTriggerCells::FG_TRIGGERIN_POLARITY>(
                        applet, camera, access, polarityRows,
                        {{CameraQv::ProcessT_Trigger_TriggerCamN_InputSelect_Polarity_Invert, &same}})),
    KELO_CACHED_ROW(AreaTriggerCells, FG_TRIGGERIN_POLARITY),
    KELO_GETTER_ROW(FG_DIGIO_INPUT,
                    (&getShared<BoardQv::ProcessT_Trigger_TriggerInput_InputStatus_Status, FG_TYPE_UINT32>)),
    KELO_GETTER_ROW(FG_TRIGGERCAMERA_INPUT_MONITOR,
                    &getCameraValue<CameraQv::ProcessN_Camera_StatusTriggerICam_Status>),
    KELO_GETTER_ROW(FG_TRIGGERCAMERA_GPI_MONITOR, &getCameraValue<CameraQv::ProcessN_Camera_StatusGPICam_Status>),
    // input statistics
    KELO_SETTER_ROW(FG_TRIGGERIN_STATS_SOURCE,
                    writeEnumerated<&AreaTriggerCells::FG_TRIGGERIN_STATS_SOURCE>(
                        applet, camera, access, triggerInputSourceRows,
                        {{CameraQv::ProcessT_Trigger_TriggerCamN_StatisticsSelect_Select_Value, &same}})),
    KELO_CACHED_ROW(AreaTriggerCells, FG_TRIGGERIN_STATS_SOURCE),
    KELO_SETTER_ROW(FG_TRIGGERIN_STATS_POLARITY,
                    writeEnumerated<&AreaTriggerCells::FG_TRIGGERIN_STATS_POLARITY>(
                        applet, camera, access, polarityRows,
                        {{CameraQv::ProcessT_Trigger_TriggerCamN_StatisticsSelect_Polarity_Invert, &same}})),
    KELO_CACHED_ROW(AreaTriggerCells, FG_TRIGGERIN_STATS_POLARITY),
    KELO_SETTER_ROW(FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR,
                    writeEnumerated<&AreaTriggerCells::FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR>(
                        applet, camera, access, applyRows,
                        {{CameraQv::ProcessT_Trigger_TriggerCamN_InputStatistics_ClearPulses_Mode, &two}})),
    KELO_CACHED_ROW(AreaTriggerCells, FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR),
    KELO_GETTER_ROW(FG_TRIGGERIN_STATS_PULSECOUNT,
                    &getCameraValue<CameraQv::ProcessT_Trigger_TriggerCamN_InputStatistics_ReadPulses_Status>),
    KELO_GETTER_ROW(FG_TRIGGERIN_STATS_FREQUENCY,
                    &getFrequencyOfPeriod<CameraQv::ProcessT_Trigger_TriggerCamN_InputStatistics_ReadPeriod_Status>),
    KELO_GETTER_ROW(FG_TRIGGERIN_STATS_MINFREQUENCY,
                    &getFrequencyOfPeriod<CameraQv::ProcessT_Trigger_TriggerCamN_InputStatistics_ReadMax_Status>),
    KELO_GETTER_ROW(FG_TRIGGERIN_STATS_MAXFREQUENCY,
                    &getFrequencyOfPeriod<CameraQv::ProcessT_Trigger_TriggerCamN_InputStatistics_ReadMin_Status>),
    // output statistics and event
    KELO_SETTER_ROW(FG_TRIGGEROUT_STATS_SOURCE,
                    writeEnumerated<&AreaTriggerCells::FG_TRIGGEROUT_STATS_SOURCE>(
                        applet, camera, access, pulseGeneratorRows,
                        {{CameraQv::ProcessT_Trigger_TriggerCamN_OutputStatistics_Select_Select, &same}})),
    KELO_CACHED_ROW(AreaTriggerCells, FG_TRIGGEROUT_STATS_SOURCE),
    KELO_GETTER_ROW(FG_TRIGGEROUT_STATS_PULSECOUNT,
                    &getCameraValue<CameraQv::ProcessT_Trigger_TriggerCamN_OutputStatistics_ReadPulses_Status>),
    KELO_SETTER_ROW(FG_TRIGGER_OUTPUT_EVENT_SELECT,
                    writeEnumerated<&AreaTriggerCells::FG_TRIGGER_OUTPUT_EVENT_SELECT>(
                        applet, camera, access, pulseGeneratorRows,
                        {{CameraQv::ProcessT_Trigger_TriggerCamN_OutputEvent_Select_Select, &same}})),
    KELO_CACHED_ROW(AreaTriggerCells, FG_TRIGGER_OUTPUT_EVENT_SELECT),
};

} // namespace

// Built once, on the first call: kRows followed by the GPO rows. The span points into the
// function-local static and stays valid for the rest of the program.
std::span<const HandlerRow> triggerInputOutputHandlers() {
    static const std::vector<HandlerRow> rows = [] {
        std::vector<HandlerRow> all(std::begin(kRows), std::end(kRows));
        all.insert(all.end(), kGpoRows.begin(), kGpoRows.end());
        return all;
    }();
    return rows;
}

} // namespace kelo::features
