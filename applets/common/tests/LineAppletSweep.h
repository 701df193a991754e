// The fault-injection sweep of a line-scan applet: its presets,
// the rows no state moves, and its cells (the family's cells of each camera,
// each port's copies of the shared routes, and the routes in force). An
// applet adds its name, its floors and its table's entries.
#pragma once

#include "AreaAppletSweep.h"

namespace kelo::features::test {

std::string routeText(const TriggerIoRoutes& routes);

std::vector<kelo::testing::SweepCell> lineAppletCells(void* applet);

// `lutValues`: the parameter of the lookup table's entries (a gray table has
// one, FG_LUT_VALUE).
// `dmas`: the DMAs of the applet's cameras (a camera's port has its DMA's
// number).
kelo::testing::AppletSweep lineAppletSweep(const std::string& library, std::vector<uint32_t> dmas,
                                           const SweepFloors& floors, const char* lutValues);

} // namespace kelo::features::test
