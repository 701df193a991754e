// DuoLineRgb: two RGB line-scan cameras (processes 0 and 1, DMA 0
// and 1, ports A and B) and the trigger I/O block they share (process 2, no
// DMA). The applet base and the line-scan modules do the work; the profile
// says which applet it is.
#pragma once

#include "ParameterTables.h"

#include <features/framework/Applet.h>

#include <cstdint>

namespace kelo::duolinergb {

using kelo::features::Camera;
using kelo::features::CameraState;
using kelo::features::ProcessCache;

inline constexpr int32_t kCameraCount = 2;

const kelo::features::AppletProfile& appletProfile();

// The icon Info hands out (AppletIcon.cpp).
extern const unsigned char appletIcon[];
extern const uint64_t appletIconSize;

class DuoLineRgb final : public kelo::features::Applet {
  public:
    explicit DuoLineRgb(const kelo::core::AppletDescriptor& descriptor) : Applet(descriptor, appletProfile()) {}
};

} // namespace kelo::duolinergb
