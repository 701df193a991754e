// A camera pipeline as the per-camera operations see it: one function takes
// the camera instead of one copy of the function per camera.
#pragma once

#include <cstdint>

namespace kelo::applet {

// State is the applet's per-camera block (value cache, design description).
template <typename State> struct Camera {
    int32_t index;   // 0 for the first camera (port A), 1 for the second, ...
    int32_t process; // the camera pipeline's process
    uint32_t dma;    // its DMA channel; also its index for the shared trigger block
    State& state;
};

} // namespace kelo::applet
