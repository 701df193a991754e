// The white balance's cells of one camera, and the colour pattern its
// Bayer phase follows.
#pragma once

#include <cstdint>

namespace kelo::features {

struct WhiteBalanceCells {
    double FG_SCALINGFACTOR_GREEN = 0.0;
    double FG_SCALINGFACTOR_RED = 0.0;
    double FG_SCALINGFACTOR_BLUE = 0.0;
    // The pattern code of the pixel format last accepted, which a window
    // change computes the phase from again (Bayer designs only).
    int32_t bayerPatternCode = 2;
};

} // namespace kelo::features
