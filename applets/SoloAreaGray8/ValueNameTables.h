// SoloAreaGray8's own value names: its pixel format, the gray output format
// and alignments, the trigger sources and outputs of its trigger block and
// the shading gain modes. The family's shared rows come from the common
// vocabulary.
#pragma once

#include <features/vocabulary/ValueNameRows.h>

namespace kelo::soloareagray8 {

using namespace kelo::features;

inline constexpr ValueNameRow pixelFormatRows[] = {
    {"Mono8", 257, "Mono8"},
};

inline constexpr ValueNameRow grayOutputFormatRows[] = {
    {"Gray 8bit", 3, "FG_GRAY"},
};

inline constexpr ValueNameRow grayBitAlignmentRows[] = {
    {"Left Aligned", 1, "FG_LEFT_ALIGNED"},
    {"Right Aligned", 0, "FG_RIGHT_ALIGNED"},
};

inline constexpr ValueNameRow grayTriggerSourceRows[] = {
    {"Trigger Source 0", 0, "TRGINSRC_0"}, {"Trigger Source 1", 1, "TRGINSRC_1"}, {"Trigger Source 2", 2, "TRGINSRC_2"},
    {"Trigger Source 3", 3, "TRGINSRC_3"}, {"Trigger Source 4", 4, "TRGINSRC_4"}, {"Trigger Source 5", 5, "TRGINSRC_5"},
    {"Trigger Source 6", 6, "TRGINSRC_6"}, {"Trigger Source 7", 7, "TRGINSRC_7"},
};

// The sources every output of the trigger block can show.
inline constexpr ValueNameRow outputSourceRows[] = {
    {"Pulse Generator 0", 0, "PULSEGEN0"},
    {"Pulse Generator 1", 1, "PULSEGEN1"},
    {"Pulse Generator 2", 2, "PULSEGEN2"},
    {"Pulse Generator 3", 3, "PULSEGEN3"},
    {"Gnd", 4, "GND"},
    {"Vcc", 5, "VCC"},
    {"Not Pulse Generator 0", 6, "NOT_PULSEGEN0"},
    {"Not Pulse Generator 1", 7, "NOT_PULSEGEN1"},
    {"Not Pulse Generator 2", 8, "NOT_PULSEGEN2"},
    {"Not Pulse Generator 3", 9, "NOT_PULSEGEN3"},
    {"Input Bypass", 10, "INPUT_BYPASS"},
    {"Not Input Bypass", 11, "NOT_INPUT_BYPASS"},
};

inline constexpr ValueNameRow gainCorrectionModeRows[] = {
    {"Maximum Value", 0, "FG_MAX_VALUE"},
    {"Mean Value", 1, "FG_MEAN_VALUE"},
    {"Maximum Range", 2, "FG_MAX_RANGE"},
    {"Custom Value", 3, "FG_CUSTOM_VALUE"},
};

static_assert(std::size(outputSourceRows) == 12);
static_assert(kelo::applet::valuesAreDistinct(outputSourceRows));

} // namespace kelo::soloareagray8
