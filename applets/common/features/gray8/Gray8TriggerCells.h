// The older 8-bit gray trigger unit's own cells of one camera: the bypass
// input and the camera's two digital outputs.
#pragma once

#include <cstdint>

namespace kelo::features {

struct Gray8TriggerCells {
    int32_t FG_TRIGGERIN_BYPASS_SRC = 0;
    int32_t FG_TRIGGEROUT_SELECT0 = 0;
    int32_t FG_TRIGGEROUT_SELECT1 = 0;
};

} // namespace kelo::features
