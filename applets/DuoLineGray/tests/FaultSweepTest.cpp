// DuoLineGray under the fault-injection sweep: the line applets' presets and
// cells, with the floors its setters reach.
#include <LineAppletSweep.h>
#include <kelo/testing/FaultSweep.h>

namespace {

const kelo::testing::AppletSweep& duoLineGraySweep() {
    static const kelo::testing::AppletSweep sweep =
        kelo::features::test::lineAppletSweep("DuoLineGray", {251, 96, 313, 130}, "FG_LUT_VALUE");
    return sweep;
}

} // namespace

KELO_FAULT_SWEEP(DuoLineGray, duoLineGraySweep());
