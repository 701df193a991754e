// The value-name rows of the gray designs of the newer generation (area and
// line scan, one or two cameras): their mono camera formats and the gray
// output formats they convert to.
#pragma once

#include <kelo/applet/ValueNames.h>

namespace kelo::features {

using kelo::applet::ValueNameRow;

// Camera pixel formats: 0x100 + depth code (8 to 16 bit).
inline constexpr ValueNameRow grayPixelFormatRows[] = {
    {"Mono8", 257, "Mono8"},   {"Mono10", 258, "Mono10"}, {"Mono12", 259, "Mono12"},
    {"Mono14", 260, "Mono14"}, {"Mono16", 261, "Mono16"},
};

inline constexpr ValueNameRow grayOutputFormatRows[] = {
    {"Gray 8bit", 3, "FG_GRAY"},     {"Gray 10bit", 21, "FG_GRAY10"}, {"Gray 12bit", 22, "FG_GRAY12"},
    {"Gray 14bit", 23, "FG_GRAY14"}, {"Gray 16bit", 1, "FG_GRAY16"},
};

static_assert(kelo::applet::valuesAreDistinct(grayPixelFormatRows));
static_assert(kelo::applet::valuesAreDistinct(grayOutputFormatRows));

} // namespace kelo::features
