// DuoLineRgb's own value names: its RGB pixel formats. The family's shared
// rows and the line-scan rows come from the common vocabulary.
#pragma once

#include <features/vocabulary/LineScanValueNames.h>
#include <features/vocabulary/ValueNameRows.h>

namespace kelo::duolinergb {

using namespace kelo::features;

inline constexpr ValueNameRow pixelFormatRows[] = {
    {"RGB8", 1025, "RGB8"},
    {"RGB10", 1026, "RGB10"},
};

static_assert(kelo::applet::valuesAreDistinct(pixelFormatRows));

} // namespace kelo::duolinergb
