// The image path's cells of one camera: the camera port, the window and its
// vantage point, pixel and output format, and the image selector. A cell a
// settings row gives a default starts with that default; the values here are
// what the getters report otherwise.
#pragma once

#include <cstdint>

namespace kelo::features {

struct ImagePathCells {
    int32_t FG_TIMEOUT = 0;
    int32_t FG_PIXELFORMAT = 0;
    int32_t FG_CXP_TRIGGER_PACKET_MODE = 0;
    int32_t FG_VANTAGEPOINT = 0;
    int32_t FG_SENSORWIDTH = 0;
    int32_t FG_WIDTH = 0;
    int32_t FG_HEIGHT = 0;
    int32_t FG_XOFFSET = 0;
    int32_t FG_YOFFSET = 0;
    int32_t FG_FORMAT = 0;
    int32_t FG_BITALIGNMENT = 0;
    int32_t FG_CUSTOM_BIT_SHIFT_RIGHT = 0;
    int32_t FG_IMG_SELECT_PERIOD = 0;
    int32_t FG_IMG_SELECT = 0;
};

} // namespace kelo::features
