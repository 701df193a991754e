// Getters of the board's and the design's status: image-buffer fill level,
// overflow and camera status, DMA status, the system monitor, and the
// applet's properties (version, pipeline depth, package, design identity).
// They only read: the profile, the design through the SDK, or both.
#include <features/families/ComposedApplet.h>
#include <features/framework/CellHandlers.h>
#include <features/imagepath/ImagePath.h>

namespace kelo::features {

namespace {

using kelo::core::ParameterAccess;

// The SDK parameter id that getDmaStatus reads for the camera's DMA channel; the status is read on
// each call and never cached.
constexpr int32_t kDmaStatusId = 24092;
// The number of entries in each per-channel monitor value; getMonitorChannel refuses any index or
// field window that reaches past it.
constexpr uint32_t kMonitorChannels = 4;

// ---- applet properties -----------------------------------------------------------------

// The numbers that differ between applets come from the profile; each is
// written as a 32-bit unsigned value.
uint32_t profileAppletVersion(const AppletProfile& p) {
    return p.imagePath.appletVersion;
}
uint32_t profileAppletRevision(const AppletProfile& p) {
    return p.imagePath.appletRevision;
}
uint32_t profilePipelineBits(const AppletProfile& p) {
    // The pipeline's bit count is converted to the unsigned 32-bit form the profile getter writes,
    // and is published as FG_PIXELDEPTH.
    return static_cast<uint32_t>(p.imagePath.pipelineBits);
}

// Writes the name of the applet's package file as text. Like every getter here, it first requires
// an output access.
void getHapFile(Applet& applet, const Camera&, const ParameterAccess& access) {
    requireOut(access);
    access.writeText(applet.packageFileName());
}

// ---- DMA and image buffer status --------------------------------------------------------

void getDmaStatus(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    requireOut(access);
    // The SDK writes straight into the caller's value as a 32-bit unsigned read for this camera's
    // DMA channel. A non-zero SDK result is thrown as the error code, which is how these handlers
    // report failure.
    const int32_t result = applet.sdkGetParameterWithType(kDmaStatusId, access.value, camera.dma, FG_TYPE_UINT32);
    if (result != 0) {
        throw result;
    }
}

// The design's overflow flag for this camera. fillLevel and extendedCameraStatus treat the value 1
// as an overflow.
uint32_t overflowFlag(Applet& applet, const Camera& camera) {
    return readCameraValue(applet, camera, CameraQv::ProcessN_Overflow_OverflowOccurred);
}

// An overflow reports a full buffer (100) before anything else is read. Otherwise a profile's own
// fill-level hook takes the place of the design's DRAM fill level of buffer 0.
uint32_t fillLevel(Applet& applet, const Camera& camera) {
    if (overflowFlag(applet, camera) == 1) {
        return 100;
    }
    if (applet.profile.imagePath.bufferFillLevel != nullptr) {
        return applet.profile.imagePath.bufferFillLevel(applet, camera);
    }
    return readCameraValue(applet, camera, CameraQv::ProcessN_Buffer_0_DRAM_FillLevel);
}

// Packs the status as bit 0 always set, the overflow flag at 32 and the fill-level quarter at 64
// per step. Example: level 60 with no overflow gives quarter 2, so 1 + 32 * 4 = 129. After an
// overflow the level reads 100, so quarter 3 and overflow 1 give 1 + 32 * 7 = 225. The overflow
// flag is read twice here, once inside fillLevel and once directly.
uint32_t extendedCameraStatus(Applet& applet, const Camera& camera) {
    const uint32_t level = fillLevel(applet, camera);
    const uint32_t overflow = overflowFlag(applet, camera) & 1u;
    const uint32_t quarter = level < 25 ? 0 : level < 50 ? 1 : level < 75 ? 2 : 3;
    return 1 + 32 * (2 * quarter + overflow);
}

void getFillLevel(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    requireOut(access);
    access.write(fillLevel(applet, camera));
}

void getCameraStatusExtended(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    requireOut(access);
    access.write(extendedCameraStatus(applet, camera));
}

// Bit 0 of the extended status, which is always set: a camera whose status
// can be read reports 1.
void getCameraStatus(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    requireOut(access);
    access.write(extendedCameraStatus(applet, camera) & 1u);
}

// ---- system monitor ---------------------------------------------------------------------

template <BoardQv Channels>
void getMonitorChannel(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    // Two access forms are accepted: a field window over the channels, or one indexed double.
    requireOut(access);
    const uint32_t dma = camera.dma;
    if (FieldAccess* field = access.fieldAccess()) {
        // The window must fit inside the four channels. The last test is written as index > 4 -
        // count so that index + count cannot wrap. Example: index 2 with count 3 gives 2 > 1, so
        // it is refused. Index 0 with count 4 passes.
        if (field->index >= kMonitorChannels || field->count > kMonitorChannels ||
            field->index > kMonitorChannels - field->count) {
            throw int32_t{FG_ERROR_INVALID_PARAMETER};
        }
        applet.readBoardQv(Channels, field, dma, FG_TYPE_FIELD_ACCESS);
        return;
    }
    IndexedDouble* element = access.indexedDouble();
    // Without a field window the access must carry an indexed double. A missing one is refused the
    // same way as an index of 4 or more.
    if (element == nullptr || element->index >= kMonitorChannels) {
        throw int32_t{FG_ERROR_INVALID_PARAMETER};
    }
    applet.readBoardQv(Channels, element, dma, FG_TYPE_INDEXED_DOUBLE);
}

// Maps each parameter id to its getter only. Profile values come from the profile, board values
// through getShared with the SDK type named in each row, and camera values from this camera's
// design values.
const HandlerRow kGetters[] = {
    // applet properties
    KELO_GETTER_ROW(FG_APPLET_VERSION, &getProfileValue<&profileAppletVersion>),
    KELO_GETTER_ROW(FG_APPLET_REVISION, &getProfileValue<&profileAppletRevision>),
    KELO_GETTER_ROW(FG_PIXELDEPTH, &getProfileValue<&profilePipelineBits>),
    KELO_GETTER_ROW(FG_HAP_FILE, &getHapFile),
    KELO_GETTER_ROW(FG_APPLET_ID, (&getShared<BoardQv::Process0_AppletProperties_AppletUid, FG_TYPE_CHAR_BUFFER>)),
    KELO_GETTER_ROW(FG_APPLET_BUILD_TIME,
                    (&getShared<BoardQv::Process0_AppletProperties_BuildTime, FG_TYPE_CHAR_BUFFER>)),
    // system monitor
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
    KELO_GETTER_ROW(FG_SYSTEMMONITOR_CHANNEL_CURRENT, &getMonitorChannel<BoardQv::Process0_BoardStatus_ChannelCurrent>),
    KELO_GETTER_ROW(FG_SYSTEMMONITOR_CHANNEL_VOLTAGE, &getMonitorChannel<BoardQv::Process0_BoardStatus_ChannelVoltage>),
    // DMA, image buffer and camera status
    KELO_GETTER_ROW(FG_DMASTATUS, &getDmaStatus),
    KELO_GETTER_ROW(FG_OVERFLOW, &getCameraValue<CameraQv::ProcessN_Overflow_OverflowOccurred>),
    KELO_GETTER_ROW(FG_FILLLEVEL, &getFillLevel),
    KELO_GETTER_ROW(FG_CAMSTATUS_EXTENDED, &getCameraStatusExtended),
    KELO_GETTER_ROW(FG_CAMSTATUS, &getCameraStatus),
};

} // namespace

// Returns the file's getter table. The span refers to an array with static storage, so it stays
// valid for as long as the program runs.
std::span<const HandlerRow> boardStatusHandlers() {
    return kGetters;
}

} // namespace kelo::features
