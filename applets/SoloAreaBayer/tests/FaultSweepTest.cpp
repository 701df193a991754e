// SoloAreaBayer under the fault-injection sweep of the Bayer area applets:
// its one camera on DMA 0.
#include <AreaFaultSweep.h>

namespace {

const kelo::testing::AppletSweep& soloAreaBayerSweep() {
    static const kelo::testing::AppletSweep sweep =
        kelo::applettest::bayerAreaSweep("SoloAreaBayer", {0}, {251, 81, 251, 101});
    return sweep;
}

} // namespace

KELO_FAULT_SWEEP(SoloAreaBayer, soloAreaBayerSweep());
