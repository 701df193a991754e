// DuoAreaRgb: two RGB area-scan cameras (processes 0 and 1, DMA 0
// and 1, ports A and B) and the trigger block they share (process 2). The
// area-applet base does the work; the profile says which applet it is.
#pragma once

#include "ParameterTables.h"

#include <features/framework/AreaApplet.h>

#include <cstdint>

namespace kelo::duoareargb {

inline constexpr int32_t kCameraCount = 2;

// The applet's profile: layout, tables and module numbers.
const kelo::features::AppletProfile& appletProfile();

// The icon Info hands out (AppletIcon.cpp).
extern const unsigned char appletIcon[];
extern const uint64_t appletIconSize;

class DuoAreaRgb final : public kelo::features::AreaApplet {
  public:
    explicit DuoAreaRgb(const kelo::core::AppletDescriptor& descriptor) : AreaApplet(descriptor, appletProfile()) {}
};

} // namespace kelo::duoareargb
