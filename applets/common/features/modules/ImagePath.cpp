// The image path's shared steps: QV access of one camera, the image buffer,
// the camera simulator's sizes and rates, and access modes.
#include <features/modules/ImagePath.h>

#include <features/framework/ParameterRanges.h>

namespace kelo::features {

namespace {

using kelo::applet::refuse;
using kelo::applet::Rollback;

} // namespace

// ---- QV access of one camera -------------------------------------------------

void writeCameraValue(AreaApplet& applet, const Camera& camera, CameraQv role, uint32_t value) {
    // Passes the address of its by-value copy, tagged FG_TYPE_UINT32; writeImageBuffer and the
    // setters use it for each 32-bit write to a camera QV.
    applet.writeCameraQv(camera, role, &value, FG_TYPE_UINT32);
}

uint32_t readCameraValue(AreaApplet& applet, const Camera& camera, CameraQv role) {
    // Starts at 0, so the caller gets whatever readCameraQv leaves here, or 0 if it stores
    // nothing.
    uint32_t value = 0;
    applet.readCameraQv(camera, role, &value, FG_TYPE_UINT32);
    return value;
}

// ---- image buffer and Bayer phase -------------------------------------------

void writeImageBuffer(AreaApplet& applet, const Camera& camera, int32_t vantagePoint) {
    const ProcessCache& cache = camera.state.cache;
    uint32_t bits = 0;
    bool packed = false;
    // Only the bit depth of the cached pixel format is passed on to imageBufferValues below.
    kelo::applet::pixelFormatBitDepth(cache.FG_PIXELFORMAT, bits, packed);
    // Every input except the vantage point comes from the cache. Callers pass the vantage point
    // they are applying, and setVantagePoint passes its new value.
    const kelo::applet::ImageBufferValues values =
        kelo::applet::imageBufferValues(u32(cache.FG_SENSORWIDTH), vantagePoint, u32(cache.FG_XOFFSET),
                                        u32(cache.FG_WIDTH), u32(cache.FG_YOFFSET), u32(cache.FG_HEIGHT), bits);
    // All seven buffer QVs are rewritten on each call, even when a setter changed only one input.
    writeCameraValue(applet, camera, CameraQv::ProcessN_Buffer_0_SensorWidth, values.sensorWidth);
    writeCameraValue(applet, camera, CameraQv::ProcessN_Buffer_0_XMirror, values.xMirror);
    writeCameraValue(applet, camera, CameraQv::ProcessN_Buffer_0_PixelFormat, values.pixelFormat);
    writeCameraValue(applet, camera, CameraQv::ProcessN_Buffer_0_XLength, values.xLength);
    writeCameraValue(applet, camera, CameraQv::ProcessN_Buffer_0_XOffset, values.xOffset);
    writeCameraValue(applet, camera, CameraQv::ProcessN_Buffer_0_YLength, values.yLength);
    writeCameraValue(applet, camera, CameraQv::ProcessN_Buffer_0_YOffset, values.yOffset);
}

void colourWindowChanged(AreaApplet& applet, const Camera& camera, int32_t vantagePoint, Rollback& rollback) {
    // The colour hook is optional. A profile without one leaves a window change to the buffer
    // writes alone.
    if (applet.profile.colour.windowChanged != nullptr) {
        applet.profile.colour.windowChanged(applet, camera.index, vantagePoint, rollback);
    }
}

// ---- access modes ------------------------------------------------------------

void setAccessMode(AreaApplet& applet, const Camera& camera, Param parameter, int32_t access, Rollback& rollback) {
    // A parameter with no node for this camera is left untouched. Otherwise the access mode goes
    // through the rollback, like the cached values the setters store.
    ParameterInfoNode* node = kelo::applet::findNode(applet.parameterNodeIndex, camera.index, idOf(parameter));
    if (node != nullptr) {
        rollback.store(node->access, access);
    }
}

} // namespace kelo::features
