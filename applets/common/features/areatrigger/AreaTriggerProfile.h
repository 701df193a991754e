// The area trigger's block as a part of a profile (AppletProfile::trigger).
#pragma once

#include <cstdint>

namespace kelo::features {

// Where a design's trigger block differs in its numbers from the two-camera
// designs': the older 8-bit gray designs may have fewer generators, truncate
// the widths of some of them and write a delay of 0 as 0 ticks (how they
// route their outputs, stop and reset the unit is their family's, gray8/).
// The defaults keep the two-camera designs' block.
struct TriggerBlockProfile {
    int32_t pulseFormGenerators = 4;
    // Bit g set: generator g's width is truncated to ticks, not rounded.
    uint32_t truncatedWidthGenerators = 0;
    // A delay that rounds to 0 ticks is written as 1 tick.
    bool zeroDelayAsOneTick = true;
    // Bit c set: camera c may follow camera 0's trigger (as followingCamera).
    uint32_t followingCameras = 0;
};

} // namespace kelo::features
