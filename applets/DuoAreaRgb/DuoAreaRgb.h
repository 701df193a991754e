// DuoAreaRgb: two RGB area-scan cameras (processes 0 and 1, DMA 0
// and 1, ports A and B) and the trigger block they share (process 2). The
// applet base does the work; the profile says which applet it is.
#pragma once

#include "ParameterTables.h"

#include <features/families/ComposedApplet.h>

#include <cstdint>

namespace kelo::duoareargb {

inline constexpr int32_t kCameraCount = 2;

#include <features/framework/AppletDeclarations.inc>

using DuoAreaRgb = kelo::features::ProfileApplet<&appletProfile>;

} // namespace kelo::duoareargb
