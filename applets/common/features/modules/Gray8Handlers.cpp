/*
 * Builds the handler rows, the names of the family's roles and the list of own roles for the 8-bit
 * gray designs, plus the source-to-multiplexer mapping and the two trigger-unit steps. A setter
 * here goes through setCell with a check against value-name rows and a per-camera write. For an
 * output, that write turns the source into a select and an invert value and sends each to a family
 * role (writeCameraValue) or an own role (writeOwn). The activate step reads the cached sources
 * back and feeds them to the same setters through reapply, so the hardware and the cache follow
 * one path.
 */
#include <features/modules/Gray8.h>

#include <features/framework/CellHandlers.h>
#include <features/modules/ImagePath.h>
#include <features/vocabulary/Gray8ValueNameRows.h>

#include <kelo/applet/QvParameters.h>

#include <array>
#include <utility>

namespace kelo::features {

namespace {

using kelo::applet::Rollback;
using kelo::core::ParameterAccess;

// The multiplexer input that the deactivate step writes to every output's select role, matching
// the ground entry (3) of gray8OutputSelect.
constexpr uint32_t kGroundInput = 3;
// The value that gray8ResetTrigger writes to the missing-frame reset and to both downscaler clear
// modes.
constexpr uint32_t kPulse = 2;
// Compared with the cached FG_TRIGGERSTATE to hold back digital-output writes.
constexpr int32_t kAsyncStop = 1;

// The camera-control lines' roles stand in pairs (select, invert), line by
// line, in the role table.
constexpr CameraQv cameraControlRole(size_t line, bool invert) {
    return static_cast<CameraQv>(
        static_cast<size_t>(CameraQv::ProcessT_Trigger_TriggerOutput_CameraControlN_Select0_Select_Select_Value) +
        2 * line + (invert ? 1 : 0));
}
// Fails the build if the family enum stops keeping the eight pairs contiguous and in line order.
static_assert(cameraControlRole(7, true) ==
              CameraQv::ProcessT_Trigger_TriggerOutput_CameraControlN_Select7_Polarity_Invert);

// The designs' own roles, in the order of kOwnRoles.
enum OwnRole : size_t {
    // The enumerator values are passed as the role index to ownCameraQvId, so they must keep the
    // same order as kOwnRoles.
    kGenerator0ClearDownscale,
    kGenerator1ClearDownscale,
    kBypassSelect,
    kOutput0Select,
    kOutput0Invert,
    kOutput1Select,
    kOutput1Invert,
};

constexpr const char* kOwnRoles[] = {
    "ProcessT_Trigger_TriggerCamN_PulseFormGenerators_PulseFormGenerator0_ClearDownscale_Mode",
    "ProcessT_Trigger_TriggerCamN_PulseFormGenerators_PulseFormGenerator1_ClearDownscale_Mode",
    "ProcessT_Trigger_TriggerCamN_InputSelect_BypassSelect_Select",
    "ProcessT_Trigger_TriggerCamN_TriggerOutput_Select0_Select_Select",
    "ProcessT_Trigger_TriggerCamN_TriggerOutput_Select0_Polarity_Invert",
    "ProcessT_Trigger_TriggerCamN_TriggerOutput_Select1_Select_Select",
    "ProcessT_Trigger_TriggerCamN_TriggerOutput_Select1_Polarity_Invert",
};
// Keeps the enum and the name list the same length, so that every OwnRole has a name.
static_assert(std::size(kOwnRoles) == kOutput1Invert + 1);

// Resolves the camera's own role through its index and the role's position in kOwnRoles, then
// writes the value as a 32-bit unsigned integer on the camera's DMA.
void writeOwn(AreaApplet& applet, const Camera& camera, OwnRole role, uint32_t value) {
    kelo::applet::writeQvById(applet, applet.ownCameraQvId(camera.index, role), &value, camera.dma, FG_TYPE_UINT32,
                              true);
}

// An output's multiplexer select and invert flag: a family role pair, or
// one of the designs' own.
struct OutputRoles {
    // CameraQv::Count works as "no family role": writeRole then falls back to the own role fields.
    CameraQv select = CameraQv::Count;
    CameraQv invert = CameraQv::Count;
    OwnRole ownSelect = kOutput0Select;
    OwnRole ownInvert = kOutput0Invert;
};

// Chooses the family path whenever a real family role is given, otherwise the designs' own role.
void writeRole(AreaApplet& applet, const Camera& camera, CameraQv role, OwnRole own, uint32_t value) {
    if (role != CameraQv::Count) {
        writeCameraValue(applet, camera, role, value);
    } else {
        writeOwn(applet, camera, own, value);
    }
}

// The trigger output uses only family roles, so its own-role defaults are never reached.
constexpr OutputRoles kTriggerOut = {
    CameraQv::ProcessT_Trigger_TriggerOutput_CameraControlN_SelectTrigger_Select_Select_Value,
    CameraQv::ProcessT_Trigger_TriggerOutput_CameraControlN_SelectTrigger_Polarity_Invert};
// The two digital outputs have no family role; Count sends both their writes to the own roles,
// indexed by output number.
constexpr OutputRoles kDigitalOut[] = {
    {CameraQv::Count, CameraQv::Count, kOutput0Select, kOutput0Invert},
    {CameraQv::Count, CameraQv::Count, kOutput1Select, kOutput1Invert},
};

// ---- values the designs only keep ------------------------------------------

template <int32_t ProcessCache::*Field>
void keep(AreaApplet& applet, int32_t index, const ParameterAccess& access, ValueNames rows) {
    // Checks the value against the given rows and caches it; the empty apply lambda means nothing
    // reaches the hardware.
    setCell(
        applet, index, access, &cachedField<int32_t, Field>, [&](int32_t v) { requireValueName(rows, v); },
        [](const Camera&, int32_t, Rollback&) {});
}

// ---- outputs -------------------------------------------------------------------

void writeOutput(AreaApplet& applet, const Camera& camera, OutputRoles roles, int32_t source) {
    // Select first, then invert. For example, source 7 writes select 1 and invert 1, and source 3
    // writes select 3 and invert 0.
    writeRole(applet, camera, roles.select, roles.ownSelect, gray8OutputSelect(source));
    writeRole(applet, camera, roles.invert, roles.ownInvert, gray8OutputInverted(source));
}

// Gives setCell the cache slot of one general-purpose output line, with the line fixed at compile
// time.
template <size_t Line> int32_t& cameraGpoCell(CameraState& state) {
    return state.cache.FG_TRIGGERCAMERA_GPO[Line];
}

template <size_t Line> void setCameraGpo(AreaApplet& applet, int32_t index, const ParameterAccess& access) {
    setCell(
        applet, index, access, &cameraGpoCell<Line>, [](int32_t v) { requireValueName(gray8OutputSourceRows, v); },
        [&](const Camera& camera, int32_t v, Rollback&) {
            // The line number picks its family select/invert pair, so GPO line k drives
            // camera-control line k.
            writeOutput(applet, camera, {cameraControlRole(Line, false), cameraControlRole(Line, true)}, v);
        });
}

// The camera's trigger output, validated against the same source rows as the other outputs and
// written through kTriggerOut.
void setTriggerCameraOutSelect(AreaApplet& applet, int32_t index, const ParameterAccess& access) {
    setCell(
        applet, index, access, &cachedField<int32_t, &ProcessCache::FG_TRIGGERCAMERA_OUT_SELECT>,
        [](int32_t v) { requireValueName(gray8OutputSourceRows, v); },
        [&](const Camera& camera, int32_t v, Rollback&) { writeOutput(applet, camera, kTriggerOut, v); });
}

// While the outputs are stopped at once (Async Stop) a digital output only
// keeps its source; restarting the outputs writes it.
template <int32_t ProcessCache::*Field, size_t Output>
void setDigitalOutput(AreaApplet& applet, int32_t index, const ParameterAccess& access) {
    setCell(
        applet, index, access, &cachedField<int32_t, Field>,
        [](int32_t v) { requireValueName(gray8OutputSourceRows, v); },
        [&](const Camera& camera, int32_t v, Rollback&) {
            // In Async Stop the value is cached but not written, so the output stays grounded
            // until gray8SetTriggerOutputsActive reapplies it.
            if (camera.state.cache.FG_TRIGGERSTATE != kAsyncStop) {
                writeOutput(applet, camera, kDigitalOut[Output], v);
            }
        });
}

// The bypass source is written unmapped, as its raw value, to the designs' own bypass select role.
void setBypassSource(AreaApplet& applet, int32_t index, const ParameterAccess& access) {
    setCell(
        applet, index, access, &cachedField<int32_t, &ProcessCache::FG_TRIGGERIN_BYPASS_SRC>,
        [](int32_t v) { requireValueName(gray8TriggerInputSourceRows, v); },
        [&](const Camera& camera, int32_t v, Rollback&) { writeOwn(applet, camera, kBypassSelect, u32(v)); });
}

// Builds one row per line, with ids counted up from FG_TRIGGERCAMERA_GPO0; this expects the GPO
// parameter ids to be consecutive. These rows have no getter.
template <size_t... Line> constexpr auto gpoRows(std::index_sequence<Line...>) {
    return std::array<HandlerRow, sizeof...(Line)>{
        HandlerRow{idOf(Param::FG_TRIGGERCAMERA_GPO0) + static_cast<int32_t>(Line), &setCameraGpo<Line>, nullptr}...};
}

// The designs' replacements for the family's setters; rows with nullptr have no getter here.
constexpr HandlerRow kSetters[] = {
    KELO_SETTER_ROW(FG_PIXELFORMAT,
                    keep<&ProcessCache::FG_PIXELFORMAT>(applet, index, access, applet.profile.pixelFormats)),
    KELO_SETTER_ROW(FG_FORMAT, keep<&ProcessCache::FG_FORMAT>(applet, index, access, gray8OutputFormatRows)),
    KELO_SETTER_ROW(FG_BITALIGNMENT,
                    keep<&ProcessCache::FG_BITALIGNMENT>(applet, index, access, gray8BitAlignmentRows)),
    {idOf(Param::FG_TRIGGERIN_BYPASS_SRC), &setBypassSource, &getCached<&ProcessCache::FG_TRIGGERIN_BYPASS_SRC>},
    KELO_SETTER_ROW(FG_TRIGGEROUT_STATS_SOURCE,
                    writeEnumerated<&ProcessCache::FG_TRIGGEROUT_STATS_SOURCE>(
                        applet, index, access, gray8PulseGeneratorRows,
                        {{CameraQv::ProcessT_Trigger_TriggerCamN_OutputStatistics_Select_Select, &same}})),
    {idOf(Param::FG_TRIGGERCAMERA_OUT_SELECT), &setTriggerCameraOutSelect, nullptr},
    {idOf(Param::FG_TRIGGEROUT_SELECT0), &setDigitalOutput<&ProcessCache::FG_TRIGGEROUT_SELECT0, 0>,
     &getCached<&ProcessCache::FG_TRIGGEROUT_SELECT0>},
    {idOf(Param::FG_TRIGGEROUT_SELECT1), &setDigitalOutput<&ProcessCache::FG_TRIGGEROUT_SELECT1, 1>,
     &getCached<&ProcessCache::FG_TRIGGEROUT_SELECT1>},
};

// Built at compile time; gray8SetTriggerOutputsActive also takes each line's setter from here by
// index.
constexpr auto kGpoRows = gpoRows(std::make_index_sequence<kGpoCount>{});

// ---- the designs' names of the family's roles -------------------------------------

constexpr CameraRoleName kRoleNames[] = {
    {CameraQv::ProcessN_Buffer_0_XLength, "ProcessN_Buffer_0_DRAM_A_0_XLength"},
    {CameraQv::ProcessN_Buffer_0_YLength, "ProcessN_Buffer_0_DRAM_A_0_YLength"},
    {CameraQv::ProcessN_Buffer_0_XOffset, "ProcessN_Buffer_0_DRAM_A_0_XOffset"},
    {CameraQv::ProcessN_Buffer_0_YOffset, "ProcessN_Buffer_0_DRAM_A_0_YOffset"},
    {CameraQv::ProcessN_Buffer_0_DRAM_FillLevel, "ProcessN_Buffer_0_DRAM_A_0_FillLevel"},
    {CameraQv::ProcessN_LookupTable_R_0_LUTcontent, "ProcessN_LookupTable_LookupTable_LUTcontent"},
    {CameraQv::ProcessT_Trigger_TriggerCamN_InputSelect_Select_Value,
     "ProcessT_Trigger_TriggerCamN_InputSelect_Select_Select"},
    {CameraQv::ProcessT_Trigger_TriggerCamN_PulseFormGenerators_PulseFormGenerator0_Delay_Delay_Width,
     "ProcessT_Trigger_TriggerCamN_PulseFormGenerators_PulseFormGenerator0_Delay_Delay"},
    {CameraQv::ProcessT_Trigger_TriggerCamN_PulseFormGenerators_PulseFormGenerator1_Delay_Delay_Width,
     "ProcessT_Trigger_TriggerCamN_PulseFormGenerators_PulseFormGenerator1_Delay_Delay"},
    {kTriggerOut.select, "ProcessT_Trigger_TriggerCamN_CameraControl_SelectTrigger_Select_Select"},
    {kTriggerOut.invert, "ProcessT_Trigger_TriggerCamN_CameraControl_SelectTrigger_Polarity_Invert"},
#define KELO_CAMERA_CONTROL_LINE(k)                                                                                    \
    {cameraControlRole(k, false), "ProcessT_Trigger_TriggerCamN_CameraControl_Select" #k "_Select_Select"},            \
        {cameraControlRole(k, true), "ProcessT_Trigger_TriggerCamN_CameraControl_Select" #k "_Polarity_Invert"},
    KELO_CAMERA_CONTROL_LINE(0) KELO_CAMERA_CONTROL_LINE(1) KELO_CAMERA_CONTROL_LINE(2) KELO_CAMERA_CONTROL_LINE(3)
        KELO_CAMERA_CONTROL_LINE(4) KELO_CAMERA_CONTROL_LINE(5) KELO_CAMERA_CONTROL_LINE(6) KELO_CAMERA_CONTROL_LINE(7)
#undef KELO_CAMERA_CONTROL_LINE
};

// A setter of the family's shape called from a step: the cached value again,
// with every failure thrown.
void reapply(AreaApplet& applet, const Camera& camera, CameraHandler set, int32_t value) {
    // Mimics a parameter write on the camera's process and DMA, so the setter validates, caches
    // and writes as usual, but throws instead of returning an error.
    ParameterAccess access;
    access.process = camera.process;
    access.dma = camera.dma;
    access.valueType = FG_TYPE_UINT32;
    access.value = &value;
    access.throwOnError = true;
    set(applet, camera.index, access);
}

} // namespace

std::span<const HandlerRow> gray8Handlers() {
    // Built once on the first call; the returned span views this static vector, so it stays valid
    // for the rest of the program.
    static const std::vector<HandlerRow> rows = [] {
        std::vector<HandlerRow> all(std::begin(kSetters), std::end(kSetters));
        all.insert(all.end(), kGpoRows.begin(), kGpoRows.end());
        return all;
    }();
    return rows;
}

std::span<const CameraRoleName> gray8RoleNames() {
    return kRoleNames;
}

std::span<const char* const> gray8CameraRoles() {
    return kOwnRoles;
}

// Sources 0–11 fold onto the four inputs. For example, 10 goes to the bypass input (2) and 9 to
// ground (3). Any other value falls to generator 0.
uint32_t gray8OutputSelect(int32_t source) {
    switch (source) {
    case 0:
    case 6:
        return 0;
    case 1:
    case 7:
        return 1;
    case 2:
    case 8:
    case 10:
    case 11:
        return 2;
    case 3:
    case 4:
    case 5:
    case 9:
        return 3;
    default:
        return 0;
    }
}

// Only sources 5–9 and 11 are inverted; the invert flag is independent of the input chosen, so,
// for example, 9 is an inverted ground.
uint32_t gray8OutputInverted(int32_t source) {
    switch (source) {
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 11:
        return 1;
    default:
        return 0;
    }
}

// Off writes only select roles, so the invert flags keep their last values. On reapplies the cache
// in order: trigger output, GPO lines, then the digital outputs.
void gray8SetTriggerOutputsActive(AreaApplet& applet, int32_t index, bool active) {
    const Camera camera = applet.camera(index);
    const ProcessCache& cache = camera.state.cache;
    if (!active) {
        for (size_t line = 0; line < kGpoCount; ++line) {
            writeCameraValue(applet, camera, cameraControlRole(line, false), kGroundInput);
        }
        writeCameraValue(applet, camera, kTriggerOut.select, kGroundInput);
        for (const OutputRoles& output : kDigitalOut) {
            writeRole(applet, camera, output.select, output.ownSelect, kGroundInput);
        }
        return;
    }
    // Each reapply throws on failure, so an error leaves the remaining outputs as they were. The
    // digital-output setters still skip the write while FG_TRIGGERSTATE is Async Stop.
    reapply(applet, camera, &setTriggerCameraOutSelect, cache.FG_TRIGGERCAMERA_OUT_SELECT);
    for (size_t line = 0; line < kGpoCount; ++line) {
        reapply(applet, camera, kGpoRows[line].set, cache.FG_TRIGGERCAMERA_GPO[line]);
    }
    reapply(applet, camera, &setDigitalOutput<&ProcessCache::FG_TRIGGEROUT_SELECT0, 0>, cache.FG_TRIGGEROUT_SELECT0);
    reapply(applet, camera, &setDigitalOutput<&ProcessCache::FG_TRIGGEROUT_SELECT1, 1>, cache.FG_TRIGGEROUT_SELECT1);
}

void gray8ResetTrigger(AreaApplet& applet, int32_t index) {
    // Writes the missing-frame reset first, then the downscaler clears of generators 0 and 1, all
    // with kPulse.
    const Camera camera = applet.camera(index);
    writeCameraValue(applet, camera, CameraQv::ProcessT_Trigger_Monitoring_CheckForMissingFrame_CamN_ResetMissing_Mode,
                     kPulse);
    writeOwn(applet, camera, kGenerator0ClearDownscale, kPulse);
    writeOwn(applet, camera, kGenerator1ClearDownscale, kPulse);
}

} // namespace kelo::features
