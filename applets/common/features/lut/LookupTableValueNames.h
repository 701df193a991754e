// The lookup table's value names.
#pragma once

#include <kelo/applet/ValueNames.h>

namespace kelo::features {

using kelo::applet::ValueNameRow;

// Names of the table type: 3 has the processor compute the table, 0 loads it from a user file, and
// no other value is named here.
inline constexpr ValueNameRow lutTypeRows[] = {
    {"Processor", 3, "LUT_TYPE_PROCESSING"},
    {"User file", 0, "LUT_TYPE_CUSTOM"},
};

// Names of the table's implementation: 0 is the full table and 1 the knee table.
inline constexpr ValueNameRow lutImplementationRows[] = {
    {"Full LUT", 0, "LUT_IMPLEMENTATION_FULL_LUT"},
    {"KneeLUT", 1, "LUT_IMPLEMENTATION_KNEELUT"},
};

} // namespace kelo::features
