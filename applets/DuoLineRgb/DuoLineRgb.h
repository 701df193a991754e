// DuoLineRgb: two RGB line-scan cameras (processes 0 and 1, DMA 0
// and 1, ports A and B) and the trigger I/O block they share (process 2, no
// DMA). The applet base and the line-scan modules do the work; the profile
// says which applet it is.
#pragma once

#include "ParameterTables.h"

#include <features/families/ComposedApplet.h>

#include <cstdint>

namespace kelo::duolinergb {

inline constexpr int32_t kCameraCount = 2;

#include <features/framework/AppletDeclarations.inc>

using DuoLineRgb = kelo::features::ProfileApplet<&appletProfile>;

} // namespace kelo::duolinergb
