// The image path's shared steps: QV access of one camera, the image buffer,
// the camera simulator's sizes and rates, and access modes.
#include <features/imagepath/ImagePath.h>

#include <features/framework/ParameterRanges.h>

namespace kelo::features {

namespace {

using kelo::applet::refuse;
using kelo::applet::Rollback;

} // namespace

// ---- QV access of one camera -------------------------------------------------

void writeCameraValue(Applet& applet, const Camera& camera, CameraQv role, uint32_t value) {
    applet.writeCameraQv(camera, role, &value, FG_TYPE_UINT32);
}

uint32_t readCameraValue(Applet& applet, const Camera& camera, CameraQv role) {
    uint32_t value = 0;
    applet.readCameraQv(camera, role, &value, FG_TYPE_UINT32);
    return value;
}

// ---- access modes ------------------------------------------------------------

void setAccessMode(Applet& applet, const Camera& camera, Param parameter, int32_t access, Rollback& rollback) {
    ParameterInfoNode* node = parameterNodeOf(applet, camera, parameter);
    if (node != nullptr) {
        rollback.store(node->access, access);
    }
}

} // namespace kelo::features
