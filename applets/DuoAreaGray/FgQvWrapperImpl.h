// DuoAreaGray's wrapper: two gray area-scan cameras (processes 0 and 1, DMA
// 0 and 1, ports A and B) and the trigger block they share (process 2). The
// area-applet base does the work; the profile says which applet it is.
#pragma once

#include "ParameterTables.h"

#include <features/framework/AreaApplet.h>

#include <cstdint>

namespace kelo::duoareagray {

inline constexpr int32_t kCameraCount = 2;

// The applet's profile: layout, tables and module numbers.
const kelo::features::AppletProfile& appletProfile();

class FgQvWrapperImpl final : public kelo::features::AreaApplet {
  public:
    // Built on appletProfile().
    explicit FgQvWrapperImpl(const kelo::core::AppletDescriptor& descriptor);
};

} // namespace kelo::duoareagray
