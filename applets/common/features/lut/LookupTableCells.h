// The lookup table's cells of one camera: a table per colour (the profile's
// entry count each; a gray design uses the first) and the values the
// "Processor" type computes them from.
#pragma once

#include <kelo/fg_applet.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kelo::features {

// The camera's nodes of the four processing values, whose access modes the
// switch sets on every set: found on the first and kept, as the tree they
// point into is built once, at start-up, and outlives every camera's cells.
// With them, whether the design has the switch (the profile's), which every
// set asks too.
struct ProcessingNodes {
    bool found = false;
    bool enableSwitch = false;
    ParameterInfoNode* nodes[4] = {};
};

struct LookupTableCells {
    // The table's switch, where the design has one (off: the processing
    // values are read-only).
    int32_t FG_LUT_ENABLE = 0;
    int32_t FG_LUT_TYPE = 0;
    // Next to the switch, which a set reads anyway.
    ProcessingNodes processingNodes;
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
