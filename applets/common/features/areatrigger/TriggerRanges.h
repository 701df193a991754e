// The area trigger's bounds that follow its other parameters: the software
// trigger's count by the queue mode, and each downscaler's phase and
// downscale (the input's and the pulse-form generators') by each other.
#pragma once

#include <features/vocabulary/ParameterIds.h>

#include <kelo/applet/CameraContext.h>

namespace kelo::features {

class Applet;
struct CameraState;
using Camera = kelo::applet::Camera<CameraState>;

// The area trigger family's range update.
bool updateAreaTriggerRange(Applet& applet, const Camera& camera, Param parameter);

} // namespace kelo::features
