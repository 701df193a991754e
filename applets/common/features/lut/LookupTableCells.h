// The lookup table's cells of one camera: a table per colour (the profile's
// entry count each; a gray design uses the first) and the values the
// "Processor" type computes them from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelo::features {

struct LookupTableCells {
    // The table's switch, where the design has one (off: the processing
    // values are read-only).
    int32_t FG_LUT_ENABLE = 0;
    int32_t FG_LUT_TYPE = 0;
    std::vector<int32_t> FG_LUT_VALUE_RED{};
    std::vector<int32_t> FG_LUT_VALUE_GREEN{};
    std::vector<int32_t> FG_LUT_VALUE_BLUE{};
    std::string FG_LUT_CUSTOM_FILE;
    std::string FG_LUT_SAVE_FILE;
    double FG_PROCESSING_OFFSET = 0.0;
    double FG_PROCESSING_GAIN = 1.0;
    double FG_PROCESSING_GAMMA = 1.0;
    int32_t FG_PROCESSING_INVERT = 0;
};

} // namespace kelo::features
