// DuoAreaRgb's own value names: its RGB pixel formats and the colour output
// formats its design converts to. The family's shared rows come from the
// common vocabulary.
#pragma once

#include <features/vocabulary/ValueNameRows.h>

namespace kelo::duoareargb {

// Camera pixel formats: 0x400 + depth code (8 and 10 bit).
inline constexpr kelo::applet::ValueNameRow pixelFormatRows[] = {
    {"RGB8", 1025, "RGB8"},
    {"RGB10", 1026, "RGB10"},
};

inline constexpr kelo::applet::ValueNameRow rgbOutputFormatRows[] = {
    {"Color 24bit", 2, "FG_COL24"},
    {"Color 30bit", 5, "FG_COL30"},
    {"Color 48bit", 6, "FG_COL48"},
};

static_assert(kelo::applet::valuesAreDistinct(pixelFormatRows));
static_assert(kelo::applet::valuesAreDistinct(rgbOutputFormatRows));

} // namespace kelo::duoareargb
