// DuoAreaGray under the fault-injection sweep: the family's presets and
// cells, with the floors its setters reach (its pipeline has no colour
// phase, so the family's cells are all it keeps).
#include <AreaAppletSweep.h>
#include <kelo/testing/FaultSweep.h>

namespace {

const kelo::testing::AppletSweep& duoAreaGraySweep() {
    static const kelo::testing::AppletSweep sweep =
        kelo::features::test::areaAppletSweep("DuoAreaGray", {230, 84, 293, 169}, "FG_LUT_VALUE");
    return sweep;
}

} // namespace

KELO_FAULT_SWEEP(DuoAreaGray, duoAreaGraySweep());
