// Every getter of the area applets' user parameters. Getters only read: a
// cached value, a constant, the design through the SDK, or a combination of
// readings with cached modes. Each writes its value at the parameter's own
// width, whatever value type the caller named.
#include <features/framework/CellHandlers.h>
#include <features/modules/ImagePath.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <utility>

namespace kelo::features {

namespace {

using kelo::core::ParameterAccess;

// Read directly by numeric id through the SDK rather than through a QV role.
constexpr int32_t kDmaStatusId = 24092;
// Each system-monitor channel array has this many elements; both access forms of getMonitorChannel
// are bounded by it.
constexpr uint32_t kMonitorChannels = 4;
// Reported when the queue-full status bit is set, whatever the queue counter reads.
constexpr uint32_t kQueueFullFillLevel = 2040;
constexpr int32_t kDebugFailure = FG_ERROR_LIBRARY;

using Getter = void (*)(AreaApplet&, int32_t, const ParameterAccess&);

// ---- family: cached values -------------------------------------------------

template <size_t Generator, auto Field>
void getPulseFormGeneratorCached(AreaApplet& applet, int32_t index, const ParameterAccess& access) {
    // Field is a pointer to a PulseFormGenerator member, so one template serves both the downscale
    // and the phase rows; the value comes from the cache with no hardware read.
    requireOut(access);
    access.write(applet.camera(index).state.cache.FG_TRIGGER_PULSEFORMGEN[Generator].*Field);
}

template <size_t Output> void getTriggerCameraGpo(AreaApplet& applet, int32_t index, const ParameterAccess& access) {
    // Per-camera GPO values come from that camera's own cache.
    requireOut(access);
    access.write(applet.camera(index).state.cache.FG_TRIGGERCAMERA_GPO[Output]);
}

// The digital outputs are board-wide: both ports read the same source table.
template <size_t Output> void getTriggerOutSelectGpo(AreaApplet& applet, int32_t, const ParameterAccess& access) {
    requireOut(access);
    access.write(applet.triggerOutputSources[Output]);
}

// Value's own type fixes the width written, e.g. int32_t{0} writes a 32-bit zero.
template <auto Value> void getConstant(AreaApplet&, int32_t, const ParameterAccess& access) {
    requireOut(access);
    access.write(Value);
}

// The numbers that differ between applets come from the profile; each is
// written as a 32-bit unsigned value.
uint32_t profileAppletVersion(const AppletProfile& p) {
    return p.appletVersion;
}
uint32_t profileAppletRevision(const AppletProfile& p) {
    return p.appletRevision;
}
uint32_t profilePipelineBits(const AppletProfile& p) {
    // pipelineBits is cast so that every profile value goes out as a 32-bit unsigned.
    return static_cast<uint32_t>(p.pipelineBits);
}
uint32_t profileLutBitsIn(const AppletProfile& p) {
    return p.lookupTable.bitsIn;
}
uint32_t profileLutBitsOut(const AppletProfile& p) {
    return p.lookupTable.bitsOut;
}

template <uint32_t (*Value)(const AppletProfile&)>
void getProfileValue(AreaApplet& applet, int32_t, const ParameterAccess& access) {
    requireOut(access);
    access.write(Value(applet.profile));
}

void getHapFile(AreaApplet& applet, int32_t, const ParameterAccess& access) {
    requireOut(access);
    access.writeText(applet.hapFileName());
}

// ---- family: direct reads ------------------------------------------------------

template <BoardQv Parameter, int32_t Type>
void getShared(AreaApplet& applet, int32_t index, const ParameterAccess& access) {
    // Reads a board-level QV straight into the caller's buffer at the type the template names, on
    // the camera's DMA channel; the buffer must be large enough for that type, e.g. a text buffer
    // for the applet id.
    requireOut(access);
    applet.qv().read(Parameter, access.value, applet.camera(index).dma, Type);
}

void getDmaStatus(AreaApplet& applet, int32_t index, const ParameterAccess& access) {
    requireOut(access);
    const int32_t result =
        applet.sdkGetParameterWithType(kDmaStatusId, access.value, applet.camera(index).dma, FG_TYPE_UINT32);
    // A nonzero SDK result is thrown unchanged, so the caller sees the SDK's own error code.
    if (result != 0) {
        throw result;
    }
}

// ---- family: converted reads ----------------------------------------------------

uint32_t readShared(AreaApplet& applet, const Camera& camera, BoardQv parameter) {
    uint32_t value = 0;
    applet.qv().read(parameter, &value, camera.dma, FG_TYPE_UINT32);
    return value;
}

void getTriggerInputDebounce(AreaApplet& applet, int32_t index, const ParameterAccess& access) {
    requireOut(access);
    const uint32_t steps =
        readShared(applet, applet.camera(index), BoardQv::ProcessT_Trigger_TriggerInput_Debounce8_Prescale_Period);
    // Each prescale step is multiplied by 8 and by 3 and divided by 1000, e.g. 125 steps give 3.0.
    access.write(steps * 8.0 * 3.0 / 1000.0);
}

// A period counter of 8 ns ticks as a frequency; a period of 0 reads as
// positive infinity.
template <CameraQv Role> void getFrequencyOfPeriod(AreaApplet& applet, int32_t index, const ParameterAccess& access) {
    // A 125,000-tick period gives 1 / (125,000 × 8 ns) = 1000.0. In the table the minimum
    // frequency reads the maximum-period counter and the maximum frequency the minimum one, since
    // a longer period is a lower frequency.
    requireOut(access);
    const uint32_t ticks = readCameraValue(applet, applet.camera(index), Role);
    access.write(1.0 / (ticks * 8.0 * 1e-9));
}

template <size_t Generator, bool Width>
void getPulseFormGeneratorTime(AreaApplet& applet, int32_t index, const ParameterAccess& access) {
    // One row per generator; column 0 is the delay counter and column 1 the width counter, picked
    // by the Width template flag.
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
    const Camera camera = applet.camera(index);
    uint64_t ticks = 0;
    applet.readCameraQv(camera, kRoles[Generator][Width ? 1 : 0], &ticks, FG_TYPE_UINT32);
    // 250 ticks give 250 × 8 / 1000 = 2.0.
    access.write(static_cast<double>(ticks) * 8.0 / 1000.0);
}

void getTriggerFramesPerSecond(AreaApplet& applet, int32_t index, const ParameterAccess& access) {
    requireOut(access);
    const double frequency = applet.camera(index).state.cache.FG_TRIGGER_FRAMESPERSECOND;
    // The cached rate is turned into a period and straight back with the same factors, so the
    // result equals the cached value up to rounding: 10.0 gives a period of 12,500,000 and then
    // 10.0 again.
    const double period = 1.0 / ((frequency * 8.0) * 1e-9);
    access.write(1.0 / ((period * 8.0) * 1e-9));
}

// ---- family: combined readings ------------------------------------------------------

constexpr int32_t kGeneratorMode = 1;
// Cached FG_AREATRIGGERMODE values, next to kGeneratorMode above, and the FG_TRIGGERSTATE value
// for which triggerQueueFillLevel reports 0.
constexpr int32_t kSynchronizedMode = 3;
constexpr int32_t kSoftwareMode = 4;
constexpr int32_t kAsyncStopState = 1;

// Three bits per camera in the trigger block's status word.
uint32_t queueStatusBit(AreaApplet& applet, const Camera& camera, uint32_t bit) {
    const uint32_t status = readShared(applet, camera, BoardQv::ProcessT_Trigger_Monitoring_ReadQueueStatus_Status);
    // Camera c owns bits 3c to 3c + 2: bit 0 is read as exceeded period limits, bit 1 as queue
    // full and bit 2 as missing frame response, so camera 1's bit 2 is bit 5 of the word.
    return (status >> (3 * camera.index + bit)) & 1u;
}

bool generatorDrivesTrigger(const ProcessCache& cache) {
    return cache.FG_AREATRIGGERMODE == kGeneratorMode || cache.FG_AREATRIGGERMODE == kSynchronizedMode;
}

void getExceededPeriodLimits(AreaApplet& applet, int32_t index, const ParameterAccess& access) {
    requireOut(access);
    const Camera camera = applet.camera(index);
    // In generator or synchronised mode this reports 0 without reading the status word.
    const int32_t exceeded = generatorDrivesTrigger(camera.state.cache) ? 0 : queueStatusBit(applet, camera, 0);
    access.write(exceeded);
}

void getMissingCameraFrameResponse(AreaApplet& applet, int32_t index, const ParameterAccess& access) {
    requireOut(access);
    access.write(static_cast<int32_t>(queueStatusBit(applet, applet.camera(index), 2)));
}

void getTriggerQueueFillLevel(AreaApplet& applet, int32_t index, const ParameterAccess& access) {
    requireOut(access);
    // Shares triggerQueueFillLevel with the software-trigger fill level below.
    access.write(triggerQueueFillLevel(applet, applet.camera(index)));
}

void getSoftwareTriggerIsBusy(AreaApplet& applet, int32_t index, const ParameterAccess& access) {
    requireOut(access);
    access.write(static_cast<int32_t>(softwareTriggerIsBusy(applet, applet.camera(index))));
}

// ---- family: image buffer status ------------------------------------------------------

uint32_t overflowFlag(AreaApplet& applet, const Camera& camera) {
    return readCameraValue(applet, camera, CameraQv::ProcessN_Overflow_OverflowOccurred);
}

uint32_t fillLevel(AreaApplet& applet, const Camera& camera) {
    // An overflow reports 100 whatever the counter says.
    if (overflowFlag(applet, camera) == 1) {
        return 100;
    }
    // A profile hook, when present, replaces the DRAM fill counter.
    if (applet.profile.bufferFillLevel != nullptr) {
        return applet.profile.bufferFillLevel(applet, camera.index);
    }
    return readCameraValue(applet, camera, CameraQv::ProcessN_Buffer_0_DRAM_FillLevel);
}

uint32_t extendedCameraStatus(AreaApplet& applet, const Camera& camera) {
    const uint32_t level = fillLevel(applet, camera);
    const uint32_t overflow = overflowFlag(applet, camera) & 1u;
    const uint32_t quarter = level < 25 ? 0 : level < 50 ? 1 : level < 75 ? 2 : 3;
    // Bit 0 is always set, bit 5 holds the overflow flag and bits 6 and 7 the quarter: level 60
    // without overflow gives 1 + 32 × 4 = 129, and an overflow, which forces level 100, gives 1 +
    // 32 × 7 = 225.
    return 1 + 32 * (2 * quarter + overflow);
}

void getFillLevel(AreaApplet& applet, int32_t index, const ParameterAccess& access) {
    requireOut(access);
    access.write(fillLevel(applet, applet.camera(index)));
}

void getCameraStatusExtended(AreaApplet& applet, int32_t index, const ParameterAccess& access) {
    requireOut(access);
    access.write(extendedCameraStatus(applet, applet.camera(index)));
}

// Bit 0 of the extended status, which is always set: a camera whose status
// can be read reports 1.
void getCameraStatus(AreaApplet& applet, int32_t index, const ParameterAccess& access) {
    requireOut(access);
    access.write(extendedCameraStatus(applet, applet.camera(index)) & 1u);
}

void getSoftwareTriggerQueueFillLevel(AreaApplet& applet, int32_t index, const ParameterAccess& access) {
    requireOut(access);
    const Camera camera = applet.camera(index);
    uint32_t level = 0;
    if (camera.state.cache.FG_AREATRIGGERMODE == kSoftwareMode) {
        // Outside software mode the level is 0 with no hardware read; inside it, the hardware
        // queue level is multiplied by the cached pulse multiplier, e.g. 5 queued with a
        // multiplier of 3 reads 15.
        level = u32(camera.state.cache.FG_TRIGGER_MULTIPLY_PULSES) * triggerQueueFillLevel(applet, camera);
    }
    access.write(level);
}

// ---- family: debug points ----------------------------------------------------------------

// Reads one value of the selected debug point; every failure is the debug
// points' code.
void readDebugPoint(AreaApplet& applet, const Camera& camera, const char* suffix, void* value, int32_t type) {
    // The name is built the way DebugInject::idOf builds it, from the camera's process prefix, the
    // entry path cut at the design text field size and the suffix; the id goes straight to the
    // read, only the read's result is checked, and any failure becomes kDebugFailure.
    const kelo::applet::DebugEntry* entry = selectedDebugEntry(camera);
    if (entry == nullptr) {
        throw int32_t{kDebugFailure};
    }
    char name[2048];
    std::snprintf(name, sizeof name, "%s%.*s%s", applet.processPrefixes[static_cast<size_t>(camera.index)].c_str(),
                  static_cast<int>(kelo::applet::kDesignTextFieldSize), entry->path, suffix);
    const int32_t id = applet.sdkGetParameterIdByName(name);
    if (applet.sdkGetParameterWithType(id, value, camera.dma, type) != 0) {
        throw int32_t{kDebugFailure};
    }
}

bool monitorSelected(const Camera& camera) {
    const kelo::applet::DebugEntry* entry = selectedDebugEntry(camera);
    // An entry of type 1 counts as a monitor; no selected entry counts as not a monitor.
    return entry != nullptr && entry->type == 1;
}

uint32_t debugOperationMode(AreaApplet& applet, const Camera& camera) {
    uint32_t mode = 0;
    readDebugPoint(applet, camera, "_OperationMode", &mode, FG_TYPE_UINT32);
    return mode;
}

void getDebugInEnable(AreaApplet& applet, int32_t index, const ParameterAccess& access) {
    requireOut(access);
    // Taken from bit 0 of the hardware's operation mode at each call, not from the cache.
    access.write(static_cast<int32_t>(debugOperationMode(applet, applet.camera(index)) & 1u));
}

void getDebugOutEnable(AreaApplet& applet, int32_t index, const ParameterAccess& access) {
    requireOut(access);
    const Camera camera = applet.camera(index);
    const int32_t enabled =
        monitorSelected(camera) ? static_cast<int32_t>((debugOperationMode(applet, camera) >> 1) & 1u) : 0;
    access.write(enabled);
}

// Suffix is a pointer template argument, so it must name an object with linkage such as kXPosition
// below; for a non-monitor point the value stays 0 and nothing is read.
template <const char* Suffix>
void getDebugObservation(AreaApplet& applet, int32_t index, const ParameterAccess& access) {
    requireOut(access);
    const Camera camera = applet.camera(index);
    uint32_t value = 0;
    if (monitorSelected(camera)) {
        readDebugPoint(applet, camera, Suffix, &value, FG_TYPE_UINT32);
    }
    access.write(value);
}

constexpr char kXPosition[] = "_XPosition";
constexpr char kYPosition[] = "_YPosition";
constexpr char kPixelValue[] = "_PixelValue";

void getDebugReady(AreaApplet& applet, int32_t index, const ParameterAccess& access) {
    requireOut(access);
    int32_t ready = 0;
    // Read whatever the type of the selected point, unlike the observations above.
    readDebugPoint(applet, applet.camera(index), "_Inject_ReadyForInjection", &ready, FG_TYPE_UINT32);
    access.write(ready);
}

void getDebugFile(AreaApplet& applet, int32_t index, const ParameterAccess& access) {
    requireOut(access);
    // strnlen stops at 255 of the 256 zeroed bytes, so the text never runs past the buffer even if
    // the SDK fills all of it.
    char file[256] = {};
    readDebugPoint(applet, applet.camera(index), "_DebugFile", file, FG_TYPE_CHAR_BUFFER);
    access.writeText(std::string_view(file, strnlen(file, sizeof file - 1)));
}

void getDebugSourceName(AreaApplet& applet, int32_t index, const ParameterAccess& access) {
    requireOut(access);
    const kelo::applet::DebugEntry* entry = selectedDebugEntry(applet.camera(index));
    // No selected entry gives empty text; the name is bounded by its field size in case it fills
    // the field without a terminator.
    access.writeText(entry != nullptr ? std::string_view(entry->name, strnlen(entry->name, sizeof entry->name))
                                      : std::string_view());
}

// ---- family: arrays ------------------------------------------------------------------------

template <auto Table> void getLutValue(AreaApplet& applet, int32_t index, const ParameterAccess& access) {
    requireOut(access);
    const auto& table = applet.camera(index).state.cache.*Table;
    // The field form copies a run of count elements starting at index; the checks keep index below
    // the size and index + count within it without computing that sum, e.g. with 1024 elements,
    // index 1000 and count 30 fail because 1000 > 994. A count of 0 at a valid index copies
    // nothing.
    if (FieldAccess* field = access.fieldAccess()) {
        // 32-bit elements only: the table holds nothing wider.
        if ((field->kind != 1 && field->kind != 2) || field->data == nullptr || field->index >= table.size() ||
            field->count > table.size() || field->index > table.size() - field->count) {
            throw int32_t{FG_ERROR_INVALID_PARAMETER};
        }
        std::memcpy(field->data, table.data() + field->index, size_t{field->count} * sizeof(int32_t));
        return;
    }
    IndexedValue* element = access.indexedValue();
    if (element->index >= table.size()) {
        throw int32_t{FG_ERROR_INVALID_PARAMETER};
    }
    // The element form returns one value as unsigned 32 bits, so a stored -1 reads as 4294967295.
    element->value = static_cast<uint32_t>(table[element->index]);
}

template <BoardQv Channels> void getMonitorChannel(AreaApplet& applet, int32_t index, const ParameterAccess& access) {
    requireOut(access);
    const uint32_t dma = applet.camera(index).dma;
    if (FieldAccess* field = access.fieldAccess()) {
        // The same bounds over the four channels: index 3 with count 2 fails since 3 > 2.
        if (field->index >= kMonitorChannels || field->count > kMonitorChannels ||
            field->index > kMonitorChannels - field->count) {
            throw int32_t{FG_ERROR_INVALID_PARAMETER};
        }
        // The field request itself is passed to the read as FG_TYPE_FIELD_ACCESS.
        applet.qv().read(Channels, field, dma, FG_TYPE_FIELD_ACCESS);
        return;
    }
    // Without a field request, the caller's value is taken as an IndexedDouble holding the channel
    // index.
    auto* element = static_cast<IndexedDouble*>(access.value);
    if (element->index >= kMonitorChannels) {
        throw int32_t{FG_ERROR_INVALID_PARAMETER};
    }
    applet.qv().read(Channels, element, dma, FG_TYPE_INDEXED_DOUBLE);
}

// ---- the table --------------------------------------------------------------------------------

template <size_t... Output> constexpr auto gpoGetters(std::index_sequence<Output...>) {
    // Builds 2N rows for outputs 0 to N-1: first the per-camera GPO getters at
    // FG_TRIGGERCAMERA_GPO0 + k, then the board-wide select getters at FG_TRIGGEROUT_SELECT_GPO_0
    // + k, relying on both id runs being consecutive.
    return std::array<HandlerRow, 2 * sizeof...(Output)>{
        HandlerRow{idOf(Param::FG_TRIGGERCAMERA_GPO0) + static_cast<int32_t>(Output), nullptr,
                   &getTriggerCameraGpo<Output>}...,
        HandlerRow{idOf(Param::FG_TRIGGEROUT_SELECT_GPO_0) + static_cast<int32_t>(Output), nullptr,
                   &getTriggerOutSelectGpo<Output>}...};
}

template <size_t G> constexpr std::array<HandlerRow, 4> pulseFormGeneratorGetters() {
    // Each generator takes four consecutive ids, so generator 2's rows start 8 ids past
    // FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE, in the order downscale, phase, delay, width.
    constexpr int32_t base = idOf(Param::FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE) + 4 * static_cast<int32_t>(G);
    return {HandlerRow{base, nullptr, &getPulseFormGeneratorCached<G, &ProcessCache::PulseFormGenerator::downscale>},
            HandlerRow{base + 1, nullptr,
                       &getPulseFormGeneratorCached<G, &ProcessCache::PulseFormGenerator::downscalePhase>},
            HandlerRow{base + 2, nullptr, &getPulseFormGeneratorTime<G, false>},
            HandlerRow{base + 3, nullptr, &getPulseFormGeneratorTime<G, true>}};
}

// Every row here has a null setter column; the GPO and pulse-form generator rows are added by
// allGetters rather than listed here.
constexpr HandlerRow kGetters[] = {
    // cached values
    KELO_CACHED_ROW(FG_TIMEOUT),
    KELO_CACHED_ROW(FG_CXP_TRIGGER_PACKET_MODE),
    KELO_CACHED_ROW(FG_DEBUGSOURCE),
    KELO_CACHED_ROW(FG_DEBUGINSERT),
    KELO_CACHED_ROW(FG_DEBUGWRITEPIXEL),
    KELO_CACHED_ROW(FG_DEBUGWRITEFLAG),
    KELO_CACHED_ROW(FG_IMG_SELECT_PERIOD),
    KELO_CACHED_ROW(FG_IMG_SELECT),
    KELO_CACHED_ROW(FG_LUT_TYPE),
    KELO_CACHED_ROW(FG_PROCESSING_OFFSET),
    KELO_CACHED_ROW(FG_PROCESSING_GAIN),
    KELO_CACHED_ROW(FG_PROCESSING_GAMMA),
    KELO_CACHED_ROW(FG_PROCESSING_INVERT),
    KELO_CACHED_ROW(FG_AREATRIGGERMODE),
    KELO_CACHED_ROW(FG_TRIGGERSTATE),
    KELO_CACHED_ROW(FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CLEAR),
    KELO_CACHED_ROW(FG_TRIGGERIN_SRC),
    KELO_CACHED_ROW(FG_TRIGGERIN_POLARITY),
    KELO_CACHED_ROW(FG_TRIGGERIN_DOWNSCALE),
    KELO_CACHED_ROW(FG_TRIGGERIN_DOWNSCALE_PHASE),
    KELO_CACHED_ROW(FG_SENDSOFTWARETRIGGER),
    KELO_CACHED_ROW(FG_TRIGGERIN_STATS_SOURCE),
    KELO_CACHED_ROW(FG_TRIGGERIN_STATS_POLARITY),
    KELO_CACHED_ROW(FG_TRIGGERIN_STATS_PULSECOUNT_CLEAR),
    KELO_CACHED_ROW(FG_TRIGGERIN_STATS_MINMAXFREQUENCY_CLEAR),
    KELO_CACHED_ROW(FG_TRIGGER_MULTIPLY_PULSES),
    KELO_CACHED_ROW(FG_TRIGGERQUEUE_MODE),
    KELO_CACHED_ROW(FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_ON_THRESHOLD),
    KELO_CACHED_ROW(FG_TRIGGER_QUEUE_FILLLEVEL_EVENT_OFF_THRESHOLD),
    KELO_CACHED_ROW(FG_TRIGGERCAMERA_OUT_SELECT),
    KELO_CACHED_ROW(FG_TRIGGEROUT_STATS_SOURCE),
    KELO_CACHED_ROW(FG_TRIGGEROUT_STATS_PULSECOUNT_CLEAR),
    KELO_CACHED_ROW(FG_MISSING_CAMERA_FRAME_RESPONSE_CLEAR),
    KELO_CACHED_ROW(FG_TRIGGER_OUTPUT_EVENT_SELECT),
    KELO_CACHED_ROW(FG_TRIGGERIN_BYPASS_SRC),
    KELO_CACHED_ROW(FG_TRIGGEROUT_SELECT0),
    KELO_CACHED_ROW(FG_TRIGGEROUT_SELECT1),
    KELO_GETTER_ROW(FG_DEBUGSAVECONFIG, &getCachedText<&ProcessCache::FG_DEBUGSAVECONFIG>),
    KELO_GETTER_ROW(FG_LUT_CUSTOM_FILE, &getCachedText<&ProcessCache::FG_LUT_CUSTOM_FILE>),
    KELO_GETTER_ROW(FG_LUT_SAVE_FILE, &getCachedText<&ProcessCache::FG_LUT_SAVE_FILE>),
    // constants
    KELO_GETTER_ROW(FG_APPLET_VERSION, &getProfileValue<&profileAppletVersion>),
    KELO_GETTER_ROW(FG_APPLET_REVISION, &getProfileValue<&profileAppletRevision>),
    KELO_GETTER_ROW(FG_PIXELDEPTH, &getProfileValue<&profilePipelineBits>),
    KELO_GETTER_ROW(FG_LUT_IMPLEMENTATION_TYPE, &getConstant<int32_t{0}>),
    KELO_GETTER_ROW(FG_LUT_IN_BITS, &getProfileValue<&profileLutBitsIn>),
    KELO_GETTER_ROW(FG_LUT_OUT_BITS, &getProfileValue<&profileLutBitsOut>),
    KELO_GETTER_ROW(FG_HAP_FILE, &getHapFile),
    // the design, read at every call
    KELO_GETTER_ROW(FG_APPLET_ID, (&getShared<BoardQv::Process0_AppletProperties_AppletUid, FG_TYPE_CHAR_BUFFER>)),
    KELO_GETTER_ROW(FG_APPLET_BUILD_TIME,
                    (&getShared<BoardQv::Process0_AppletProperties_BuildTime, FG_TYPE_CHAR_BUFFER>)),
    KELO_GETTER_ROW(FG_SYSTEMMONITOR_FPGA_TEMPERATURE,
                    (&getShared<BoardQv::Process0_BoardStatus_FpgaTemperature, FG_TYPE_DOUBLE>)),
    KELO_GETTER_ROW(FG_SYSTEMMONITOR_FPGA_VCC_INT,
                    (&getShared<BoardQv::Process0_BoardStatus_FpgaVccInt, FG_TYPE_DOUBLE>)),
    KELO_GETTER_ROW(FG_SYSTEMMONITOR_FPGA_VCC_AUX,
                    (&getShared<BoardQv::Process0_BoardStatus_FpgaVccAux, FG_TYPE_DOUBLE>)),
    KELO_GETTER_ROW(FG_SYSTEMMONITOR_BOARD_POWER,
                    (&getShared<BoardQv::Process0_BoardStatus_BoardPower, FG_TYPE_DOUBLE>)),
    KELO_GETTER_ROW(FG_SYSTEMMONITOR_CXP_CHIP_TEMPERATURE,
                    (&getShared<BoardQv::Process0_BoardStatus_CxpChipTemperature, FG_TYPE_DOUBLE>)),
    KELO_GETTER_ROW(FG_SYSTEMMONITOR_RAM_CHIP_TEMPERATURE,
                    (&getShared<BoardQv::Process0_BoardStatus_RamChipTemperature, FG_TYPE_DOUBLE>)),
    KELO_GETTER_ROW(FG_SYSTEMMONITOR_CXP_POWER_REGULATOR_TEMPERATURE,
                    (&getShared<BoardQv::Process0_BoardStatus_CxpPowerRegulatorTemperature, FG_TYPE_DOUBLE>)),
    KELO_GETTER_ROW(FG_SYSTEMMONITOR_POWER_REGULATOR_TEMPERATURE,
                    (&getShared<BoardQv::Process0_BoardStatus_PowerRegulatorTemperature, FG_TYPE_DOUBLE>)),
    KELO_GETTER_ROW(FG_SYSTEMMONITOR_FPGA_DNA, (&getShared<BoardQv::Process0_BoardStatus_FpgaDNA, FG_TYPE_UINT64>)),
    KELO_GETTER_ROW(FG_DIGIO_INPUT,
                    (&getShared<BoardQv::ProcessT_Trigger_TriggerInput_InputStatus_Status, FG_TYPE_UINT32>)),
    KELO_GETTER_ROW(FG_TRIGGERCAMERA_INPUT_MONITOR,
                    &getCameraValue<CameraQv::ProcessN_Camera_StatusTriggerICam_Status>),
    KELO_GETTER_ROW(FG_TRIGGERCAMERA_GPI_MONITOR, &getCameraValue<CameraQv::ProcessN_Camera_StatusGPICam_Status>),
    KELO_GETTER_ROW(FG_TRIGGERIN_STATS_PULSECOUNT,
                    &getCameraValue<CameraQv::ProcessT_Trigger_TriggerCamN_InputStatistics_ReadPulses_Status>),
    KELO_GETTER_ROW(FG_TRIGGEROUT_STATS_PULSECOUNT,
                    &getCameraValue<CameraQv::ProcessT_Trigger_TriggerCamN_OutputStatistics_ReadPulses_Status>),
    KELO_GETTER_ROW(FG_DMASTATUS, &getDmaStatus),
    KELO_GETTER_ROW(FG_OVERFLOW, &getCameraValue<CameraQv::ProcessN_Overflow_OverflowOccurred>),
    KELO_GETTER_ROW(FG_FILLLEVEL, &getFillLevel),
    KELO_GETTER_ROW(FG_CAMSTATUS_EXTENDED, &getCameraStatusExtended),
    KELO_GETTER_ROW(FG_CAMSTATUS, &getCameraStatus),
    // conversions and combinations
    KELO_GETTER_ROW(FG_TRIGGERIN_DEBOUNCE, &getTriggerInputDebounce),
    KELO_GETTER_ROW(FG_TRIGGERIN_STATS_FREQUENCY,
                    &getFrequencyOfPeriod<CameraQv::ProcessT_Trigger_TriggerCamN_InputStatistics_ReadPeriod_Status>),
    KELO_GETTER_ROW(FG_TRIGGERIN_STATS_MINFREQUENCY,
                    &getFrequencyOfPeriod<CameraQv::ProcessT_Trigger_TriggerCamN_InputStatistics_ReadMax_Status>),
    KELO_GETTER_ROW(FG_TRIGGERIN_STATS_MAXFREQUENCY,
                    &getFrequencyOfPeriod<CameraQv::ProcessT_Trigger_TriggerCamN_InputStatistics_ReadMin_Status>),
    KELO_GETTER_ROW(FG_TRIGGER_FRAMESPERSECOND, &getTriggerFramesPerSecond),
    KELO_GETTER_ROW(FG_TRIGGER_EXCEEDED_PERIOD_LIMITS, &getExceededPeriodLimits),
    KELO_GETTER_ROW(FG_MISSING_CAMERA_FRAME_RESPONSE, &getMissingCameraFrameResponse),
    KELO_GETTER_ROW(FG_TRIGGERQUEUE_FILLLEVEL, &getTriggerQueueFillLevel),
    KELO_GETTER_ROW(FG_SOFTWARETRIGGER_IS_BUSY, &getSoftwareTriggerIsBusy),
    KELO_GETTER_ROW(FG_SOFTWARETRIGGER_QUEUE_FILLLEVEL, &getSoftwareTriggerQueueFillLevel),
    // debug points
    KELO_GETTER_ROW(FG_DEBUGINENABLE, &getDebugInEnable),
    KELO_GETTER_ROW(FG_DEBUGOUTENABLE, &getDebugOutEnable),
    KELO_GETTER_ROW(FG_DEBUGOUTXPOS, &getDebugObservation<kXPosition>),
    KELO_GETTER_ROW(FG_DEBUGOUTYPOS, &getDebugObservation<kYPosition>),
    KELO_GETTER_ROW(FG_DEBUGOUTPIXEL, &getDebugObservation<kPixelValue>),
    KELO_GETTER_ROW(FG_DEBUGREADY, &getDebugReady),
    KELO_GETTER_ROW(FG_DEBUGFILE, &getDebugFile),
    KELO_GETTER_ROW(FG_DEBUGSOURCENAME, &getDebugSourceName),
    // arrays
    KELO_GETTER_ROW(FG_LUT_VALUE_RED, &getLutValue<&ProcessCache::FG_LUT_VALUE_RED>),
    KELO_GETTER_ROW(FG_LUT_VALUE_GREEN, &getLutValue<&ProcessCache::FG_LUT_VALUE_GREEN>),
    KELO_GETTER_ROW(FG_LUT_VALUE_BLUE, &getLutValue<&ProcessCache::FG_LUT_VALUE_BLUE>),
    // a gray pipeline's one table is the first colour's
    KELO_GETTER_ROW(FG_LUT_VALUE, &getLutValue<&ProcessCache::FG_LUT_VALUE_RED>),
    KELO_GETTER_ROW(FG_SYSTEMMONITOR_CHANNEL_CURRENT, &getMonitorChannel<BoardQv::Process0_BoardStatus_ChannelCurrent>),
    KELO_GETTER_ROW(FG_SYSTEMMONITOR_CHANNEL_VOLTAGE, &getMonitorChannel<BoardQv::Process0_BoardStatus_ChannelVoltage>),
};

std::vector<HandlerRow> allGetters() {
    // Concatenates the fixed table, then the GPO rows, then generators 0 to 3 in order.
    std::vector<HandlerRow> rows(std::begin(kGetters), std::end(kGetters));
    const auto gpo = gpoGetters(std::make_index_sequence<kGpoCount>{});
    rows.insert(rows.end(), gpo.begin(), gpo.end());
    for (const auto& generator : {pulseFormGeneratorGetters<0>(), pulseFormGeneratorGetters<1>(),
                                  pulseFormGeneratorGetters<2>(), pulseFormGeneratorGetters<3>()}) {
        rows.insert(rows.end(), generator.begin(), generator.end());
    }
    return rows;
}

} // namespace

// Reports 0 without a read in generator or synchronised mode or when the trigger state is
// kAsyncStopState. Otherwise a set queue-full bit gives 2040, a nonzero queue counter gives its
// own value, and an empty counter gives 1 while MaximumReached reads 0 and 0 once it reads
// nonzero.
uint32_t triggerQueueFillLevel(AreaApplet& applet, const Camera& camera) {
    const ProcessCache& cache = camera.state.cache;
    if (generatorDrivesTrigger(cache) || cache.FG_TRIGGERSTATE == kAsyncStopState) {
        return 0;
    }
    if (queueStatusBit(applet, camera, 1) != 0) {
        return kQueueFullFillLevel;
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

// Busy only in software mode, and there when MaximumReached reads 0 or the queue counter is
// nonzero: MaximumReached 1 with an empty queue is the one idle reading.
uint32_t softwareTriggerIsBusy(AreaApplet& applet, const Camera& camera) {
    if (camera.state.cache.FG_AREATRIGGERMODE != kSoftwareMode) {
        return 0;
    }
    const uint32_t maximumReached = readCameraValue(
        applet, camera, CameraQv::ProcessT_Trigger_TriggerCamN_Generators_Generator_MaximumReached_Status);
    const uint32_t queued =
        readCameraValue(applet, camera, CameraQv::ProcessT_Trigger_TriggerCamN_Generators_QueueValue_Status);
    return maximumReached == 0 || queued != 0 ? 1 : 0;
}

std::span<const HandlerRow> getterHandlers() {
    // Built once on the first call as a function-local static and never changed afterwards, so the
    // returned span stays valid for the program's lifetime.
    static const std::vector<HandlerRow> rows = allGetters();
    return rows;
}

} // namespace kelo::features
