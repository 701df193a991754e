// The value-name rows of the RGB designs (area and line scan): their camera
// pixel formats and the colour output formats they convert to.
#pragma once

#include <features/vocabulary/ValueNameRows.h>

#include <span>

namespace kelo::features {

// Camera pixel formats: 0x400 + depth code (8, 10, 12, 14 and 16 bit), as the
// designs that process 14 bits a component take them.
inline constexpr ValueNameRow rgb16PixelFormatRows[] = {
    {"RGB8", 1025, "RGB8"},   {"RGB10", 1026, "RGB10"}, {"RGB12", 1027, "RGB12"},
    {"RGB14", 1028, "RGB14"}, {"RGB16", 1029, "RGB16"},
};

// The two-camera designs process 10 bits a component: the 8 and 10-bit rows.
inline constexpr ValueNames rgbPixelFormatRows = std::span(rgb16PixelFormatRows).first<2>();

inline constexpr ValueNameRow rgbOutputFormatRows[] = {
    {"Color 24bit", 2, "FG_COL24"},
    {"Color 30bit", 5, "FG_COL30"},
    {"Color 48bit", 6, "FG_COL48"},
};

static_assert(kelo::applet::valuesAreDistinct(rgb16PixelFormatRows));
static_assert(kelo::applet::valuesAreDistinct(rgbOutputFormatRows));

} // namespace kelo::features
