// The white balance's cells of one camera.
#pragma once

#include <cstdint>

namespace kelo::features {

struct WhiteBalanceCells {
    double FG_SCALINGFACTOR_GREEN = 0.0;
    double FG_SCALINGFACTOR_RED = 0.0;
    double FG_SCALINGFACTOR_BLUE = 0.0;
};

} // namespace kelo::features
