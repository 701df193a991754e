// SoloAreaRgb: one RGB area-scan camera over four links (process 0, DMA 0,
// port A) and the trigger block that serves it (process 1, no DMA). The
// applet base does the work; the profile says which applet it is.
#pragma once

#include "ParameterTables.h"

#include <features/families/ComposedApplet.h>

#include <cstdint>

namespace kelo::soloareargb {

inline constexpr int32_t kCameraCount = 1;

#include <features/framework/AppletDeclarations.inc>

using SoloAreaRgb = kelo::features::ProfileApplet<&appletProfile>;

} // namespace kelo::soloareargb
