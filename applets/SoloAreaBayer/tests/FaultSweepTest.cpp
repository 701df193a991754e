// SoloAreaBayer under the fault-injection sweep of the area applets: its one
// camera on DMA 0, with the family's cells and the pattern code its Bayer
// stage remembers.
#include <AreaAppletSweep.h>
#include <kelo/testing/FaultSweep.h>

namespace {

std::vector<kelo::testing::SweepCell> ownCells(void* applet) {
    std::vector<kelo::testing::SweepCell> cells = kelo::features::test::areaAppletCells(applet);
    const auto& wrapper = *static_cast<kelo::features::Applet*>(static_cast<kelo::core::FgQvWrapper*>(applet));
    cells.push_back({0, "Bayer pattern",
                     kelo::features::test::printable(wrapper.cameras[0].cache.whiteBalance().bayerPatternCode)});
    return cells;
}

const kelo::testing::AppletSweep& soloAreaBayerSweep() {
    static const kelo::testing::AppletSweep sweep = [] {
        kelo::testing::AppletSweep s = kelo::features::test::areaAppletSweep("SoloAreaBayer", {251, 81, 251, 101});
        s.dmas = {0};
        s.ports = {0};
        s.cells = ownCells;
        return s;
    }();
    return sweep;
}

} // namespace

KELO_FAULT_SWEEP(SoloAreaBayer, soloAreaBayerSweep());
