// DuoLineRgb: two RGB line-scan cameras (processes 0 and 1, DMA 0
// and 1, ports A and B) and the trigger I/O block they share (process 2, no
// DMA). The applet base and the line-scan modules do the work; the profile
// says which applet it is.
#pragma once

#include "ParameterTables.h"

#include <features/framework/AreaApplet.h>

#include <cstdint>

namespace kelo::duolinergb {

using kelo::features::Camera;
using kelo::features::CameraState;
using kelo::features::ProcessCache;

inline constexpr int32_t kCameraCount = 2;

// The white balance sits in a module of its own: there is no Bayer stage.
inline constexpr kelo::features::CameraRoleName kCameraRoleNames[] = {
    {kelo::features::CameraQv::WhiteBalanceGreenCoefficient, "ProcessN_WhiteBalance_White_GreenCoefficient"},
    {kelo::features::CameraQv::WhiteBalanceRedCoefficient, "ProcessN_WhiteBalance_White_RedCoefficient"},
    {kelo::features::CameraQv::WhiteBalanceBlueCoefficient, "ProcessN_WhiteBalance_White_BlueCoefficient"},
};

const kelo::features::AppletProfile& appletProfile();

// The icon Info hands out (AppletIcon.cpp).
extern const unsigned char appletIcon[];
extern const uint64_t appletIconSize;

class DuoLineRgb final : public kelo::features::AreaApplet {
  public:
    explicit DuoLineRgb(const kelo::core::AppletDescriptor& descriptor) : AreaApplet(descriptor, appletProfile()) {}
};

} // namespace kelo::duolinergb
