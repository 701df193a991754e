// A module's access to one camera: 32-bit QV values through the roles, and
// the camera's nodes of the parameter-info tree (bounds, access modes).
#pragma once

#include <features/framework/Applet.h>
#include <features/framework/ParameterRanges.h>
#include <features/framework/SetterFrame.h>
#include <features/vocabulary/ParameterIds.h>

#include <cstdint>
#include <initializer_list>

namespace kelo::features {

// One 32-bit write of a camera's QV parameter (value type 2, the camera's
// DMA index); a failure is thrown as the SDK's code.
void writeCameraValue(Applet& applet, const Camera& camera, CameraQv role, uint32_t value);
uint32_t readCameraValue(Applet& applet, const Camera& camera, CameraQv role);

// A cached int32 cell as the unsigned value the design takes.
inline uint32_t u32(int32_t v) {
    return static_cast<uint32_t>(v);
}

// The node of the parameter on the camera's port, or null. Inline, as the
// access modes below: a lookup-table switch sets four of them per set.
inline ParameterInfoNode* parameterNodeOf(Applet& applet, const Camera& camera, Param parameter) {
    return kelo::features::findNode(applet.parameterNodeIndex, camera.index, idOf(parameter));
}
// The largest value the camera's node of the parameter offers from now on.
void setParameterMaximum(Applet& applet, const Camera& camera, Param parameter, uint32_t maximum);
// The smallest value the camera's node of the parameter offers from now on.
void setParameterMinimum(Applet& applet, const Camera& camera, Param parameter, uint32_t minimum);

// Recomputes the dependent bound of each parameter named, in order, on the
// camera's port, through the listed family that bounds it. Never throws: a
// bound that cannot be computed stays, and the setter that asked still
// succeeded.
void updateRanges(Applet& applet, const Camera& camera, std::initializer_list<Param> parameters);

// Sets an access mode of the camera's node of a parameter; the rollback puts
// the previous mode back when the setter fails. A mode that stays as it was
// needs nothing put back.
inline void setAccessMode(Applet& applet, const Camera& camera, Param parameter, int32_t access,
                          kelo::features::Rollback& rollback) {
    ParameterInfoNode* node = parameterNodeOf(applet, camera, parameter);
    if (node != nullptr && node->access != access) {
        rollback.store(node->access, access);
    }
}

} // namespace kelo::features
