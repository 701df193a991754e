// The value-name rows of the two-camera RGB designs (area and line scan):
// their camera pixel formats and the colour output formats they convert to.
#pragma once

#include <features/vocabulary/ValueNameRows.h>

namespace kelo::features {

// Camera pixel formats: 0x400 + depth code (8 and 10 bit).
inline constexpr ValueNameRow rgbPixelFormatRows[] = {
    {"RGB8", 1025, "RGB8"},
    {"RGB10", 1026, "RGB10"},
};

inline constexpr ValueNameRow rgbOutputFormatRows[] = {
    {"Color 24bit", 2, "FG_COL24"},
    {"Color 30bit", 5, "FG_COL30"},
    {"Color 48bit", 6, "FG_COL48"},
};

static_assert(kelo::applet::valuesAreDistinct(rgbPixelFormatRows));
static_assert(kelo::applet::valuesAreDistinct(rgbOutputFormatRows));

} // namespace kelo::features
