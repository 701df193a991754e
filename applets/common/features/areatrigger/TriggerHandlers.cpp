// The area trigger's setters and getters: frequency and pulse-form
// generators, image selector, camera-control output, input downscaler,
// sequencer, queue and its thresholds, clears, the software trigger, the
// trigger mode and state, and the readings built on them (queue fill level,
// exceeded period limits, missing frame responses, software trigger busy).
#include <features/areatrigger/AreaTrigger.h>
#include <features/families/ComposedApplet.h>
#include <features/framework/CameraAccess.h>
#include <features/framework/CellHandlers.h>

#include <features/framework/ParameterRanges.h>

#include <array>

namespace kelo::features {

namespace {

using kelo::core::ParameterAccess;
using kelo::features::requireRange;
using kelo::features::Rollback;

// Register ids for each pulse-form generator, indexed by the generator number 0 to 3 that the
// templates below take as K. One template therefore serves all four generators, for both the
// setter and the range update.
constexpr Param kGeneratorDownscale[] = {
    Param::FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE, Param::FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE,
    Param::FG_TRIGGER_PULSEFORMGEN2_DOWNSCALE, Param::FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE};
constexpr Param kGeneratorPhase[] = {
    Param::FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE_PHASE, Param::FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE_PHASE,
    Param::FG_TRIGGER_PULSEFORMGEN2_DOWNSCALE_PHASE, Param::FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE_PHASE};
constexpr Param kGeneratorDelay[] = {Param::FG_TRIGGER_PULSEFORMGEN0_DELAY, Param::FG_TRIGGER_PULSEFORMGEN1_DELAY,
                                     Param::FG_TRIGGER_PULSEFORMGEN2_DELAY, Param::FG_TRIGGER_PULSEFORMGEN3_DELAY};
constexpr Param kGeneratorWidth[] = {Param::FG_TRIGGER_PULSEFORMGEN0_WIDTH, Param::FG_TRIGGER_PULSEFORMGEN1_WIDTH,
                                     Param::FG_TRIGGER_PULSEFORMGEN2_WIDTH, Param::FG_TRIGGER_PULSEFORMGEN3_WIDTH};

// Each generator setter reads the value in the type its module function takes (double for delay
// and width, uint32_t for downscale and phase) and passes K on as the generator number.
template <int32_t K> void setDelay(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    setPulseFormDelay(applet, camera, K, access.read<double>(), access);
}

template <int32_t K> void setWidth(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    setPulseFormWidth(applet, camera, K, access.read<double>(), access);
}

// When the module function reports that it took the downscale, the range of the same generator's
// phase is refreshed. setPhase does the reverse, so each of the pair has its range recomputed
// after the other changes. A value the function does not take leaves both ranges as they were.
template <int32_t K> void setDownscale(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    if (setPulseFormDownscale(applet, camera, K, access.read<uint32_t>(), access)) {
        updateRanges(applet, camera, {kGeneratorPhase[K]});
    }
}

template <int32_t K> void setPhase(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    if (setPulseFormDownscalePhase(applet, camera, K, access.read<uint32_t>(), access)) {
        updateRanges(applet, camera, {kGeneratorDownscale[K]});
    }
}

// Expands to sixteen setter-only rows, grouped by kind: the four downscales, then the four phases,
// the four delays and the four widths. The getters for the same ids come from
// pulseFormGeneratorGetters.
template <int32_t... K> constexpr auto generatorRows(std::integer_sequence<int32_t, K...>) {
    return std::array<HandlerRow, 4 * sizeof...(K)>{
        HandlerRow{idOf(kGeneratorDownscale[K]), &setDownscale<K>, nullptr}...,
        HandlerRow{idOf(kGeneratorPhase[K]), &setPhase<K>, nullptr}...,
        HandlerRow{idOf(kGeneratorDelay[K]), &setDelay<K>, nullptr}...,
        HandlerRow{idOf(kGeneratorWidth[K]), &setWidth<K>, nullptr}...};
}

// A setter whose module function needs nothing after it.
#define KELO_TRIGGER_SETTER(param, function, type)                                                                     \
    HandlerRow {                                                                                                       \
        idOf(Param::param),                                                                                            \
            [](Applet& applet, const Camera& camera, const ParameterAccess& access) {                                  \
                function(applet, camera, access.read<type>(), access);                                                 \
            },                                                                                                         \
            nullptr                                                                                                    \
    }

// A setter followed, when it took the value, by the range updates named.
#define KELO_TRIGGER_SETTER_THEN(param, function, type, ...)                                                           \
    HandlerRow {                                                                                                       \
        idOf(Param::param),                                                                                            \
            [](Applet& applet, const Camera& camera, const ParameterAccess& access) {                                  \
                if (function(applet, camera, access.read<type>(), access)) {                                           \
                    updateRanges(applet, camera, {__VA_ARGS__});                                                       \
                }                                                                                                      \
            },                                                                                                         \
            nullptr                                                                                                    \
    }

// Setter-only rows; the getters for these ids are the cached and reading rows in kRows. The _THEN
// rows refresh another parameter's range only when the module function returns true: the input
// downscale and its phase refresh each other, and a new queue mode refreshes the range of
// FG_SENDSOFTWARETRIGGER.
const HandlerRow kSetters[] = {
    KELO_TRIGGER_SETTER(FG_SENDSOFTWARETRIGGER, sendSoftwareTrigger, uint32_t),
    KELO_TRIGGER_SETTER(FG_TRIGGER_FRAMESPERSECOND, setTriggerFramesPerSecond, double),
    KELO_TRIGGER_SETTER(FG_TRIGGERCAMERA_OUT_SELECT, setTriggerOutSelect, int32_t),
    KELO_TRIGGER_SETTER_THEN(FG_TRIGGERIN_DOWNSCALE, setTriggerInputDownscale, uint32_t,
                             Param::FG_TRIGGERIN_DOWNSCALE_PHASE),
    KELO_TRIGGER_SETTER_THEN(FG_TRIGGERIN_DOWNSCALE_PHASE, setTriggerInputDownscalePhase, uint32_t,
                             Param::FG_TRIGGERIN_DOWNSCALE),
    KELO_TRIGGER_SETTER_THEN(FG_TRIGGERQUEUE_MODE, setTriggerQueueMode, int32_t, Param::FG_SENDSOFTWARETRIGGER),
    KELO_TRIGGER_SETTER(FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CLEAR, clearExceededPeriodLimits, int32_t),
    KELO_TRIGGER_SETTER(FG_TRIGGERIN_STATS_MINMAXFREQUENCY_CLEAR, clearMinMaxFrequency, int32_t),
    KELO_TRIGGER_SETTER(FG_TRIGGEROUT_STATS_PULSECOUNT_CLEAR, clearOutputPulseCount, int32_t),
    KELO_TRIGGER_SETTER(FG_MISSING_CAMERA_FRAME_RESPONSE_CLEAR, clearMissingFrameResponse, int32_t),
    KELO_TRIGGER_SETTER(FG_AREATRIGGERMODE, setAreaTriggerMode, int32_t),
    KELO_TRIGGER_SETTER(FG_TRIGGERSTATE, setTriggerState, int32_t),
};

#undef KELO_TRIGGER_SETTER
#undef KELO_TRIGGER_SETTER_THEN

// Sets the number of pulses per trigger on the sequencer. The validator casts to unsigned first,
// so a negative value becomes a large number and fails the 1 .. kMaxTriggerMultiplyPulses check.
void setTriggerMultiplyPulses(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    // Read before setCell, so the comparison below sees the value from before this call.
    const int32_t previous = camera.state.cache.areaTrigger().FG_TRIGGER_MULTIPLY_PULSES;
    setCell(
        camera, access, &cachedField<int32_t, &AreaTriggerCells::FG_TRIGGER_MULTIPLY_PULSES>,
        [](int32_t v) { requireRange(uint64_t{u32(v)}, 1, kMaxTriggerMultiplyPulses); },
        [&](int32_t v, Rollback&) {
            // The sequencer never sees a selected pulse above its downscale.
            if (u32(previous) < u32(v)) {
                // Growing, for example from 3 to 5: the downscale becomes 5 while the selected
                // pulse is still 3, then the selected pulse becomes 5.
                writeCameraValue(applet, camera, CameraQv::ProcessT_Trigger_TriggerCamN_Generators_Sequence_Downscale,
                                 u32(v));
                writeCameraValue(applet, camera,
                                 CameraQv::ProcessT_Trigger_TriggerCamN_Generators_Sequence_SelectedPulse, u32(v));
            } else {
                // Shrinking or unchanged, for example from 5 to 2: the selected pulse drops to 2
                // first, then the downscale follows to 2. An equal value also takes this branch.
                writeCameraValue(applet, camera,
                                 CameraQv::ProcessT_Trigger_TriggerCamN_Generators_Sequence_SelectedPulse, u32(v));
                writeCameraValue(applet, camera, CameraQv::ProcessT_Trigger_TriggerCamN_Generators_Sequence_Downscale,
                                 u32(v));
            }
            // Written after both sequence values on every accepted change, whichever of the two
            // orders was used.
            writeCameraValue(applet, camera, CameraQv::ProcessT_Trigger_TriggerCamN_Generators_ClearDownscale_Mode, 2);
        });
}

// ---- getters -------------------------------------------------------------------------

constexpr int32_t kGeneratorMode = 1;
// A mode number compared with the cached FG_AREATRIGGERMODE. This mode and kGeneratorMode make
// generatorDrivesTrigger true; kSoftwareMode gates the software-trigger readings.
constexpr int32_t kSynchronizedMode = 3;
constexpr int32_t kSoftwareMode = 4;
// Compared with the cached FG_TRIGGERSTATE. In this state triggerQueueFillLevel returns 0 without
// reading the board.
constexpr int32_t kAsyncStopState = 1;

// Answers from the per-camera cache only. Field is a pointer to a member of
// AreaTriggerCells::PulseFormGenerator, applied to entry Generator of FG_TRIGGER_PULSEFORMGEN.
template <size_t Generator, auto Field>
void getPulseFormGeneratorCached(Applet&, const Camera& camera, const ParameterAccess& access) {
    requireOut(access);
    access.write(camera.state.cache.areaTrigger().FG_TRIGGER_PULSEFORMGEN[Generator].*Field);
}

// Delay and width are read back from the camera's registers, not from the cache, so the result is
// the tick count that was actually written, with any rounding it went through.
template <size_t Generator, bool Width>
void getPulseFormGeneratorTime(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    // One row per generator: column 0 holds the delay register and column 1 the width register,
    // and Width picks the column.
    static constexpr CameraQv kRoles[][2] = {
        {CameraQv::ProcessT_Trigger_TriggerCamN_PulseFormGenerators_PulseFormGenerator0_Delay_Delay_Width,
         CameraQv::ProcessT_Trigger_TriggerCamN_PulseFormGenerators_PulseFormGenerator0_Width_Width},
        {CameraQv::ProcessT_Trigger_TriggerCamN_PulseFormGenerators_PulseFormGenerator1_Delay_Delay_Width,
         CameraQv::ProcessT_Trigger_TriggerCamN_PulseFormGenerators_PulseFormGenerator1_Width_Width},
        {CameraQv::ProcessT_Trigger_TriggerCamN_PulseFormGenerators_PulseFormGenerator2_Delay_Delay_Width,
         CameraQv::ProcessT_Trigger_TriggerCamN_PulseFormGenerators_PulseFormGenerator2_Width_Width},
        {CameraQv::ProcessT_Trigger_TriggerCamN_PulseFormGenerators_PulseFormGenerator3_Delay_Delay_Width,
         CameraQv::ProcessT_Trigger_TriggerCamN_PulseFormGenerators_PulseFormGenerator3_Width_Width},
    };
    requireOut(access);
    uint64_t ticks = 0;
    applet.readCameraQv(camera, kRoles[Generator][Width ? 1 : 0], &ticks, FG_TYPE_UINT32);
    // The tick count is multiplied by 8 and divided by 1000: 125 ticks read back as 1.0, and 3
    // ticks as 0.024.
    access.write(static_cast<double>(ticks) * 8.0 / 1000.0);
}

// No register is read: the cached value goes through framesPerSecondReadBack before it is
// returned.
void getTriggerFramesPerSecond(Applet&, const Camera& camera, const ParameterAccess& access) {
    requireOut(access);
    access.write(framesPerSecondReadBack(camera.state.cache.areaTrigger().FG_TRIGGER_FRAMESPERSECOND));
}

// Three bits per camera in the trigger block's status word.
uint32_t queueStatusBit(Applet& applet, const Camera& camera, uint32_t bit) {
    const uint32_t status = readShared(applet, camera, BoardQv::ProcessT_Trigger_Monitoring_ReadQueueStatus_Status);
    // Camera c owns bits 3c .. 3c+2. Bit 0 feeds the exceeded-period-limits reading, bit 1 the
    // full-queue case of the fill level, and bit 2 the missing-frame-response reading. For camera
    // 1 and bit 2, the status is shifted right by 5.
    return (status >> (3 * camera.index + bit)) & 1u;
}

bool generatorDrivesTrigger(const ProcessCache& cache) {
    return cache.areaTrigger().FG_AREATRIGGERMODE == kGeneratorMode ||
           cache.areaTrigger().FG_AREATRIGGERMODE == kSynchronizedMode;
}

// Rules, in order: 0 when a generator drives the trigger or the state is kAsyncStopState;
// kTriggerQueueSize when status bit 1 is set; the queue register when it is non-zero; otherwise 1
// if MaximumReached_Status reads 0, and 0 if it does not.
uint32_t triggerQueueFillLevel(Applet& applet, const Camera& camera) {
    const ProcessCache& cache = camera.state.cache;
    if (generatorDrivesTrigger(cache) || cache.areaTrigger().FG_TRIGGERSTATE == kAsyncStopState) {
        return 0;
    }
    if (queueStatusBit(applet, camera, 1) != 0) {
        return kTriggerQueueSize;
    }
    const uint32_t queued =
        readCameraValue(applet, camera, CameraQv::ProcessT_Trigger_TriggerCamN_Generators_QueueValue_Status);
    if (queued != 0) {
        return queued;
    }
    return readCameraValue(applet, camera,
                           CameraQv::ProcessT_Trigger_TriggerCamN_Generators_Generator_MaximumReached_Status) == 0
               ? 1
               : 0;
}

// Busy only in software mode, and then when MaximumReached_Status is 0 or the queue register holds
// a value. In any other mode it returns 0 without reading the board.
uint32_t softwareTriggerIsBusy(Applet& applet, const Camera& camera) {
    if (camera.state.cache.areaTrigger().FG_AREATRIGGERMODE != kSoftwareMode) {
        return 0;
    }
    const uint32_t maximumReached = readCameraValue(
        applet, camera, CameraQv::ProcessT_Trigger_TriggerCamN_Generators_Generator_MaximumReached_Status);
    const uint32_t queued =
        readCameraValue(applet, camera, CameraQv::ProcessT_Trigger_TriggerCamN_Generators_QueueValue_Status);
    return maximumReached == 0 || queued != 0 ? 1 : 0;
}

void getExceededPeriodLimits(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    requireOut(access);
    // Forced to 0 while a generator drives the trigger, whatever status bit 0 says.
    const int32_t exceeded = generatorDrivesTrigger(camera.state.cache) ? 0 : queueStatusBit(applet, camera, 0);
    access.write(exceeded);
}

void getMissingCameraFrameResponse(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    requireOut(access);
    // Unlike the exceeded reading, bit 2 is returned in every mode.
    access.write(static_cast<int32_t>(queueStatusBit(applet, camera, 2)));
}

void getTriggerQueueFillLevel(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    requireOut(access);
    access.write(triggerQueueFillLevel(applet, camera));
}

void getSoftwareTriggerIsBusy(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    requireOut(access);
    access.write(static_cast<int32_t>(softwareTriggerIsBusy(applet, camera)));
}

// In software mode the fill level is scaled by the pulses per trigger: with
// FG_TRIGGER_MULTIPLY_PULSES at 3 and 2 triggers pending, it reads 6. Any other mode reads 0, and
// triggerQueueFillLevel is not called.
void getSoftwareTriggerQueueFillLevel(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    requireOut(access);
    uint32_t level = 0;
    if (camera.state.cache.areaTrigger().FG_AREATRIGGERMODE == kSoftwareMode) {
        level =
            u32(camera.state.cache.areaTrigger().FG_TRIGGER_MULTIPLY_PULSES) * triggerQueueFillLevel(applet, camera);
    }
    access.write(level);
}

// Getter-only rows for generator G. The ids are computed, not looked up. This relies on each
// generator's four parameters sitting at consecutive ids in the order downscale, phase, delay,
// width, with generators 4 apart; generator 2's delay is therefore GEN0_DOWNSCALE + 10. Downscale
// and phase answer from the cache, delay and width from the registers.
template <size_t G> constexpr std::array<HandlerRow, 4> pulseFormGeneratorGetters() {
    constexpr int32_t base = idOf(Param::FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE) + 4 * static_cast<int32_t>(G);
    return {
        HandlerRow{base, nullptr, &getPulseFormGeneratorCached<G, &AreaTriggerCells::PulseFormGenerator::downscale>},
        HandlerRow{base + 1, nullptr,
                   &getPulseFormGeneratorCached<G, &AreaTriggerCells::PulseFormGenerator::downscalePhase>},
        HandlerRow{base + 2, nullptr, &getPulseFormGeneratorTime<G, false>},
        HandlerRow{base + 3, nullptr, &getPulseFormGeneratorTime<G, true>}};
}

// Holds rows with both setter and getter, and getter-only rows. The queue thresholds are checked
// against kMinQueueEventThreshold .. kMaxQueueEventThreshold and written unchanged (same) to the
// hysteresis on and off levels. The cached rows answer from the cache for ids whose setters are in
// kSetters; FG_SENDSOFTWARETRIGGER is read from CommonCells rather than AreaTriggerCells.
const HandlerRow kRows[] = {
    // the sequencer and the queue's thresholds
    {idOf(Param::FG_TRIGGER_MULTIPLY_PULSES), &setTriggerMultiplyPulses,
     &getCached<&AreaTriggerCells::FG_TRIGGER_MULTIPLY_PULSES>},
    KELO_SETTER_ROW(FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_ON_THRESHOLD,
                    writeRanged<&AreaTriggerCells::FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_ON_THRESHOLD>(
                        applet, camera, access, kMinQueueEventThreshold, kMaxQueueEventThreshold,
                        {{CameraQv::ProcessT_Trigger_TriggerCamN_Hysteresis_OnLevel_Number, &same}})),
    KELO_SETTER_ROW(FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_OFF_THRESHOLD,
                    writeRanged<&AreaTriggerCells::FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_OFF_THRESHOLD>(
                        applet, camera, access, kMinQueueEventThreshold, kMaxQueueEventThreshold,
                        {{CameraQv::ProcessT_Trigger_TriggerCamN_Hysteresis_OffLevel_Number, &same}})),
    // cached values
    KELO_CACHED_ROW(AreaTriggerCells, FG_AREATRIGGERMODE),
    KELO_CACHED_ROW(AreaTriggerCells, FG_TRIGGERSTATE),
    KELO_CACHED_ROW(AreaTriggerCells, FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CLEAR),
    KELO_CACHED_ROW(AreaTriggerCells, FG_TRIGGERIN_DOWNSCALE),
    KELO_CACHED_ROW(AreaTriggerCells, FG_TRIGGERIN_DOWNSCALE_PHASE),
    KELO_CACHED_ROW(CommonCells, FG_SENDSOFTWARETRIGGER),
    KELO_CACHED_ROW(AreaTriggerCells, FG_TRIGGERIN_STATS_MINMAXFREQUENCY_CLEAR),
    KELO_CACHED_ROW(AreaTriggerCells, FG_TRIGGERQUEUE_MODE),
    KELO_CACHED_ROW(AreaTriggerCells, FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_ON_THRESHOLD),
    KELO_CACHED_ROW(AreaTriggerCells, FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_OFF_THRESHOLD),
    KELO_CACHED_ROW(AreaTriggerCells, FG_TRIGGERCAMERA_OUT_SELECT),
    KELO_CACHED_ROW(AreaTriggerCells, FG_TRIGGEROUT_STATS_PULSECOUNT_CLEAR),
    KELO_CACHED_ROW(AreaTriggerCells, FG_MISSING_CAMERA_FRAME_RESPONSE_CLEAR),
    // readings
    KELO_GETTER_ROW(FG_TRIGGER_FRAMESPERSECOND, &getTriggerFramesPerSecond),
    KELO_GETTER_ROW(FG_TRIGGER_EXCEEDED_PERIOD_LIMITS, &getExceededPeriodLimits),
    KELO_GETTER_ROW(FG_MISSING_CAMERA_FRAME_RESPONSE, &getMissingCameraFrameResponse),
    KELO_GETTER_ROW(FG_TRIGGERQUEUE_FILLLEVEL, &getTriggerQueueFillLevel),
    KELO_GETTER_ROW(FG_SOFTWARETRIGGER_IS_BUSY, &getSoftwareTriggerIsBusy),
    KELO_GETTER_ROW(FG_SOFTWARETRIGGER_QUEUE_FILLLEVEL, &getSoftwareTriggerQueueFillLevel),
};

} // namespace

// Concatenates the tables on the first call into a function-local static, whose initialization C++
// runs only once even with concurrent callers. The returned span stays valid for the rest of the
// program. The order is kSetters, kRows, the generator setters, then the generator getters, so
// each setter-only row comes before the getter-only row with the same id.
std::span<const HandlerRow> triggerHandlers() {
    static const std::vector<HandlerRow> rows = [] {
        std::vector<HandlerRow> all(std::begin(kSetters), std::end(kSetters));
        all.insert(all.end(), std::begin(kRows), std::end(kRows));
        const auto generators = generatorRows(std::make_integer_sequence<int32_t, 4>{});
        all.insert(all.end(), generators.begin(), generators.end());
        // Each array holds the four getter rows of one generator, and they are appended in
        // generator order.
        for (const auto& getters : {pulseFormGeneratorGetters<0>(), pulseFormGeneratorGetters<1>(),
                                    pulseFormGeneratorGetters<2>(), pulseFormGeneratorGetters<3>()}) {
            all.insert(all.end(), getters.begin(), getters.end());
        }
        return all;
    }();
    return rows;
}

} // namespace kelo::features
