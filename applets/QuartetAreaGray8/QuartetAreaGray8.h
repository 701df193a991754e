// QuartetAreaGray8: four 8-bit gray area-scan cameras (processes 0
// to 3, DMA 0 to 3, ports A to D) and the trigger block they share (process
// 4, without DMA, port or cache of its own), on the older runtime. The
// area-applet base does the work; the profile says which applet it is.
#pragma once

#include "ParameterTables.h"

#include <features/framework/AreaApplet.h>

#include <cstdint>

namespace kelo::quartetareagray8 {

inline constexpr int32_t kCameraCount = 4;

const kelo::features::AppletProfile& appletProfile();

// The icon Info hands out (AppletIcon.cpp).
extern const unsigned char appletIcon[];
extern const uint64_t appletIconSize;

class QuartetAreaGray8 final : public kelo::features::AreaApplet {
  public:
    explicit QuartetAreaGray8(const kelo::core::AppletDescriptor& descriptor)
        : AreaApplet(descriptor, appletProfile()) {}
};

} // namespace kelo::quartetareagray8
