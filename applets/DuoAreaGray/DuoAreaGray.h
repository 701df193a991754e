// DuoAreaGray: two gray area-scan cameras (processes 0 and 1, DMA 0 and 1,
// ports A and B) and the trigger block they share (process 2). The applet
// base does the work; the profile says which applet it is.
#pragma once

#include "ParameterTables.h"

#include <features/framework/Applet.h>

#include <cstdint>

namespace kelo::duoareagray {

inline constexpr int32_t kCameraCount = 2;

const kelo::features::AppletProfile& appletProfile();

// The icon Info hands out (AppletIcon.cpp).
extern const unsigned char appletIcon[];
extern const uint64_t appletIconSize;

class DuoAreaGray final : public kelo::features::Applet {
  public:
    explicit DuoAreaGray(const kelo::core::AppletDescriptor& descriptor) : Applet(descriptor, appletProfile()) {}
};

} // namespace kelo::duoareagray
