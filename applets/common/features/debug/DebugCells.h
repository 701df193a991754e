// The debug points' cells of one camera.
#pragma once

#include <cstdint>
#include <string>

namespace kelo::features {

struct DebugCells {
    int32_t FG_DEBUGSOURCE = 0;
    int32_t FG_DEBUGINENABLE = 0;
    std::string FG_DEBUGFILE;
    int32_t FG_DEBUGINSERT = 1;
    int64_t FG_DEBUGWRITEPIXEL = 0;
    int32_t FG_DEBUGWRITEFLAG = 0;
    int32_t FG_DEBUGOUTENABLE = 0;
    std::string FG_DEBUGSAVECONFIG;
};

} // namespace kelo::features
