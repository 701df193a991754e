// The camera simulator's value names.
#pragma once

#include <kelo/applet/ValueNames.h>

namespace kelo::features {

using kelo::applet::ValueNameRow;

// Rows of the Image Source node (FG_CAMERASIMULATOR_ENABLE): value 0 is the camera and 1 the
// simulator.
inline constexpr ValueNameRow imageSourceRows[] = {
    {"Camera", 0, "FG_CAMPORT"},
    {"Simulator", 1, "FG_CAMERASIMULATOR"},
};

// Pattern values start at 1; there is no row for 0.
inline constexpr ValueNameRow simulatorPatternRows[] = {
    {"Horizontal", 1, "FG_HORIZONTAL"},
    {"Vertical", 2, "FG_VERTICAL"},
    {"Diagonal", 3, "FG_DIAGONAL"},
};

// Values 0, 1 and 2 are the select modes that the simulator's rate getters and bounds take.
inline constexpr ValueNameRow simulatorSelectModeRows[] = {
    {"Pixel Frequency", 0, "FG_PIXEL_FREQUENCY"},
    {"Line Rate", 1, "FG_LINERATE"},
    {"Frame Rate", 2, "FG_FRAMERATE"},
};

// The values are not consecutive.
inline constexpr ValueNameRow simulatorTriggerModeRows[] = {
    {"Free Run", 0, "SIMULATION_FREE_RUN"},
    {"Rising Edge Triggers Line", 8, "RISING_EDGE_TRIGGERS_LINE"},
    {"Rising Edge Triggers Frame", 9, "RISING_EDGE_TRIGGERS_FRAME"},
};

} // namespace kelo::features
