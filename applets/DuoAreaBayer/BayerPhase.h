// DuoAreaBayer's own share of the image path: the Bayer phase of the first
// pixel, which follows the pixel format's pattern, the window and the mirror.
#pragma once

#include <features/framework/AreaApplet.h>

namespace kelo::duoareabayer {

// The white balance sits in the Bayer stage.
inline constexpr kelo::features::CameraRoleName kCameraRoleNames[] = {
    {kelo::features::CameraQv::WhiteBalanceGreenCoefficient, "ProcessN_Bayer_White_GreenCoefficient"},
    {kelo::features::CameraQv::WhiteBalanceRedCoefficient, "ProcessN_Bayer_White_RedCoefficient"},
    {kelo::features::CameraQv::WhiteBalanceBlueCoefficient, "ProcessN_Bayer_White_BlueCoefficient"},
};

// A new pixel format: remembers its pattern and writes the phase.
void acceptBayerPixelFormat(kelo::features::AreaApplet& applet, int32_t camera, int32_t format, int32_t vantagePoint,
                            kelo::applet::Rollback& rollback);
// The window or the vantage point changed: the remembered pattern's phase.
void bayerWindowChanged(kelo::features::AreaApplet& applet, int32_t camera, int32_t vantagePoint,
                        kelo::applet::Rollback& rollback);

} // namespace kelo::duoareabayer
