// DuoAreaBayer: two Bayer area-scan cameras (processes 0 and 1,
// DMA 0 and 1, ports A and B) and the trigger block they share (process 2).
// The applet base does the work; the profile says which applet it is.
#pragma once

#include "ParameterTables.h"

#include <features/families/ComposedApplet.h>

#include <cstdint>

namespace kelo::duoareabayer {

inline constexpr int32_t kCameraCount = 2;

#include <features/framework/AppletDeclarations.inc>

using DuoAreaBayer = kelo::features::ProfileApplet<&appletProfile>;

} // namespace kelo::duoareabayer
