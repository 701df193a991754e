// DuoLineRgb under the fault-injection sweep of the line-scan applets: its
// two cameras on DMA 0 and 1, with each port's copies of the shared routes
// and the routes in force.
#include <AreaAppletSweep.h>
#include <kelo/testing/FaultSweep.h>

namespace {

const kelo::testing::AppletSweep& duoLineRgbSweep() {
    static const kelo::testing::AppletSweep sweep =
        kelo::features::test::lineAppletSweep("DuoLineRgb", {0, 1}, {235, 100, 289, 120});
    return sweep;
}

} // namespace

KELO_FAULT_SWEEP(DuoLineRgb, duoLineRgbSweep());
