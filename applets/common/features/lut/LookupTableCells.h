// The lookup table's cells of one camera: a table per colour (the profile's
// entry count each; a gray design uses the first) and the values the
// "Processor" type computes them from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kelo::features {

// Everything a processing curve is computed from: the table's size and
// depths and the four processing values (compared bit for bit).
struct ProcessingCurveInputs {
    size_t entries = 0;
    uint32_t bitsIn = 0;
    uint32_t bitsOut = 0;
    double gain = 0.0;
    double gamma = 0.0;
    double offset = 0.0;
    int32_t invert = 0;

    bool operator==(const ProcessingCurveInputs& other) const;
};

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
