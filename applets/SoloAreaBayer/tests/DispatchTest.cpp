// The dispatch over every id of the applet: DMA 0 reaches the parameter, DMA
// 1 (which would be a second camera) reaches nothing, except the process
// count, which any DMA index may ask.
#include "SoloAreaBayerFixture.h"

#include <DispatchSweep.h>

namespace kelo::soloareabayer::test {
namespace {

using DispatchTest = kelo::features::test::OneCameraIdSweepTest<SoloAreaBayerTest>;

TEST_F(DispatchTest, EveryIdAnswersOnDmaZeroAndOnlyTheProcessCountOnDmaOne) {
    expectEveryIdAnswersOnDmaZeroOnly(userParameters, 156, {1u});
}

TEST_F(DispatchTest, ReadOnlyIdsAreRefusedOnProcessZeroWithTheirName) {
    expectReadOnlyIdsRefusedByName(userParameters);
}

TEST_F(DispatchTest, ASetOnDmaZeroChangesOnlyTheCamera) {
    kelo::sim::clearJournal();
    const uint32_t width = 2048;
    ASSERT_EQ(started->set(100, &width, 0, FG_TYPE_UINT32), 0);
    for (const kelo::sim::JournalEntry& entry : kelo::sim::journal()) {
        EXPECT_EQ(entry.dma, 0u);
        EXPECT_EQ(entry.name.rfind("Device1_Process0_", 0), 0u) << entry.name;
    }
    EXPECT_EQ(wrapper().cameras[0].cache.imagePath().FG_WIDTH, 2048);
}

} // namespace
} // namespace kelo::soloareabayer::test
