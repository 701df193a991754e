// SoloAreaGray under the fault-injection sweep of the area applets: its one
// camera on DMA 0, with the family's cells (its pipeline has no colour
// phase).
#include <AreaAppletSweep.h>
#include <kelo/testing/FaultSweep.h>

namespace {

const kelo::testing::AppletSweep& soloAreaGraySweep() {
    static const kelo::testing::AppletSweep sweep = [] {
        kelo::testing::AppletSweep s =
            kelo::features::test::areaAppletSweep("SoloAreaGray", {278, 84, 333, 206}, "FG_LUT_VALUE");
        s.dmas = {0};
        s.ports = {0};
        return s;
    }();
    return sweep;
}

} // namespace

KELO_FAULT_SWEEP(SoloAreaGray, soloAreaGraySweep());
