// The shared trigger I/O block of a line-scan design (a process without a
// DMA channel): every route is a {select, invert} pair that carries one
// signal at one polarity to a camera trigger, a GPO, a signal analyser or a
// custom signal event. The GPO, analyser and event routes are one state for
// all ports (the board's triggerIo, which getters and saves report);
// each port keeps in its own cache what it was last given. A camera's
// trigger route belongs to its port.
#include <features/families/ComposedApplet.h>
#include <features/framework/CameraAccess.h>
#include <features/framework/CellHandlers.h>
#include <features/linescan/LineScan.h>
#include <features/linescan/LineScanValueNames.h>

#include <utility>

namespace kelo::features {

namespace {

using kelo::core::ParameterAccess;
using kelo::features::Rollback;
using kelo::features::runSetter;

constexpr int32_t kFirstRouteRole =
    static_cast<int32_t>(BoardQv::ProcessT_Trigger_OutputMapping_SelectGPO_Select0_SelectSignal_Select);
static_assert(static_cast<int32_t>(BoardQv::ProcessT_Trigger_Events_SelectCustomSignalEvent1_Polarity_Invert) ==
              kFirstRouteRole + 2 * static_cast<int32_t>(kTriggerIoRouteCount) - 1);
constexpr size_t kGpo3Route = 3;
constexpr size_t kGpo7Route = 7;

BoardQv selectRole(size_t route) {
    return static_cast<BoardQv>(kFirstRouteRole + 2 * static_cast<int32_t>(route));
}
BoardQv invertRole(size_t route) {
    return static_cast<BoardQv>(kFirstRouteRole + 2 * static_cast<int32_t>(route) + 1);
}

// The signals of the design's cameras: the GPOs take the output signals,
// analysers and events also the transfers.
TriggerIoSignals signalsOf(const Applet& applet) {
    return triggerIoSignalsOf(applet.profile.base.cameraProcesses.size());
}

ValueNames sourceRowsOf(const Applet& applet, size_t route) {
    const TriggerIoSignals signals = signalsOf(applet);
    return route < kFirstAnalyzerRoute ? signals.output : signals.analyzer;
}

struct RouteWords {
    uint32_t select;
    uint32_t invert;
};

// Gnd and Vcc are constant levels: the polarity does not apply to them.
RouteWords signalSourceSelect(const TriggerRoute& route) {
    for (const TriggerSignal& signal : triggerSignals) {
        if (signal.row.value == route.source) {
            const bool constant = route.source == kSignalGnd || route.source == kSignalVcc;
            const uint32_t invert = constant ? (route.source == kSignalVcc ? 1 : 0) : (route.polarity == 0 ? 1 : 0);
            return {signal.select, invert};
        }
    }
    throw int32_t{FG_ERROR_LIBRARY};
}

// Select first, then invert. When the invert write fails the setter frame
// writes the previous select back (once), so the pair never mixes the new
// signal with the old polarity.
template <typename Write> void programRoute(const TriggerRoute& next, Write&& write) {
    const RouteWords after = signalSourceSelect(next);
    write(false, after.select);
    write(true, after.invert);
}

void programSharedRoute(Applet& applet, const Camera& camera, size_t route, const TriggerRoute& next) {
    programRoute(next, [&](bool invert, uint32_t value) {
        applet.writeBoardQv(invert ? invertRole(route) : selectRole(route), &value, camera.dma, FG_TYPE_UINT32);
    });
}

enum class Half { Source, Polarity };

// One half of a shared route: the port's copy, then the design, then the
// route in force, all undone by the rollback.
void routeShared(Applet& applet, const Camera& camera, size_t route, Half which, int32_t v, Rollback& rollback) {
    requireValueName(which == Half::Source ? sourceRowsOf(applet, route) : ValueNames(lowHighRows), v);
    TriggerRoute& own = camera.state.cache.lineScan().triggerIoRoutes[route];
    TriggerRoute next = applet.board().triggerIo[route];
    (which == Half::Source ? next.source : next.polarity) = v;
    rollback.store(which == Half::Source ? own.source : own.polarity, v);
    programSharedRoute(applet, camera, route, next);
    rollback.store(applet.board().triggerIo[route], next);
}

template <size_t Route, Half Which>
void setSharedRoute(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    runSetter(access,
              [&](Rollback& rollback) { routeShared(applet, camera, Route, Which, access.read<int32_t>(), rollback); });
}

template <size_t Route, Half Which> void getSharedRoute(Applet& applet, const Camera&, const ParameterAccess& access) {
    requireOut(access);
    const TriggerRoute& route = applet.board().triggerIo[Route];
    access.write(Which == Half::Source ? route.source : route.polarity);
}

template <Half Which> void setCameraTrigger(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    runSetter(access, [&](Rollback& rollback) {
        const int32_t v = access.read<int32_t>();
        requireValueName(Which == Half::Source ? signalsOf(applet).output : ValueNames(lowHighRows), v);
        ProcessCache& cache = camera.state.cache;
        rollback.store(Which == Half::Source ? cache.lineScan().FG_TRIGGERCAMERA_SOURCE
                                             : cache.lineScan().FG_TRIGGERCAMERA_POLARITY,
                       v);
        programRoute(
            {cache.lineScan().FG_TRIGGERCAMERA_SOURCE, cache.lineScan().FG_TRIGGERCAMERA_POLARITY},
            [&](bool invert, uint32_t value) {
                writeCameraValue(
                    applet, camera,
                    invert ? CameraQv::ProcessT_Trigger_OutputMapping_CamTriggerN_SelectTrigger_Polarity_Invert
                           : CameraQv::ProcessT_Trigger_OutputMapping_CamTriggerN_SelectTrigger_SelectSignal_Select,
                    value);
            });
    });
}

// ---- the legacy digital output: static levels of GPO 3 (bit 0) and GPO 7 (bit 1)

void setDigitalOutput(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    runSetter(access, [&](Rollback& rollback) {
        const int32_t v = access.read<int32_t>();
        if (v < kMinLegacyDigitalOutput || v > kMaxLegacyDigitalOutput) {
            kelo::features::refuse();
        }
        rollback.store(camera.state.cache.lineScan().FG_DIGIO_OUTPUT, v);
        // -1 keeps the outputs as they are.
        if (v == -1) {
            return;
        }
        // A failing GPO 7 takes GPO 3 back too (the frame writes back both
        // routes' words): the word changes both or neither.
        routeShared(applet, camera, kGpo3Route, Half::Source, (v & 1) != 0 ? kSignalVcc : kSignalGnd, rollback);
        routeShared(applet, camera, kGpo7Route, Half::Source, (v & 2) != 0 ? kSignalVcc : kSignalGnd, rollback);
    });
}

// -1 while either output carries a signal.
void getDigitalOutput(Applet& applet, const Camera&, const ParameterAccess& access) {
    requireOut(access);
    auto level = [](int32_t source) { return source == kSignalVcc ? 1 : source == kSignalGnd ? 0 : -1; };
    const int32_t gpo3 = level(applet.board().triggerIo[kGpo3Route].source);
    const int32_t gpo7 = level(applet.board().triggerIo[kGpo7Route].source);
    access.write(gpo3 < 0 || gpo7 < 0 ? int32_t{-1} : gpo3 | (gpo7 << 1));
}

// ---- signal analysers ------------------------------------------------------------------------

// The analysers' clear is a level: raised, then dropped.
constexpr int32_t kOne = 1;
constexpr int32_t kZero = 0;

void clearAnalyzers(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    runSetter(access, [&](Rollback& rollback) {
        const int32_t v = access.read<int32_t>();
        requireValueName(applyRows, v);
        rollback.store(camera.state.cache.lineScan().FG_SIGNAL_ANALYZER_CLEAR, v);
        for (const int32_t* pulse : {&kOne, &kZero}) {
            applet.writeBoardQv(BoardQv::ProcessT_Trigger_Analyzer_Clear_Value, pulse, camera.dma, FG_TYPE_UINT32);
        }
    });
}

template <BoardQv Role, int32_t Type>
void getBlock(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    requireOut(access);
    applet.readBoardQv(Role, access.value, camera.dma, Type);
}

// The design counts the difference in 33 bits, two's complement.
void getPulseCountDifference(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    requireOut(access);
    uint64_t raw = 0;
    applet.readBoardQv(BoardQv::ProcessT_Trigger_Analyzer_Difference_Status, &raw, camera.dma, FG_TYPE_INT64);
    if ((raw & (uint64_t{1} << 32)) != 0) {
        raw |= ~((uint64_t{1} << 32) - 1);
    }
    access.write(static_cast<int64_t>(raw));
}

// ---- the table ---------------------------------------------------------------------------------

template <size_t... Route> constexpr auto sharedRouteRows(std::index_sequence<Route...>) {
    constexpr int32_t sourceIds[] = {
        idOf(Param::FG_TRIGGEROUT_GPO_0_SOURCE),      idOf(Param::FG_TRIGGEROUT_GPO_1_SOURCE),
        idOf(Param::FG_TRIGGEROUT_GPO_2_SOURCE),      idOf(Param::FG_TRIGGEROUT_GPO_3_SOURCE),
        idOf(Param::FG_TRIGGEROUT_GPO_4_SOURCE),      idOf(Param::FG_TRIGGEROUT_GPO_5_SOURCE),
        idOf(Param::FG_TRIGGEROUT_GPO_6_SOURCE),      idOf(Param::FG_TRIGGEROUT_GPO_7_SOURCE),
        idOf(Param::FG_SIGNAL_ANALYZER_0_SOURCE),     idOf(Param::FG_SIGNAL_ANALYZER_1_SOURCE),
        idOf(Param::FG_CUSTOM_SIGNAL_EVENT_0_SOURCE), idOf(Param::FG_CUSTOM_SIGNAL_EVENT_1_SOURCE)};
    constexpr int32_t polarityIds[] = {
        idOf(Param::FG_TRIGGEROUT_GPO_0_POLARITY),      idOf(Param::FG_TRIGGEROUT_GPO_1_POLARITY),
        idOf(Param::FG_TRIGGEROUT_GPO_2_POLARITY),      idOf(Param::FG_TRIGGEROUT_GPO_3_POLARITY),
        idOf(Param::FG_TRIGGEROUT_GPO_4_POLARITY),      idOf(Param::FG_TRIGGEROUT_GPO_5_POLARITY),
        idOf(Param::FG_TRIGGEROUT_GPO_6_POLARITY),      idOf(Param::FG_TRIGGEROUT_GPO_7_POLARITY),
        idOf(Param::FG_SIGNAL_ANALYZER_0_POLARITY),     idOf(Param::FG_SIGNAL_ANALYZER_1_POLARITY),
        idOf(Param::FG_CUSTOM_SIGNAL_EVENT_0_POLARITY), idOf(Param::FG_CUSTOM_SIGNAL_EVENT_1_POLARITY)};
    static_assert(std::size(sourceIds) == kTriggerIoRouteCount);
    return std::array<HandlerRow, 2 * sizeof...(Route)>{
        HandlerRow{sourceIds[Route], &setSharedRoute<Route, Half::Source>, &getSharedRoute<Route, Half::Source>}...,
        HandlerRow{polarityIds[Route], &setSharedRoute<Route, Half::Polarity>,
                   &getSharedRoute<Route, Half::Polarity>}...};
}

using B = BoardQv;

const HandlerRow kHandlers[] = {
    {idOf(Param::FG_TRIGGERCAMERA_SOURCE), &setCameraTrigger<Half::Source>, nullptr},
    {idOf(Param::FG_TRIGGERCAMERA_POLARITY), &setCameraTrigger<Half::Polarity>, nullptr},
    KELO_CACHED_ROW(LineScanCells, FG_TRIGGERCAMERA_SOURCE),
    KELO_CACHED_ROW(LineScanCells, FG_TRIGGERCAMERA_POLARITY),
    {idOf(Param::FG_DIGIO_OUTPUT), &setDigitalOutput, &getDigitalOutput},
    {idOf(Param::FG_DIGIO_INPUT), nullptr, &getBlock<B::ProcessT_Trigger_Inputs_InputStatus_Status, FG_TYPE_UINT32>},
    {idOf(Param::FG_SIGNAL_ANALYZER_CLEAR), &clearAnalyzers, nullptr},
    KELO_CACHED_ROW(LineScanCells, FG_SIGNAL_ANALYZER_CLEAR),
    KELO_GETTER_ROW(FG_SIGNAL_ANALYZER_0_PERIOD_CURRENT,
                    (&getBlock<B::ProcessT_Trigger_Analyzer_Analyzer0_PeriodCurrent, FG_TYPE_DOUBLE>)),
    KELO_GETTER_ROW(FG_SIGNAL_ANALYZER_0_PERIOD_MAX,
                    (&getBlock<B::ProcessT_Trigger_Analyzer_Analyzer0_PeriodMax, FG_TYPE_DOUBLE>)),
    KELO_GETTER_ROW(FG_SIGNAL_ANALYZER_0_PERIOD_MIN,
                    (&getBlock<B::ProcessT_Trigger_Analyzer_Analyzer0_PeriodMin, FG_TYPE_DOUBLE>)),
    KELO_GETTER_ROW(FG_SIGNAL_ANALYZER_0_PULSE_COUNT,
                    (&getBlock<B::ProcessT_Trigger_Analyzer_Analyzer0_PulseCountSignal_Status, FG_TYPE_UINT32>)),
    KELO_GETTER_ROW(FG_SIGNAL_ANALYZER_1_PERIOD_CURRENT,
                    (&getBlock<B::ProcessT_Trigger_Analyzer_Analyzer1_PeriodCurrent, FG_TYPE_DOUBLE>)),
    KELO_GETTER_ROW(FG_SIGNAL_ANALYZER_1_PERIOD_MAX,
                    (&getBlock<B::ProcessT_Trigger_Analyzer_Analyzer1_PeriodMax, FG_TYPE_DOUBLE>)),
    KELO_GETTER_ROW(FG_SIGNAL_ANALYZER_1_PERIOD_MIN,
                    (&getBlock<B::ProcessT_Trigger_Analyzer_Analyzer1_PeriodMin, FG_TYPE_DOUBLE>)),
    KELO_GETTER_ROW(FG_SIGNAL_ANALYZER_1_PULSE_COUNT,
                    (&getBlock<B::ProcessT_Trigger_Analyzer_Analyzer1_PulseCountSignal_Status, FG_TYPE_UINT32>)),
    KELO_GETTER_ROW(FG_SIGNAL_ANALYZER_PULSE_COUNT_DIFFERENCE, &getPulseCountDifference),
};

std::vector<HandlerRow> allHandlers() {
    std::vector<HandlerRow> rows(std::begin(kHandlers), std::end(kHandlers));
    const auto routes = sharedRouteRows(std::make_index_sequence<kTriggerIoRouteCount>{});
    rows.insert(rows.end(), routes.begin(), routes.end());
    return rows;
}

} // namespace

std::span<const HandlerRow> triggerIoHandlers() {
    static const std::vector<HandlerRow> rows = allHandlers();
    return rows;
}

} // namespace kelo::features
