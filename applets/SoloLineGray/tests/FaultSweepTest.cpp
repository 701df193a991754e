// SoloLineGray under the fault-injection sweep of the line-scan applets: its
// one camera on DMA 0, with the port's copies of the shared routes and the
// routes in force.
#include <LineAppletSweep.h>
#include <kelo/testing/FaultSweep.h>

namespace {

const kelo::testing::AppletSweep& soloLineGraySweep() {
    static const kelo::testing::AppletSweep sweep =
        kelo::features::test::lineAppletSweep("SoloLineGray", {0}, {295, 95, 350, 150}, "FG_LUT_VALUE");
    return sweep;
}

} // namespace

KELO_FAULT_SWEEP(SoloLineGray, soloLineGraySweep());
