// SoloAreaGray's wrapper: one gray area-scan camera over four links
// (process 0, DMA 0, port A) and the trigger block that serves it (process
// 1, no DMA). The area-applet base does the work; the profile says which
// applet it is.
#pragma once

#include "ParameterTables.h"

#include <features/framework/AreaApplet.h>

#include <cstdint>

namespace kelo::soloareagray {

inline constexpr int32_t kCameraCount = 1;

const kelo::features::AppletProfile& appletProfile();

class FgQvWrapperImpl final : public kelo::features::AreaApplet {
  public:
    explicit FgQvWrapperImpl(const kelo::core::AppletDescriptor& descriptor)
        : AreaApplet(descriptor, appletProfile()) {}
};

} // namespace kelo::soloareagray
