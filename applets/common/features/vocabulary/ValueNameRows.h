// The value-name rows the applet family shares. Each table is named after
// the first parameter that uses it; an applet's node rows say which
// parameters share it. The same rows give the enumeration entries of the
// parameter-info tree, the values a setter accepts and the names Info's
// query 4352 resolves.
#pragma once

#include <kelo/applet/ValueNames.h>

#include <array>
#include <iterator>

namespace kelo::features {

using kelo::applet::ValueNameRow;
using kelo::applet::ValueNames;

inline constexpr ValueNameRow triggerPacketModeRows[] = {
    {"Standard", 0, "FG_STANDARD"},
    {"Rising Edge Only", 1, "FG_RISING_EDGE_ONLY"},
};

inline constexpr ValueNameRow onOffRows[] = {
    {"On", 1, "FG_ON"},
    {"Off", 0, "FG_OFF"},
};

inline constexpr ValueNameRow debugWriteFlagRows[] = {
    {"EndOfLine", 0, "FG_ENDOFLINE"},
    {"EndOfFrame", 1, "FG_ENDOFFRAME"},
};

inline constexpr ValueNameRow yesNoRows[] = {
    {"Yes", 1, "FG_YES"},
    {"No", 0, "FG_NO"},
};

inline constexpr ValueNameRow vantagePointRows[] = {
    {"Top-Left", 0, "FG_VANTAGEPOINT_TOP_LEFT"},
    {"Top-Right", 1, "FG_VANTAGEPOINT_TOP_RIGHT"},
};

inline constexpr ValueNameRow outputFormatRows[] = {
    {"Color 24bit", 2, "FG_COL24"}, {"Color 30bit", 5, "FG_COL30"}, {"Color 36bit", 7, "FG_COL36"},
    {"Color 42bit", 9, "FG_COL42"}, {"Color 48bit", 6, "FG_COL48"},
};

inline constexpr ValueNameRow bitAlignmentRows[] = {
    {"Left Aligned", 1, "FG_LEFT_ALIGNED"},
    {"Right Aligned", 0, "FG_RIGHT_ALIGNED"},
    {"Custom Bit Shift", 2, "FG_CUSTOM_BIT_SHIFT_MODE"},
};

inline constexpr ValueNameRow imageSourceRows[] = {
    {"Camera", 0, "FG_CAMPORT"},
    {"Simulator", 1, "FG_CAMERASIMULATOR"},
};

inline constexpr ValueNameRow simulatorPatternRows[] = {
    {"Horizontal", 1, "FG_HORIZONTAL"},
    {"Vertical", 2, "FG_VERTICAL"},
    {"Diagonal", 3, "FG_DIAGONAL"},
};

inline constexpr ValueNameRow simulatorSelectModeRows[] = {
    {"Pixel Frequency", 0, "FG_PIXEL_FREQUENCY"},
    {"Line Rate", 1, "FG_LINERATE"},
    {"Frame Rate", 2, "FG_FRAMERATE"},
};

inline constexpr ValueNameRow simulatorTriggerModeRows[] = {
    {"Free Run", 0, "SIMULATION_FREE_RUN"},
    {"Rising Edge Triggers Line", 8, "RISING_EDGE_TRIGGERS_LINE"},
    {"Rising Edge Triggers Frame", 9, "RISING_EDGE_TRIGGERS_FRAME"},
};

inline constexpr ValueNameRow lutTypeRows[] = {
    {"Processor", 3, "LUT_TYPE_PROCESSING"},
    {"User file", 0, "LUT_TYPE_CUSTOM"},
};

inline constexpr ValueNameRow lutImplementationRows[] = {
    {"Full LUT", 0, "LUT_IMPLEMENTATION_FULL_LUT"},
    {"KneeLUT", 1, "LUT_IMPLEMENTATION_KNEELUT"},
};

// Only the second camera can follow the first one's trigger.
inline constexpr ValueNameRow areaTriggerModeRowsPort0[] = {
    {"Generator", 1, "ATM_GENERATOR"},
    {"External", 2, "ATM_EXTERNAL"},
    {"Software", 4, "ATM_SOFTWARE"},
};

inline constexpr ValueNameRow areaTriggerModeRowsPort1[] = {
    {"Generator", 1, "ATM_GENERATOR"},
    {"External", 2, "ATM_EXTERNAL"},
    {"Software", 4, "ATM_SOFTWARE"},
    {"Synchronized", 3, "ATM_SYNCHRONIZED"},
};

inline constexpr ValueNameRow triggerStateRows[] = {
    {"Active", 0, "TS_ACTIVE"},
    {"Async Stop", 1, "TS_ASYNC_STOP"},
    {"Sync Stop", 2, "TS_SYNC_STOP"},
};

inline constexpr ValueNameRow triggerInputSourceRows[] = {
    {"GPI Trigger Source 0", 0, "TRGINSRC_GPI_0"},
    {"GPI Trigger Source 1", 1, "TRGINSRC_GPI_1"},
    {"GPI Trigger Source 2", 2, "TRGINSRC_GPI_2"},
    {"GPI Trigger Source 3", 3, "TRGINSRC_GPI_3"},
    {"GPI Trigger Source 4 (not available on Glowlink)", 4, "TRGINSRC_GPI_4"},
    {"GPI Trigger Source 5 (not available on Glowlink)", 5, "TRGINSRC_GPI_5"},
    {"GPI Trigger Source 6 (not available on Glowlink)", 6, "TRGINSRC_GPI_6"},
    {"GPI Trigger Source 7 (not available on Glowlink)", 7, "TRGINSRC_GPI_7"},
};

inline constexpr ValueNameRow polarityRows[] = {
    {"Low Active", 1, "LOW_ACTIVE"},
    {"High Active", 0, "HIGH_ACTIVE"},
};

inline constexpr ValueNameRow busyRows[] = {
    {"Busy Flag is set", 1, "IS_BUSY"},
    {"Busy Flag is not set", 0, "IS_NOT_BUSY"},
};

inline constexpr ValueNameRow applyRows[] = {
    {"Apply", 1, "FG_APPLY"},
};

inline constexpr ValueNameRow pulseGeneratorRows[] = {
    {"Pulse Generator 0", 0, "PULSEGEN0"},
    {"Pulse Generator 1", 1, "PULSEGEN1"},
    {"Pulse Generator 2", 2, "PULSEGEN2"},
    {"Pulse Generator 3", 3, "PULSEGEN3"},
};

// "Cam A" and "Cam B" are the pulse-form generators of camera 0 and 1; the last
// eight rows are the generators of the port's own camera.
inline constexpr ValueNameRow triggerOutputSourceRows[] = {
    {"Vcc", 5, "VCC"},
    {"Gnd", 4, "GND"},
    {"Cam A Pulse Generator 0", 50, "CAM_A_PULSEGEN0"},
    {"Cam A Pulse Generator 1", 51, "CAM_A_PULSEGEN1"},
    {"Cam A Pulse Generator 2", 52, "CAM_A_PULSEGEN2"},
    {"Cam A Pulse Generator 3", 53, "CAM_A_PULSEGEN3"},
    {"Not Cam A Pulse Generator 0", 60, "CAM_A_NOT_PULSEGEN0"},
    {"Not Cam A Pulse Generator 1", 61, "CAM_A_NOT_PULSEGEN1"},
    {"Not Cam A Pulse Generator 2", 62, "CAM_A_NOT_PULSEGEN2"},
    {"Not Cam A Pulse Generator 3", 63, "CAM_A_NOT_PULSEGEN3"},
    {"Cam B Pulse Generator 0", 54, "CAM_B_PULSEGEN0"},
    {"Cam B Pulse Generator 1", 55, "CAM_B_PULSEGEN1"},
    {"Cam B Pulse Generator 2", 56, "CAM_B_PULSEGEN2"},
    {"Cam B Pulse Generator 3", 57, "CAM_B_PULSEGEN3"},
    {"Not Cam B Pulse Generator 0", 64, "CAM_B_NOT_PULSEGEN0"},
    {"Not Cam B Pulse Generator 1", 65, "CAM_B_NOT_PULSEGEN1"},
    {"Not Cam B Pulse Generator 2", 66, "CAM_B_NOT_PULSEGEN2"},
    {"Not Cam B Pulse Generator 3", 67, "CAM_B_NOT_PULSEGEN3"},
    {"Bypass GPI 0", 10, "BYPASS_GPI_0"},
    {"Not Bypass GPI 0", 20, "NOT_BYPASS_GPI_0"},
    {"Bypass GPI 1", 11, "BYPASS_GPI_1"},
    {"Not Bypass GPI 1", 21, "NOT_BYPASS_GPI_1"},
    {"Bypass GPI 2", 12, "BYPASS_GPI_2"},
    {"Not Bypass GPI 2", 22, "NOT_BYPASS_GPI_2"},
    {"Bypass GPI 3", 13, "BYPASS_GPI_3"},
    {"Not Bypass GPI 3", 23, "NOT_BYPASS_GPI_3"},
    {"Bypass GPI 4 (not available on Glowlink)", 14, "BYPASS_GPI_4"},
    {"Not Bypass GPI 4 (not available on Glowlink)", 24, "NOT_BYPASS_GPI_4"},
    {"Bypass GPI 5 (not available on Glowlink)", 15, "BYPASS_GPI_5"},
    {"Not Bypass GPI 5 (not available on Glowlink)", 25, "NOT_BYPASS_GPI_5"},
    {"Bypass GPI 6 (not available on Glowlink)", 16, "BYPASS_GPI_6"},
    {"Not Bypass GPI 6 (not available on Glowlink)", 26, "NOT_BYPASS_GPI_6"},
    {"Bypass GPI 7 (not available on Glowlink)", 17, "BYPASS_GPI_7"},
    {"Not Bypass GPI 7 (not available on Glowlink)", 27, "NOT_BYPASS_GPI_7"},
    {"Bypass Front-GPI 0", 30, "BYPASS_FRONT_GPI_0"},
    {"Not Bypass Front-GPI 0", 40, "NOT_BYPASS_FRONT_GPI_0"},
    {"Bypass Front-GPI 1", 31, "BYPASS_FRONT_GPI_1"},
    {"Not Bypass Front-GPI 1", 41, "NOT_BYPASS_FRONT_GPI_1"},
    {"Bypass Front-GPI 2", 32, "BYPASS_FRONT_GPI_2"},
    {"Not Bypass Front-GPI 2", 42, "NOT_BYPASS_FRONT_GPI_2"},
    {"Bypass Front-GPI 3", 33, "BYPASS_FRONT_GPI_3"},
    {"Not Bypass Front-GPI 3", 43, "NOT_BYPASS_FRONT_GPI_3"},
    {"Pulse Generator 0", 0, "PULSEGEN0"},
    {"Pulse Generator 1", 1, "PULSEGEN1"},
    {"Pulse Generator 2", 2, "PULSEGEN2"},
    {"Pulse Generator 3", 3, "PULSEGEN3"},
    {"Not Pulse Generator 0", 6, "NOT_PULSEGEN0"},
    {"Not Pulse Generator 1", 7, "NOT_PULSEGEN1"},
    {"Not Pulse Generator 2", 8, "NOT_PULSEGEN2"},
    {"Not Pulse Generator 3", 9, "NOT_PULSEGEN3"},
};

static_assert(std::size(triggerOutputSourceRows) == 50,
              "triggerOutputSourceRows: the two-camera trigger block's 50 sources");
static_assert(kelo::applet::valuesAreDistinct(triggerOutputSourceRows));

// A design with one camera: the rows without camera B's generators.
constexpr std::array<ValueNameRow, 42> singleCameraTriggerOutputSourceRows() {
    std::array<ValueNameRow, 42> rows{};
    size_t n = 0;
    for (const ValueNameRow& row : triggerOutputSourceRows) {
        const bool cameraB = (row.value >= 54 && row.value <= 57) || (row.value >= 64 && row.value <= 67);
        if (!cameraB && n < rows.size()) {
            rows[n++] = row;
        }
    }
    return rows;
}
inline constexpr std::array<ValueNameRow, 42> triggerOutputSourceRowsOneCamera = singleCameraTriggerOutputSourceRows();
static_assert(triggerOutputSourceRowsOneCamera.back().value == 9,
              "triggerOutputSourceRowsOneCamera: the 42 rows of triggerOutputSourceRows without camera B's generators");

// Every shared table whose symbols Info resolves, in the order a name is
// first found; an applet adds its own pixel formats in front.
inline constexpr std::array<ValueNames, 20> sharedInfoValueNames{
    triggerPacketModeRows,
    onOffRows,
    debugWriteFlagRows,
    yesNoRows,
    vantagePointRows,
    outputFormatRows,
    bitAlignmentRows,
    imageSourceRows,
    simulatorPatternRows,
    simulatorSelectModeRows,
    simulatorTriggerModeRows,
    lutTypeRows,
    lutImplementationRows,
    areaTriggerModeRowsPort1,
    triggerStateRows,
    triggerInputSourceRows,
    polarityRows,
    busyRows,
    applyRows,
    triggerOutputSourceRows,
};

} // namespace kelo::features
