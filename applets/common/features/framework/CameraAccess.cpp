/*
 * Gives a module 32-bit unsigned reads and writes of a camera's QV parameters and sets integer
 * bounds on the camera's parameter-info nodes. updateRanges goes through the frame's families in
 * order and asks each one to recompute a parameter's bound.
 */
#include <features/framework/CameraAccess.h>

#include <features/framework/ParameterRanges.h>

namespace kelo::features {

void writeCameraValue(Applet& applet, const Camera& camera, CameraQv role, uint32_t value) {
    applet.writeCameraQv(camera, role, &value, FG_TYPE_UINT32);
}

uint32_t readCameraValue(Applet& applet, const Camera& camera, CameraQv role) {
    uint32_t value = 0;
    applet.readCameraQv(camera, role, &value, FG_TYPE_UINT32);
    return value;
}

void setParameterMaximum(Applet& applet, const Camera& camera, Param parameter, uint32_t maximum) {
    kelo::features::setIntegerMaximum(parameterNodeOf(applet, camera, parameter), maximum);
}

void setParameterMinimum(Applet& applet, const Camera& camera, Param parameter, uint32_t minimum) {
    kelo::features::setIntegerMinimum(parameterNodeOf(applet, camera, parameter), minimum);
}

void updateRanges(Applet& applet, const Camera& camera, std::initializer_list<Param> parameters) {
    for (Param parameter : parameters) {
        // The try covers one parameter only. A family that throws leaves that bound unchanged, and
        // the loop still moves on to the next parameter.
        try {
            for (const Family* family : applet.frame.families) {
                // Families without an updateRange are skipped. The first one that returns true has
                // handled the parameter, so later families are not asked.
                if (family->updateRange != nullptr && family->updateRange(applet, camera, parameter)) {
                    break;
                }
            }
        } catch (...) {
            // The bound stays as it was.
        }
    }
}

} // namespace kelo::features
