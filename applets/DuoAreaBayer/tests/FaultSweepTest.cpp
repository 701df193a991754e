// DuoAreaBayer under the fault-injection sweep of the Bayer area applets, and
// the cases the sweep found.
#include "DuoAreaBayerFixture.h"

#include <AreaFaultSweep.h>

namespace kelo::duoareabayer::test {
namespace {

const kelo::testing::AppletSweep& duoAreaBayerSweep() {
    static const kelo::testing::AppletSweep sweep =
        kelo::applettest::bayerAreaSweep("DuoAreaBayer", {0, 1}, {251, 81, 251, 101});
    return sweep;
}

} // namespace

KELO_FAULT_SWEEP(DuoAreaBayer, duoAreaBayerSweep());

namespace {

using FaultSweepTest = DuoAreaBayerTest;

constexpr int32_t kInjected = -77;

// The case the moving sweep found: starting the generator stores the rate
// its period gives back (8 fps comes back as 8.0000000000000018), and a
// step after it that failed left that rate in the cache.
TEST_F(FaultSweepTest, AFailingStartOfTheGeneratorKeepsTheFrameRate) {
    start(0);
    for (uint32_t dma : {0u, 1u}) {
        SCOPED_TRACE("DMA " + std::to_string(dma));
        const double rate = wrapper().cameras[dma].cache.FG_TRIGGER_FRAMESPERSECOND;
        double before = 0;
        ASSERT_EQ(started->get(90, &before, dma, FG_TYPE_DOUBLE), 0);
        const std::string enable =
            "Device1_Process2_Trigger_TriggerCam" + std::to_string(dma) + "_PulseFormGenerators_Enable_Select";
        kelo::sim::failWrites(enable, kInjected);
        const int32_t active = 0;
        EXPECT_EQ(started->set(300201, &active, dma, FG_TYPE_INT32), kInjected);
        kelo::sim::clearFailWrites(enable);
        EXPECT_EQ(wrapper().cameras[dma].cache.FG_TRIGGER_FRAMESPERSECOND, rate);
        double after = 0;
        ASSERT_EQ(started->get(90, &after, dma, FG_TYPE_DOUBLE), 0);
        EXPECT_EQ(after, before);
    }
}

} // namespace
} // namespace kelo::duoareabayer::test
