// Where the RGB designs keep their white balance: a stage of its own in the
// pipeline, with the coefficients listed red, blue, green as the designs
// resolve them. The two-camera and the one-camera RGB designs, area and line
// scan, name them alike.
#pragma once

#include <features/families/CameraRoles.h>

namespace kelo::features {

inline constexpr CameraRoleName rgbWhiteBalanceRoleNames[] = {
    {CameraQv::WhiteBalanceRedCoefficient, "ProcessN_WhiteBalance_White_RedCoefficient"},
    {CameraQv::WhiteBalanceBlueCoefficient, "ProcessN_WhiteBalance_White_BlueCoefficient"},
    {CameraQv::WhiteBalanceGreenCoefficient, "ProcessN_WhiteBalance_White_GreenCoefficient"},
};

} // namespace kelo::features
