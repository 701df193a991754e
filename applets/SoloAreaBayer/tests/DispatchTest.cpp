// The dispatch over every id of the applet: DMA 0 reaches the parameter, DMA
// 1 (which would be a second camera) reaches nothing, except the process
// count, which any DMA index may ask.
#include "SoloAreaBayerTest.h"

#include <array>
#include <cstring>

namespace kelo::soloareabayer::test {
namespace {

class DispatchTest : public SoloAreaBayerTest {
  protected:
    void SetUp() override {
        SoloAreaBayerTest::SetUp();
        start();
        for (const kelo::applet::UserParameterRow& row : userParameters) {
            ids.push_back(row.id);
        }
        ids.push_back(24114); // FG_PARAM_DESCR: answered, not published
    }
    void prepare(int32_t id) {
        buffer.fill(0);
        if (id == 24114) {
            std::strcpy(buffer.data(), "FG_WIDTH");
        }
    }

    std::vector<int32_t> ids;
    alignas(8) std::array<char, 4096> buffer{};
};

TEST_F(DispatchTest, EveryIdAnswersOnDmaZeroAndOnlyTheProcessCountOnDmaOne) {
    ASSERT_EQ(ids.size(), 156u);
    for (int32_t id : ids) {
        prepare(id);
        EXPECT_NE(started->get(id, buffer.data(), 0, FG_TYPE_UINT32), FG_ERROR_INVALID_PARAMETER) << id;
        prepare(id);
        EXPECT_EQ(started->get(id, buffer.data(), 1, FG_TYPE_UINT32), id == 3070 ? 0 : FG_ERROR_INVALID_PARAMETER)
            << id;
        prepare(id);
        EXPECT_EQ(started->set(id, buffer.data(), 1, FG_TYPE_UINT32), FG_ERROR_INVALID_PARAMETER) << id;
    }
    EXPECT_EQ(warnings(), std::vector<std::string>{});
}

TEST_F(DispatchTest, ReadOnlyIdsAreRefusedOnProcessZeroWithTheirName) {
    for (const kelo::applet::UserParameterRow& row : userParameters) {
        if (!row.readOnly()) {
            continue;
        }
        dispatcher->clear();
        prepare(row.id);
        EXPECT_EQ(started->set(row.id, buffer.data(), 0, FG_TYPE_UINT32), FG_ERROR_NOT_AVAILABLE) << row.name;
        EXPECT_EQ(warnings(), std::vector<std::string>{std::string("trying to set read-only SDK parameter '") +
                                                       row.name + "' on process 0!"});
    }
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
