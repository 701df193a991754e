// The image path's value names: trigger packets, vantage point, output
// format and bit alignment.
#pragma once

#include <kelo/applet/ValueNames.h>

namespace kelo::features {

using kelo::applet::ValueNameRow;

inline constexpr ValueNameRow triggerPacketModeRows[] = {
    {"Standard", 0, "FG_STANDARD"},
    {"Rising Edge Only", 1, "FG_RISING_EDGE_ONLY"},
};

// Two positions only; the refusal tests expect a vantage point of 2 to be refused.
inline constexpr ValueNameRow vantagePointRows[] = {
    {"Top-Left", 0, "FG_VANTAGEPOINT_TOP_LEFT"},
    {"Top-Right", 1, "FG_VANTAGEPOINT_TOP_RIGHT"},
};

// Codes do not rise with width: Color 48bit is 6 but Color 42bit is 9, so values are looked up by
// code, never by row index.
inline constexpr ValueNameRow outputFormatRows[] = {
    {"Color 24bit", 2, "FG_COL24"}, {"Color 30bit", 5, "FG_COL30"}, {"Color 36bit", 7, "FG_COL36"},
    {"Color 42bit", 9, "FG_COL42"}, {"Color 48bit", 6, "FG_COL48"},
};

// Right Aligned has code 0 though it is listed second; the tests switch the alignment to 2 before
// they set a custom shift.
inline constexpr ValueNameRow bitAlignmentRows[] = {
    {"Left Aligned", 1, "FG_LEFT_ALIGNED"},
    {"Right Aligned", 0, "FG_RIGHT_ALIGNED"},
    {"Custom Bit Shift", 2, "FG_CUSTOM_BIT_SHIFT_MODE"},
};

} // namespace kelo::features
