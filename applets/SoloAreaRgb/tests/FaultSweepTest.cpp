// SoloAreaRgb under the fault-injection sweep of the area applets: its one
// camera on DMA 0, with the family's cells (its pipeline has no colour
// phase).
#include <AreaAppletSweep.h>
#include <kelo/testing/FaultSweep.h>

namespace {

const kelo::testing::AppletSweep& soloAreaRgbSweep() {
    static const kelo::testing::AppletSweep sweep = [] {
        kelo::testing::AppletSweep s = kelo::features::test::areaAppletSweep("SoloAreaRgb", {250, 85, 300, 180});
        s.dmas = {0};
        s.ports = {0};
        return s;
    }();
    return sweep;
}

} // namespace

KELO_FAULT_SWEEP(SoloAreaRgb, soloAreaRgbSweep());
