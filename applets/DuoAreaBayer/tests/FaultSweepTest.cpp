// DuoAreaBayer under the fault-injection sweep: its presets, the rows no
// state moves, and its own cells (the sweep's view of what no getter shows).
#include "DuoAreaBayerFixture.h"

#include <AreaAppletSweep.h>
#include <kelo/testing/FaultSweep.h>

namespace kelo::duoareabayer::test {
namespace {

// The family's cells, and the pattern code the Bayer stage remembers.
std::vector<kelo::testing::SweepCell> ownCells(void* applet) {
    std::vector<kelo::testing::SweepCell> cells = kelo::features::test::areaAppletCells(applet);
    const auto& wrapper = *static_cast<DuoAreaBayer*>(static_cast<kelo::core::FgQvWrapper*>(applet));
    for (int32_t camera = 0; camera < kelo::duoareabayer::kCameraCount; ++camera) {
        cells.push_back({camera, "Bayer pattern",
                         kelo::features::test::printable(
                             wrapper.cameras[static_cast<size_t>(camera)].cache.whiteBalance().bayerPatternCode)});
    }
    return cells;
}

const kelo::testing::AppletSweep& duoAreaBayerSweep() {
    static const kelo::testing::AppletSweep sweep = [] {
        kelo::testing::AppletSweep s = kelo::features::test::areaAppletSweep("DuoAreaBayer", {251, 81, 251, 101});
        s.cells = ownCells;
        return s;
    }();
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
        const double rate = wrapper().cameras[dma].cache.areaTrigger().FG_TRIGGER_FRAMESPERSECOND;
        double before = 0;
        ASSERT_EQ(started->get(90, &before, dma, FG_TYPE_DOUBLE), 0);
        const std::string enable =
            "Device1_Process2_Trigger_TriggerCam" + std::to_string(dma) + "_PulseFormGenerators_Enable_Select";
        kelo::sim::failWrites(enable, kInjected);
        const int32_t active = 0;
        EXPECT_EQ(started->set(300201, &active, dma, FG_TYPE_INT32), kInjected);
        kelo::sim::clearFailWrites(enable);
        EXPECT_EQ(wrapper().cameras[dma].cache.areaTrigger().FG_TRIGGER_FRAMESPERSECOND, rate);
        double after = 0;
        ASSERT_EQ(started->get(90, &after, dma, FG_TYPE_DOUBLE), 0);
        EXPECT_EQ(after, before);
    }
}

} // namespace
} // namespace kelo::duoareabayer::test
