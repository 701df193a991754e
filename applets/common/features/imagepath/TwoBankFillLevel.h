// The fill level of an image buffer that spans two DRAM banks, for the
// designs that report each bank on its own (the profile's bufferFillLevel).
#pragma once

#include <kelo/applet/CameraContext.h>

#include <cstdint>

namespace kelo::features {

class Applet;
struct CameraState;
using Camera = kelo::applet::Camera<CameraState>;

// The fuller bank counts: the buffer overflows when either does.
uint32_t twoBankBufferFillLevel(Applet& applet, const Camera& camera);

} // namespace kelo::features
