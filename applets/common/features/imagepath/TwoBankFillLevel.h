// The fill level of an image buffer that spans two DRAM banks, for the
// designs that report each bank on its own (the profile's bufferFillLevel).
#pragma once

#include <cstdint>

namespace kelo::features {

class Applet;

// The fuller bank counts: the buffer overflows when either does.
uint32_t twoBankBufferFillLevel(Applet& applet, int32_t camera);

} // namespace kelo::features
