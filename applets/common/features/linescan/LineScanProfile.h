// Where the line-scan designs' line-trigger modules differ in their numbers.
// The defaults are the two-camera design's module.
#pragma once

#include <features/linescan/LineScanCells.h>

#include <cstdint>

namespace kelo::features {

struct LineScanProfile {
    // The ExSync2 delay stays within the line period (a shorter period lowers
    // it); otherwise only the module's largest delay bounds it.
    bool delayWithinPeriod = true;
    // The smallest window of the multi-buffer image trigger, in lines.
    uint32_t minAsyncImageHeight = 1;
    // The routes the shared trigger I/O block starts with.
    TriggerIoRoutes triggerIoStart{};
};

} // namespace kelo::features
