// SoloLineGray: one gray line-scan camera over four links (process 0, DMA 0,
// port A) and the trigger I/O block that serves it (process 1, no DMA). The
// applet base and the line-scan modules do the work; the profile says which
// applet it is.
#pragma once

#include "ParameterTables.h"

#include <features/framework/Applet.h>

#include <cstdint>

namespace kelo::sololinegray {

inline constexpr int32_t kCameraCount = 1;

// The applet's profile: layout, tables and module numbers.
const kelo::features::AppletProfile& appletProfile();

// The icon Info hands out (AppletIcon.cpp).
extern const unsigned char appletIcon[];
extern const uint64_t appletIconSize;

class SoloLineGray final : public kelo::features::Applet {
  public:
    explicit SoloLineGray(const kelo::core::AppletDescriptor& descriptor) : Applet(descriptor, appletProfile()) {}
};

} // namespace kelo::sololinegray
