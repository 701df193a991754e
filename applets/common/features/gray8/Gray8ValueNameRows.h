// The value-name rows of the 8-bit gray applets where their designs offer
// other values than the family's: one pixel and one output format, two
// alignments, eight plain trigger sources, eight output sources on a
// four-input multiplexer and two pulse-form generators.
#pragma once

#include <features/vocabulary/ValueNameRows.h>

namespace kelo::features {

inline constexpr ValueNameRow gray8PixelFormatRows[] = {
    {"Mono8", 257, "Mono8"},
};

inline constexpr ValueNameRow gray8OutputFormatRows[] = {
    {"Gray 8bit", 3, "FG_GRAY"},
};

inline constexpr ValueNameRow gray8BitAlignmentRows[] = {
    {"Left Aligned", 1, "FG_LEFT_ALIGNED"},
    {"Right Aligned", 0, "FG_RIGHT_ALIGNED"},
};

inline constexpr ValueNameRow gray8TriggerInputSourceRows[] = {
    {"Trigger Source 0", 0, "TRGINSRC_0"}, {"Trigger Source 1", 1, "TRGINSRC_1"}, {"Trigger Source 2", 2, "TRGINSRC_2"},
    {"Trigger Source 3", 3, "TRGINSRC_3"}, {"Trigger Source 4", 4, "TRGINSRC_4"}, {"Trigger Source 5", 5, "TRGINSRC_5"},
    {"Trigger Source 6", 6, "TRGINSRC_6"}, {"Trigger Source 7", 7, "TRGINSRC_7"},
};

// In this order, not by value: 2, 3, 8 and 9 are no sources.
inline constexpr ValueNameRow gray8OutputSourceRows[] = {
    {"Pulse Generator 0", 0, "PULSEGEN0"},
    {"Pulse Generator 1", 1, "PULSEGEN1"},
    {"Gnd", 4, "GND"},
    {"Vcc", 5, "VCC"},
    {"Not Pulse Generator 0", 6, "NOT_PULSEGEN0"},
    {"Not Pulse Generator 1", 7, "NOT_PULSEGEN1"},
    {"Input Bypass", 10, "INPUT_BYPASS"},
    {"Not Input Bypass", 11, "NOT_INPUT_BYPASS"},
};

inline constexpr ValueNameRow gray8PulseGeneratorRows[] = {
    {"Pulse Generator 0", 0, "PULSEGEN0"},
    {"Pulse Generator 1", 1, "PULSEGEN1"},
};

static_assert(kelo::applet::valuesAreDistinct(gray8OutputSourceRows));
static_assert(kelo::applet::valuesAreDistinct(gray8TriggerInputSourceRows));

} // namespace kelo::features
