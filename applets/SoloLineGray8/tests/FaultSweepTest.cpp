// SoloLineGray8 under the fault-injection sweep: the line applets' presets
// and cells on its one port, with the rows its design gives a single value,
// its mirror switch among the cells and the floors its setters reach.
#include "SoloLineGray8.h"

#include <LineAppletSweep.h>
#include <kelo/testing/FaultSweep.h>

#include <vector>

namespace kelo::sololinegray8::test {
namespace {

std::vector<kelo::testing::SweepCell> cells(void* applet) {
    std::vector<kelo::testing::SweepCell> all = kelo::features::test::lineAppletCells(applet);
    const auto& wrapper = *static_cast<SoloLineGray8*>(static_cast<kelo::core::FgQvWrapper*>(applet));
    all.push_back({0, "FG_REVERSE_X", kelo::features::test::printable(wrapper.reverseX)});
    return all;
}

const kelo::testing::AppletSweep& soloLineGray8Sweep() {
    static const kelo::testing::AppletSweep sweep = [] {
        kelo::testing::AppletSweep s =
            kelo::features::test::lineAppletSweep("SoloLineGray8", {0}, {96, 58, 120, 65}, "FG_LUT_VALUE");
        // The window is mirrored by a switch of its own, not by a vantage point.
        std::erase_if(s.presets, [](const kelo::testing::SweepPreset& p) { return p.what == "mirrored window"; });
        // It has no debug points and no signal analysers.
        s.unmovable.erase("FG_DEBUGINSERT");
        s.unmovable.erase("FG_SIGNAL_ANALYZER_CLEAR");
        s.unmovable.emplace("FG_PIXELFORMAT", "one pixel format");
        s.unmovable.emplace("FG_FORMAT", "one output format");
        s.cells = cells;
        return s;
    }();
    return sweep;
}

} // namespace
} // namespace kelo::sololinegray8::test

KELO_FAULT_SWEEP(SoloLineGray8, kelo::sololinegray8::test::soloLineGray8Sweep());
