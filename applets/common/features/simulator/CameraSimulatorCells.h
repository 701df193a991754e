// The camera simulator's cells of one camera, and what the simulator runs
// with beside them.
#pragma once

#include <cstdint>

namespace kelo::features {

// What the design's simulator runs with: the size and gaps as written to it
// (rounded to its pixel unit, a gap only in the modes where it counts), the
// pixel rate the design allows and the frame rate last computed. The select
// mode and the rates take these, not the cells, which hold what the caller
// gave. The start values are the ones the start-up gives, so a design that
// could not be read still runs a consistent simulator.
struct RunningSimulator {
    int32_t width = 1024;
    int32_t lineGap = 0;
    int32_t height = 1024;
    int32_t frameGap = 0;
    double maxPixelRate = 1.5e9; // pixels per second
    double frameRate = 10.0;
};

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
    RunningSimulator running{};
    // `running` as it was when a load began to apply the camera's section: a
    // select mode the load refused puts its width and frame rate back.
    RunningSimulator runningBeforeSection{};
};

} // namespace kelo::features
