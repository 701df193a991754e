// QuartetAreaGray8: four 8-bit gray area-scan cameras (processes 0
// to 3, DMA 0 to 3, ports A to D) and the trigger block they share (process
// 4, without DMA, port or cache of its own), on the older runtime. The
// applet base does the work; the profile says which applet it is.
#pragma once

#include "ParameterTables.h"

#include <features/families/ComposedApplet.h>

#include <cstdint>

namespace kelo::quartetareagray8 {

inline constexpr int32_t kCameraCount = 4;

#include <features/framework/AppletDeclarations.inc>

using QuartetAreaGray8 = kelo::features::ProfileApplet<&appletProfile>;

} // namespace kelo::quartetareagray8
