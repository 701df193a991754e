// Setters of the trigger block: frequency and pulse-form generators, image
// selector, camera-control output, input downscaler, queue, clears, the
// software trigger, and the trigger mode and state.
#include <features/framework/Handlers.h>
#include <features/modules/FeatureBindings.h>
#include <features/modules/ImagePath.h>

#include <array>

namespace kelo::features {

namespace {

using kelo::core::ParameterAccess;

// Each table lists the four generators in order, so index K names the same generator's parameters
// in every table. This lets one setter find its partner parameter.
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

// Delay and width are set without any range update afterwards.
template <int32_t K> void setDelay(AreaApplet& applet, int32_t camera, const ParameterAccess& access) {
    TriggerBinding(applet, camera)->setDelay(K, access.read<double>(), access.throwOnError);
}

template <int32_t K> void setWidth(AreaApplet& applet, int32_t camera, const ParameterAccess& access) {
    TriggerBinding(applet, camera)->setWidth(K, access.read<double>(), access.throwOnError);
}

template <int32_t K> void setDownscale(AreaApplet& applet, int32_t camera, const ParameterAccess& access) {
    // The phase's maximum is recomputed only when the setter took the new downscale.
    if (TriggerBinding(applet, camera)->setGeneratorDownscale(K, access.read<uint32_t>(), access.throwOnError)) {
        updateRanges(applet, applet.camera(camera), {kGeneratorPhase[K]});
    }
}

template <int32_t K> void setPhase(AreaApplet& applet, int32_t camera, const ParameterAccess& access) {
    // Likewise, the downscale's minimum is recomputed only after the new phase was accepted.
    if (TriggerBinding(applet, camera)->setGeneratorDownscalePhase(K, access.read<uint32_t>(), access.throwOnError)) {
        updateRanges(applet, applet.camera(camera), {kGeneratorDownscale[K]});
    }
}

// Expands the pack once per kind, giving 4 * 4 = 16 rows for K = 0..3. The rows are grouped by
// kind: four downscales, then four phases, four delays and four widths.
template <int32_t... K> constexpr auto generatorRows(std::integer_sequence<int32_t, K...>) {
    return std::array<HandlerRow, 4 * sizeof...(K)>{
        HandlerRow{idOf(kGeneratorDownscale[K]), &setDownscale<K>, nullptr}...,
        HandlerRow{idOf(kGeneratorPhase[K]), &setPhase<K>, nullptr}...,
        HandlerRow{idOf(kGeneratorDelay[K]), &setDelay<K>, nullptr}...,
        HandlerRow{idOf(kGeneratorWidth[K]), &setWidth<K>, nullptr}...};
}

// A setter whose module call needs nothing after it.
#define KELO_TRIGGER_SETTER(param, call)                                                                               \
    HandlerRow {                                                                                                       \
        idOf(Param::param),                                                                                            \
            [](AreaApplet& applet, int32_t camera, const ParameterAccess& access) {                                    \
                TriggerBinding(applet, camera)->call;                                                                  \
            },                                                                                                         \
            nullptr                                                                                                    \
    }

// A setter followed, when it took the value, by the range updates named.
#define KELO_TRIGGER_SETTER_THEN(param, call, ...)                                                                     \
    HandlerRow {                                                                                                       \
        idOf(Param::param),                                                                                            \
            [](AreaApplet& applet, int32_t camera, const ParameterAccess& access) {                                    \
                if (TriggerBinding(applet, camera)->call) {                                                            \
                    updateRanges(applet, applet.camera(camera), {__VA_ARGS__});                                        \
                }                                                                                                      \
            },                                                                                                         \
            nullptr                                                                                                    \
    }

// Queue mode refreshes the software-trigger maximum, and the input downscale and its phase refresh
// each other's bound. The other setters refresh nothing.
const HandlerRow kSetters[] = {
    KELO_TRIGGER_SETTER(FG_SENDSOFTWARETRIGGER, sendSoftwareTrigger(access.read<uint32_t>(), access.throwOnError)),
    KELO_TRIGGER_SETTER(FG_TRIGGER_FRAMESPERSECOND, setFramesPerSecond(access.read<double>(), access.throwOnError)),
    KELO_TRIGGER_SETTER(FG_IMG_SELECT_PERIOD, setImageSelectPeriod(access.read<uint32_t>(), access.throwOnError)),
    KELO_TRIGGER_SETTER(FG_IMG_SELECT, setImageSelect(access.read<uint32_t>(), access.throwOnError)),
    KELO_TRIGGER_SETTER(FG_TRIGGERCAMERA_OUT_SELECT, setOutSelect(access.read<int32_t>(), access.throwOnError)),
    KELO_TRIGGER_SETTER_THEN(FG_TRIGGERIN_DOWNSCALE, setInputDownscale(access.read<uint32_t>(), access.throwOnError),
                             Param::FG_TRIGGERIN_DOWNSCALE_PHASE),
    KELO_TRIGGER_SETTER_THEN(FG_TRIGGERIN_DOWNSCALE_PHASE,
                             setInputDownscalePhase(access.read<uint32_t>(), access.throwOnError),
                             Param::FG_TRIGGERIN_DOWNSCALE),
    KELO_TRIGGER_SETTER_THEN(FG_TRIGGERQUEUE_MODE, setQueueMode(access.read<int32_t>(), access.throwOnError),
                             Param::FG_SENDSOFTWARETRIGGER),
    KELO_TRIGGER_SETTER(FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CLEAR,
                        clearExceededPeriodLimits(access.read<int32_t>(), access.throwOnError)),
    KELO_TRIGGER_SETTER(FG_TRIGGERIN_STATS_MINMAXFREQUENCY_CLEAR,
                        clearMinMaxFrequency(access.read<int32_t>(), access.throwOnError)),
    KELO_TRIGGER_SETTER(FG_TRIGGEROUT_STATS_PULSECOUNT_CLEAR,
                        clearOutputPulseCount(access.read<int32_t>(), access.throwOnError)),
    KELO_TRIGGER_SETTER(FG_MISSING_CAMERA_FRAME_RESPONSE_CLEAR,
                        clearMissingFrameResponse(access.read<int32_t>(), access.throwOnError)),
    KELO_TRIGGER_SETTER(FG_AREATRIGGERMODE, setAreaTriggerMode(access.read<int32_t>(), access.throwOnError)),
    KELO_TRIGGER_SETTER(FG_TRIGGERSTATE, setTriggerState(access.read<int32_t>(), access.throwOnError)),
};

#undef KELO_TRIGGER_SETTER
#undef KELO_TRIGGER_SETTER_THEN

} // namespace

std::span<const HandlerRow> triggerHandlers() {
    // Built once on the first call, as C++ does for a function-local static. The returned span
    // points into this vector and stays valid.
    static const std::vector<HandlerRow> rows = [] {
        std::vector<HandlerRow> all(std::begin(kSetters), std::end(kSetters));
        // make_integer_sequence yields the indices 0, 1, 2 and 3, one for each pulse-form
        // generator.
        const auto generators = generatorRows(std::make_integer_sequence<int32_t, 4>{});
        all.insert(all.end(), generators.begin(), generators.end());
        return all;
    }();
    return rows;
}

} // namespace kelo::features
