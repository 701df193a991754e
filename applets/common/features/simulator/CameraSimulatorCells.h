// The camera simulator's cells of one camera.
#pragma once

#include <cstdint>

namespace kelo::features {

struct CameraSimulatorCells {
    int32_t FG_CAMERASIMULATOR_ENABLE = 0;
    int32_t FG_CAMERASIMULATOR_WIDTH = 1024;
    int32_t FG_CAMERASIMULATOR_LINE_GAP = 0;
    int32_t FG_CAMERASIMULATOR_HEIGHT = 1024;
    int32_t FG_CAMERASIMULATOR_FRAME_GAP = 0;
    int32_t FG_CAMERASIMULATOR_PATTERN = 0;
    int32_t FG_CAMERASIMULATOR_PATTERN_OFFSET = 0;
    int32_t FG_CAMERASIMULATOR_ROLL = 0;
    int32_t FG_CAMERASIMULATOR_SELECT_MODE = 0;
    double FG_CAMERASIMULATOR_PIXEL_FREQUENCY = 40.0;
    double FG_CAMERASIMULATOR_LINERATE = 10240.0;
    double FG_CAMERASIMULATOR_FRAMERATE = 10.0;
    int32_t FG_CAMERASIMULATOR_TRIGGER_MODE = 0;
};

} // namespace kelo::features
