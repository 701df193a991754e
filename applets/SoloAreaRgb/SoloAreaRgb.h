// SoloAreaRgb: one RGB area-scan camera over four links (process 0, DMA 0,
// port A) and the trigger block that serves it (process 1, no DMA). The
// area-applet base does the work; the profile says which applet it is.
#pragma once

#include "ParameterTables.h"

#include <features/framework/Applet.h>

#include <cstdint>

namespace kelo::soloareargb {

inline constexpr int32_t kCameraCount = 1;

// The applet's profile: layout, tables and module numbers.
const kelo::features::AppletProfile& appletProfile();

// The icon Info hands out (AppletIcon.cpp).
extern const unsigned char appletIcon[];
extern const uint64_t appletIconSize;

class SoloAreaRgb final : public kelo::features::Applet {
  public:
    explicit SoloAreaRgb(const kelo::core::AppletDescriptor& descriptor) : Applet(descriptor, appletProfile()) {}
};

} // namespace kelo::soloareargb
