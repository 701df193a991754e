// SoloAreaBayer: one Bayer area-scan camera over four links
// (process 0, DMA 0, port A) and the trigger block that serves it (process
// 1, no DMA). The area-applet base does the work; the profile says which
// applet it is.
#pragma once

#include "ParameterTables.h"

#include <features/framework/Applet.h>

#include <cstdint>

namespace kelo::soloareabayer {

inline constexpr int32_t kCameraCount = 1;

const kelo::features::AppletProfile& appletProfile();

// The icon Info hands out (AppletIcon.cpp).
extern const unsigned char appletIcon[];
extern const uint64_t appletIconSize;

class SoloAreaBayer final : public kelo::features::Applet {
  public:
    explicit SoloAreaBayer(const kelo::core::AppletDescriptor& descriptor) : Applet(descriptor, appletProfile()) {}
};

} // namespace kelo::soloareabayer
