/*
 * Implements the parameter handlers of the older 8-bit gray designs' trigger unit. Each output
 * setter checks a source against the value names of the profile's multiplexer and keeps it in the
 * camera's cache cell inside a rollback frame. It then turns the source into a select write and an
 * invert write through the multiplexer's `selectOfSource` and `invertOfSource` tables. The role
 * written is either a family `CameraQv` role or one of the family's own roles, counted from
 * `kFirstOwnRole`. The grounding step bypasses the setters, while the restore step replays cached
 * sources through them, and the trigger reset pulses the missing-frame reset and each generator's
 * clear.
 */
#include <features/gray8/Gray8.h>

#include <features/families/ComposedApplet.h>
#include <features/framework/CameraAccess.h>
#include <features/framework/CellHandlers.h>
#include <features/gray8/Gray8ValueNameRows.h>

#include <kelo/applet/QvParameters.h>

#include <algorithm>
#include <array>
#include <utility>

namespace kelo::features {

namespace {

using kelo::core::ParameterAccess;
using kelo::features::Rollback;

// The mode value written to the missing-frame reset role and to every generator's clear role.
constexpr uint32_t kPulse = 2;
// The `FG_TRIGGERSTATE` value under which digital-output setters only keep their source.
constexpr int32_t kAsyncStop = 1;
// Upper bounds that clamp the profile's counts and size the digital-output parameter table; roles
// beyond them cannot be addressed.
constexpr size_t kMaxGenerators = 4;
constexpr size_t kMaxDigitalOutputs = 8;

// The camera-control lines' roles stand in pairs (select, invert), line by
// line, in the role table.
constexpr CameraQv cameraControlRole(size_t line, bool invert) {
    return static_cast<CameraQv>(
        static_cast<size_t>(CameraQv::ProcessT_Trigger_TriggerOutput_CameraControlN_Select0_Select_Select_Value) +
        2 * line + (invert ? 1 : 0));
}
// Holds only while the enum keeps all eight (select, invert) pairs adjacent and in line order.
static_assert(cameraControlRole(7, true) ==
              CameraQv::ProcessT_Trigger_TriggerOutput_CameraControlN_Select7_Polarity_Invert);

// The family's own roles, in the order of Gray8Roles.def: the generators'
// clears, the bypass input, then select and invert of each digital output,
// counted from the first of them among the camera roles.
constexpr size_t kBypassSelect = kMaxGenerators;
// Own-role offsets: the clears take 0 to 3 and the bypass 4, and digital output k takes 5 + 2k for
// select and 6 + 2k for invert.
constexpr size_t kDigitalOutput0Select = kBypassSelect + 1;
constexpr auto kFirstOwnRole = static_cast<size_t>(
    CameraQv::ProcessT_Trigger_TriggerCamN_PulseFormGenerators_PulseFormGenerator0_ClearDownscale_Mode);
// Output 7's invert is offset 5 + 16 - 1 = 20. A reordered Gray8Roles.def fails the build instead
// of writing the wrong register.
static_assert(static_cast<size_t>(CameraQv::ProcessT_Trigger_TriggerCamN_TriggerOutput_Select7_Polarity_Invert) -
                      kFirstOwnRole ==
                  kDigitalOutput0Select + 2 * kMaxDigitalOutputs - 1,
              "Gray8Roles.def lists the clears, the bypass and the digital outputs in this order");

// `role` is an offset from the first own role, not a `CameraQv` value.
void writeOwn(Applet& applet, const Camera& camera, size_t role, uint32_t value) {
    writeCameraValue(applet, camera, static_cast<CameraQv>(kFirstOwnRole + role), value);
}

// An output's multiplexer select and invert flag: a family role pair, or a
// pair of the designs' own.
struct OutputRoles {
    // `Count` means no family role; `writeRole` then uses `ownSelect`, with the invert flag at
    // `ownSelect + 1`.
    CameraQv select = CameraQv::Count;
    CameraQv invert = CameraQv::Count;
    size_t ownSelect = 0;
};

// Picks the select or invert role of the pair and falls back to the own-role offsets when the
// family role is absent.
void writeRole(Applet& applet, const Camera& camera, const OutputRoles& roles, bool invert, uint32_t value) {
    const CameraQv role = invert ? roles.invert : roles.select;
    if (role != CameraQv::Count) {
        writeCameraValue(applet, camera, role, value);
    } else {
        writeOwn(applet, camera, roles.ownSelect + (invert ? 1 : 0), value);
    }
}

// The camera's trigger output uses a family role pair.
constexpr OutputRoles kTriggerOut = {
    CameraQv::ProcessT_Trigger_TriggerOutput_CameraControlN_SelectTrigger_Select_Select_Value,
    CameraQv::ProcessT_Trigger_TriggerOutput_CameraControlN_SelectTrigger_Polarity_Invert};

constexpr OutputRoles cameraControlLine(size_t line) {
    return {cameraControlRole(line, false), cameraControlRole(line, true)};
}

// Digital outputs have no family roles, only own offsets.
constexpr OutputRoles digitalOutput(size_t output) {
    return {CameraQv::Count, CameraQv::Count, kDigitalOutput0Select + 2 * output};
}

// The multiplexer description comes from the profile's gray8 trigger block, so sources, select
// tables, ground and output count vary by design.
const OutputMultiplexer& multiplexer(const Applet& applet) {
    return applet.profile.gray8Trigger.outputs;
}

// ---- outputs -------------------------------------------------------------------

void requireSource(const Applet& applet, int32_t source) {
    // A source not named in the multiplexer's source list is refused before any cell changes.
    requireValueName(multiplexer(applet).sources, source);
}

void writeOutput(Applet& applet, const Camera& camera, const OutputRoles& roles, int32_t source) {
    const OutputMultiplexer& mux = multiplexer(applet);
    const auto at = static_cast<size_t>(source);
    // The name list and the two mapping tables are separate, so a named source can still lack a
    // select or invert entry; such a source is refused too.
    if (source < 0 || at >= mux.selectOfSource.size() || at >= mux.invertOfSource.size()) {
        kelo::features::refuse();
    }
    // The select is written before the invert flag.
    writeRole(applet, camera, roles, false, mux.selectOfSource[at]);
    writeRole(applet, camera, roles, true, mux.invertOfSource[at]);
}

// `Line` indexes the cached `FG_TRIGGERCAMERA_GPO` array; there is one instantiation per
// camera-control line.
template <size_t Line> int32_t& cameraGpoCell(CameraState& state) {
    return state.cache.areaTrigger().FG_TRIGGERCAMERA_GPO[Line];
}

// `setCell` receives the validator and the hardware write as separate steps.
template <size_t Line> void setCameraGpo(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    setCell(
        camera, access, &cameraGpoCell<Line>, [&](int32_t v) { requireSource(applet, v); },
        [&](int32_t v, Rollback&) { writeOutput(applet, camera, cameraControlLine(Line), v); });
}

void setTriggerCameraOutSelect(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    setCell(
        camera, access, &cachedField<int32_t, &AreaTriggerCells::FG_TRIGGERCAMERA_OUT_SELECT>,
        [&](int32_t v) { requireSource(applet, v); },
        [&](int32_t v, Rollback&) { writeOutput(applet, camera, kTriggerOut, v); });
}

// The cell of a digital output the design has; an output beyond its count
// has none.
int32_t& digitalOutputCell(Applet& applet, const Camera& camera, size_t output) {
    const OutputMultiplexer& mux = multiplexer(applet);
    int32_t* cell = nullptr;
    // A negative `digitalOutputs` count counts as zero, so no output has a cell.
    if (output < static_cast<size_t>(std::max(mux.digitalOutputs, 0))) {
        if (mux.digitalOutputCell != nullptr) {
            cell = mux.digitalOutputCell(applet, camera, output);
        } else {
            // Without a design hook, only outputs 0 and 1 have cache cells; any higher output gets
            // none.
            ProcessCache& cache = camera.state.cache;
            cell = output == 0   ? &cache.gray8Trigger().FG_TRIGGEROUT_SELECT0
                   : output == 1 ? &cache.gray8Trigger().FG_TRIGGEROUT_SELECT1
                                 : nullptr;
        }
    }
    // Both a missing cell and an output past the count throw, so getters and setters of absent
    // outputs fail alike.
    if (cell == nullptr) {
        throw int32_t{FG_ERROR_INVALID_PARAMETER};
    }
    return *cell;
}

// While the outputs are stopped at once (Async Stop) a digital output only
// keeps its source; restarting the outputs writes it.
template <size_t Output> void setDigitalOutput(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    kelo::features::runSetter(access, [&](Rollback& rollback) {
        // The cell is looked up before the value is read, so an output the design lacks fails
        // first.
        int32_t& cell = digitalOutputCell(applet, camera, Output);
        const int32_t source = access.read<int32_t>();
        requireSource(applet, source);
        // The source is stored through the frame before the hardware write, so a failed write
        // brings the old source back.
        rollback.store(cell, source);
        // Under Async Stop the write is skipped; `gray8SetTriggerOutputsActive(true)` writes it
        // later through this setter.
        if (camera.state.cache.areaTrigger().FG_TRIGGERSTATE != kAsyncStop) {
            writeOutput(applet, camera, digitalOutput(Output), source);
        }
    });
}

template <size_t Output> void getDigitalOutput(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    requireOut(access);
    access.write(digitalOutputCell(applet, camera, Output));
}

// The bypass source is checked against the input-source names, not against the multiplexer's
// output sources.
void setBypassSource(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    setCell(
        camera, access, &cachedField<int32_t, &Gray8TriggerCells::FG_TRIGGERIN_BYPASS_SRC>,
        [](int32_t v) { requireValueName(gray8TriggerInputSourceRows, v); },
        [&](int32_t v, Rollback&) { writeOwn(applet, camera, kBypassSelect, u32(v)); });
}

// The output statistics count one of the design's generators.
ValueNames generatorRows(const Applet& applet) {
    // Example: a profile with 6 generators gives 4 rows, and one with -1 gives none.
    const auto count = static_cast<size_t>(std::clamp(applet.profile.areaTrigger.block.pulseFormGenerators, 0, 4));
    return ValueNames(pulseGeneratorRows).first(count);
}

// One row per camera-control line with consecutive ids from GPO0. Each row has no getter of its
// own, and `replacing` marks it as taking an area-trigger row's place.
template <size_t... Line> constexpr auto gpoRows(std::index_sequence<Line...>) {
    return std::array<HandlerRow, sizeof...(Line)>{
        replacing({idOf(Param::FG_TRIGGERCAMERA_GPO0) + static_cast<int32_t>(Line), &setCameraGpo<Line>, nullptr})...};
}

constexpr Param kDigitalOutputParams[kMaxDigitalOutputs] = {
    Param::FG_TRIGGEROUT_SELECT0, Param::FG_TRIGGEROUT_SELECT1, Param::FG_TRIGGEROUT_SELECT2,
    Param::FG_TRIGGEROUT_SELECT3, Param::FG_TRIGGEROUT_SELECT4, Param::FG_TRIGGEROUT_SELECT5,
    Param::FG_TRIGGEROUT_SELECT6, Param::FG_TRIGGEROUT_SELECT7,
};
// Unlike the GPO rows, these rows carry their own getter, because the cell depends on the design.
template <size_t... Output> constexpr auto digitalOutputRows(std::index_sequence<Output...>) {
    return std::array<HandlerRow, sizeof...(Output)>{
        HandlerRow{idOf(kDigitalOutputParams[Output]), &setDigitalOutput<Output>, &getDigitalOutput<Output>}...};
}

constexpr HandlerRow kSetters[] = {
    {idOf(Param::FG_TRIGGERIN_BYPASS_SRC), &setBypassSource, &getCached<&Gray8TriggerCells::FG_TRIGGERIN_BYPASS_SRC>},
    replacing(KELO_SETTER_ROW(FG_TRIGGEROUT_STATS_SOURCE,
                              writeEnumerated<&AreaTriggerCells::FG_TRIGGEROUT_STATS_SOURCE>(
                                  applet, camera, access, generatorRows(applet),
                                  {{CameraQv::ProcessT_Trigger_TriggerCamN_OutputStatistics_Select_Select, &same}}))),
    replacing({idOf(Param::FG_TRIGGERCAMERA_OUT_SELECT), &setTriggerCameraOutSelect, nullptr}),
};

// Both tables are built at compile time, and `gray8SetTriggerOutputsActive` indexes their setters
// by line and output.
constexpr auto kGpoRows = gpoRows(std::make_index_sequence<kGpoCount>{});
constexpr auto kDigitalOutputRows = digitalOutputRows(std::make_index_sequence<kMaxDigitalOutputs>{});

// ---- the designs' names of the family's roles -------------------------------------

// The image buffer's rows come last: gray8TriggerRoleNames leaves them out.
constexpr CameraRoleName kRoleNames[] = {
    {CameraQv::ProcessN_LookupTable_R_0_LUTcontent, "ProcessN_LookupTable_LookupTable_LUTcontent"},
    {CameraQv::ProcessT_Trigger_TriggerCamN_InputSelect_Select_Value,
     "ProcessT_Trigger_TriggerCamN_InputSelect_Select_Select"},
#define KELO_GENERATOR_DELAY(g)                                                                                        \
    {CameraQv::ProcessT_Trigger_TriggerCamN_PulseFormGenerators_PulseFormGenerator##g##_Delay_Delay_Width,             \
     "ProcessT_Trigger_TriggerCamN_PulseFormGenerators_PulseFormGenerator" #g "_Delay_Delay"},
    KELO_GENERATOR_DELAY(0) KELO_GENERATOR_DELAY(1) KELO_GENERATOR_DELAY(2) KELO_GENERATOR_DELAY(3)
#undef KELO_GENERATOR_DELAY
        {kTriggerOut.select, "ProcessT_Trigger_TriggerCamN_CameraControl_SelectTrigger_Select_Select"},
    {kTriggerOut.invert, "ProcessT_Trigger_TriggerCamN_CameraControl_SelectTrigger_Polarity_Invert"},
#define KELO_CAMERA_CONTROL_LINE(k)                                                                                    \
    {cameraControlRole(k, false), "ProcessT_Trigger_TriggerCamN_CameraControl_Select" #k "_Select_Select"},            \
        {cameraControlRole(k, true), "ProcessT_Trigger_TriggerCamN_CameraControl_Select" #k "_Polarity_Invert"},
    KELO_CAMERA_CONTROL_LINE(0) KELO_CAMERA_CONTROL_LINE(1) KELO_CAMERA_CONTROL_LINE(2) KELO_CAMERA_CONTROL_LINE(3)
        KELO_CAMERA_CONTROL_LINE(4) KELO_CAMERA_CONTROL_LINE(5) KELO_CAMERA_CONTROL_LINE(6) KELO_CAMERA_CONTROL_LINE(7)
#undef KELO_CAMERA_CONTROL_LINE
            {CameraQv::ProcessN_Buffer_0_XLength, "ProcessN_Buffer_0_DRAM_A_0_XLength"},
    {CameraQv::ProcessN_Buffer_0_YLength, "ProcessN_Buffer_0_DRAM_A_0_YLength"},
    {CameraQv::ProcessN_Buffer_0_XOffset, "ProcessN_Buffer_0_DRAM_A_0_XOffset"},
    {CameraQv::ProcessN_Buffer_0_YOffset, "ProcessN_Buffer_0_DRAM_A_0_YOffset"},
    {CameraQv::ProcessN_Buffer_0_DRAM_FillLevel, "ProcessN_Buffer_0_DRAM_A_0_FillLevel"},
};
// Must equal the number of image-buffer entries at the end of `kRoleNames`, or the trigger-only
// span cuts into the trigger roles.
constexpr size_t kImageBufferRoleNames = 5;

// A setter of the family's shape called from a step: the cached value again,
// with every failure thrown.
void reapply(Applet& applet, const Camera& camera, CameraHandler set, int32_t value) {
    // Builds the same access a client call would, for the camera's own process and DMA, so the
    // setter's process check passes.
    ParameterAccess access;
    access.process = camera.process;
    access.dma = camera.dma;
    access.valueType = FG_TYPE_UINT32;
    access.value = &value;
    access.throwOnError = true;
    set(applet, camera, access);
}

size_t digitalOutputCount(const Applet& applet) {
    // The clamp keeps the loops within `kDigitalOutputRows` even when a profile claims more
    // outputs.
    return static_cast<size_t>(std::clamp(multiplexer(applet).digitalOutputs, 0, int32_t{kMaxDigitalOutputs}));
}

} // namespace

std::span<const HandlerRow> gray8Handlers() {
    // The rows are built once on first call, in this order: setters, then GPO rows, then digital
    // outputs.
    static const std::vector<HandlerRow> rows = [] {
        std::vector<HandlerRow> all(std::begin(kSetters), std::end(kSetters));
        all.insert(all.end(), kGpoRows.begin(), kGpoRows.end());
        all.insert(all.end(), kDigitalOutputRows.begin(), kDigitalOutputRows.end());
        return all;
    }();
    return rows;
}

std::span<const CameraRoleName> gray8TriggerRoleNames() {
    // Drops the trailing image-buffer names.
    return std::span<const CameraRoleName>(kRoleNames).first(std::size(kRoleNames) - kImageBufferRoleNames);
}

std::span<const CameraRoleName> gray8RoleNames() {
    return kRoleNames;
}

void gray8SetTriggerOutputsActive(Applet& applet, const Camera& camera, bool active) {
    const ProcessCache& cache = camera.state.cache;
    const size_t digitalOutputs = digitalOutputCount(applet);
    // Grounding writes only the select roles, so the invert flags keep their values. It changes no
    // cache cell, so the cached sources survive for the restore.
    if (!active) {
        const uint32_t ground = multiplexer(applet).ground;
        for (size_t line = 0; line < kGpoCount; ++line) {
            writeRole(applet, camera, cameraControlLine(line), false, ground);
        }
        writeRole(applet, camera, kTriggerOut, false, ground);
        for (size_t output = 0; output < digitalOutputs; ++output) {
            writeRole(applet, camera, digitalOutput(output), false, ground);
        }
        return;
    }
    // Restoring goes through the setters, which validate and throw again and write the cache cell
    // afresh.
    reapply(applet, camera, &setTriggerCameraOutSelect, cache.areaTrigger().FG_TRIGGERCAMERA_OUT_SELECT);
    for (size_t line = 0; line < kGpoCount; ++line) {
        reapply(applet, camera, kGpoRows[line].set, cache.areaTrigger().FG_TRIGGERCAMERA_GPO[line]);
    }
    for (size_t output = 0; output < digitalOutputs; ++output) {
        // While `FG_TRIGGERSTATE` is still Async Stop, these calls only store the cell without
        // writing the hardware.
        reapply(applet, camera, kDigitalOutputRows[output].set, digitalOutputCell(applet, camera, output));
    }
}

void gray8ResetTrigger(Applet& applet, const Camera& camera) {
    // The missing-frame reset is pulsed first, then each generator's downscaler clear at own
    // offsets 0 to 3.
    writeCameraValue(applet, camera, CameraQv::ProcessT_Trigger_Monitoring_CheckForMissingFrame_CamN_ResetMissing_Mode,
                     kPulse);
    // The generator count is clamped to 0 to 4, so no write goes beyond the four clear roles.
    const auto generators = static_cast<size_t>(
        std::clamp(applet.profile.areaTrigger.block.pulseFormGenerators, 0, static_cast<int32_t>(kMaxGenerators)));
    for (size_t generator = 0; generator < generators; ++generator) {
        writeOwn(applet, camera, generator, kPulse);
    }
}

} // namespace kelo::features
