// The debug points' value names.
#pragma once

#include <kelo/applet/ValueNames.h>

namespace kelo::features {

using kelo::applet::ValueNameRow;

inline constexpr ValueNameRow debugWriteFlagRows[] = {
    {"EndOfLine", 0, "FG_ENDOFLINE"},
    {"EndOfFrame", 1, "FG_ENDOFFRAME"},
};

} // namespace kelo::features
