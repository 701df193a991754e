// The fault-injection sweep of an area applet (one, two or four cameras):
// the states some of its parameters move only from, the rows no state moves,
// and its own cells (every cache cell named after a family parameter, the
// generators, what the simulator runs with beside its cells and the shared
// output table). An applet adds its name, its floors and the cells that are
// its own.
#pragma once

#include <features/families/ComposedApplet.h>

#include "SweepPresets.h"

#include <kelo/testing/FaultSweep.h>

#include <sstream>

namespace kelo::features::test {

inline std::string printable(int32_t v) {
    return std::to_string(v);
}
inline std::string printable(int64_t v) {
    return std::to_string(v);
}
inline std::string printable(double v) {
    std::ostringstream out;
    out.precision(17);
    out << v;
    return out.str();
}
inline std::string printable(const std::string& v) {
    return "\"" + v + "\"";
}
template <size_t N> std::string printable(const std::array<int32_t, N>& v) {
    std::string out;
    for (int32_t element : v) {
        out += std::to_string(element) + ",";
    }
    return out;
}

// What the simulator runs with beside its cells: its size, gaps and frame
// rate.
inline std::string simulatorCell(const RunningSimulator& running) {
    return printable(running.width) + "+" + printable(running.lineGap) + " x " + printable(running.height) + "+" +
           printable(running.frameGap) + " at " + printable(running.frameRate);
}

// Every cache cell named after a family parameter of each camera, the
// generators and what the simulator runs with beside its cells, and the
// shared output table.
std::vector<kelo::testing::SweepCell> areaAppletCells(void* applet);

// How many writes and moves the sweep must reach at least.
struct SweepFloors {
    size_t writesFailed;
    size_t rowsMoved;
    size_t moveWritesFailed;
    size_t presetWritesFailed;
};

// `lutValues`: the parameter of the lookup table's entries (a gray table has
// one, FG_LUT_VALUE).
kelo::testing::AppletSweep areaAppletSweep(const std::string& library, const SweepFloors& floors,
                                           const char* lutValues = "FG_LUT_VALUE_RED");

} // namespace kelo::features::test
