// SoloLineRgb: one RGB line-scan camera over four links (process 0, DMA 0,
// port A) and the trigger I/O block that serves it (process 1, no DMA). The
// applet base and the line-scan modules do the work; the profile says which
// applet it is.
#pragma once

#include "ParameterTables.h"

#include <features/families/ComposedApplet.h>

#include <cstdint>

namespace kelo::sololinergb {

inline constexpr int32_t kCameraCount = 1;

#include <features/framework/AppletDeclarations.inc>

using SoloLineRgb = kelo::features::ProfileApplet<&appletProfile>;

} // namespace kelo::sololinergb
