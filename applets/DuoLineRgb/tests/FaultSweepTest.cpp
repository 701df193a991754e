// DuoLineRgb under the fault-injection sweep: the line applets' presets and
// cells, with the floors its setters reach.
#include <LineAppletSweep.h>
#include <kelo/testing/FaultSweep.h>

namespace {

const kelo::testing::AppletSweep& duoLineRgbSweep() {
    static const kelo::testing::AppletSweep sweep =
        kelo::features::test::lineAppletSweep("DuoLineRgb", {235, 100, 289, 120}, "FG_LUT_VALUE_RED");
    return sweep;
}

} // namespace

KELO_FAULT_SWEEP(DuoLineRgb, duoLineRgbSweep());
