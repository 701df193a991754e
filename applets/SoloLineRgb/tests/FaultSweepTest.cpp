// SoloLineRgb under the fault-injection sweep of the line-scan applets: its
// one camera on DMA 0, with the port's copies of the shared routes and the
// routes in force.
#include <LineAppletSweep.h>
#include <kelo/testing/FaultSweep.h>

namespace {

const kelo::testing::AppletSweep& soloLineRgbSweep() {
    static const kelo::testing::AppletSweep sweep =
        kelo::features::test::lineAppletSweep("SoloLineRgb", {0}, {275, 100, 330, 130}, "FG_LUT_VALUE_RED");
    return sweep;
}

} // namespace

KELO_FAULT_SWEEP(SoloLineRgb, soloLineRgbSweep());
