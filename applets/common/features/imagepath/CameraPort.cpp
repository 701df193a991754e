// The camera port: the SDK's acquisition timeout and the CoaXPress trigger
// packets, each set through its cached cell and read from it.
#include <features/families/ComposedApplet.h>
#include <features/framework/CellHandlers.h>
#include <features/imagepath/CameraPort.h>
#include <features/imagepath/ImagePath.h>

#include <features/framework/ParameterRanges.h>

namespace kelo::features {

namespace {

using kelo::core::ParameterAccess;
using kelo::features::requireRange;
using kelo::features::Rollback;

// The SDK parameter id that the timeout setter writes its seconds to for the camera's DMA channel.
constexpr int32_t kSdkTimeoutId = 600;

void setTimeout(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    // The first lambda checks the value as unsigned, widened to 64 bits, against the published
    // timeout range. The second lambda passes the same unsigned seconds to the SDK. A non-zero SDK
    // result is thrown as the error code.
    setCell(
        camera, access, &cachedField<int32_t, &ImagePathCells::FG_TIMEOUT>,
        [](int32_t v) { requireRange(uint64_t{u32(v)}, kMinTimeoutSeconds, kMaxTimeoutSeconds); },
        [&](int32_t v, Rollback&) {
            const uint32_t seconds = u32(v);
            const int32_t result = applet.sdkSetParameterWithType(kSdkTimeoutId, &seconds, camera.dma, FG_TYPE_UINT32);
            if (result != 0) {
                throw result;
            }
        });
}

// The timeout row pairs its setter with a getter from the cached cell. The trigger packet mode is
// checked against triggerPacketModeRows and written unchanged through &same to the camera's
// TxTriggerPacketMode. Its getter is the cached row.
const HandlerRow kRows[] = {
    {idOf(Param::FG_TIMEOUT), &setTimeout, &getCached<&ImagePathCells::FG_TIMEOUT>},
    KELO_SETTER_ROW(FG_CXP_TRIGGER_PACKET_MODE, writeEnumerated<&ImagePathCells::FG_CXP_TRIGGER_PACKET_MODE>(
                                                    applet, camera, access, triggerPacketModeRows,
                                                    {{CameraQv::ProcessN_Camera_Camera_TxTriggerPacketMode, &same}})),
    KELO_CACHED_ROW(ImagePathCells, FG_CXP_TRIGGER_PACKET_MODE),
};

} // namespace

// Returns the camera port's rows from their static array.
std::span<const HandlerRow> cameraPortHandlers() {
    return kRows;
}

} // namespace kelo::features
