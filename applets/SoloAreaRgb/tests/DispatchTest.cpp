// The dispatch over every id of the applet: DMA 0 reaches the camera and its
// trigger block, any other DMA index reaches nothing but the process count,
// and the read-only ids are refused by name.
#include "SoloAreaRgbTest.h"

#include <array>
#include <cstring>

namespace kelo::soloareargb::test {
namespace {

class DispatchTest : public SoloAreaRgbTest {
  protected:
    void SetUp() override {
        SoloAreaRgbTest::SetUp();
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

TEST_F(DispatchTest, EveryIdAnswersOnDmaZeroAndOnlyTheProcessCountElsewhere) {
    ASSERT_EQ(ids.size(), 157u);
    for (int32_t id : ids) {
        prepare(id);
        EXPECT_NE(started->get(id, buffer.data(), 0, FG_TYPE_UINT32), FG_ERROR_INVALID_PARAMETER) << id;
        for (uint32_t dma : {1u, 0xFFFFFFFFu}) {
            prepare(id);
            EXPECT_EQ(started->get(id, buffer.data(), dma, FG_TYPE_UINT32), id == 3070 ? 0 : FG_ERROR_INVALID_PARAMETER)
                << id;
            prepare(id);
            EXPECT_EQ(started->set(id, buffer.data(), dma, FG_TYPE_UINT32), FG_ERROR_INVALID_PARAMETER) << id;
        }
    }
    EXPECT_EQ(warnings(), std::vector<std::string>{});
}

TEST_F(DispatchTest, ReadOnlyIdsAreRefusedWithTheirName) {
    size_t readOnly = 0;
    for (const kelo::applet::UserParameterRow& row : userParameters) {
        if (!row.readOnly()) {
            continue;
        }
        ++readOnly;
        dispatcher->clear();
        prepare(row.id);
        EXPECT_EQ(started->set(row.id, buffer.data(), 0, FG_TYPE_UINT32), FG_ERROR_NOT_AVAILABLE) << row.name;
        EXPECT_EQ(warnings(), std::vector<std::string>{std::string("trying to set read-only SDK parameter '") +
                                                       row.name + "' on process 0!"});
    }
    // With FG_PARAM_DESCR: 53 read-only ids and 104 setters.
    EXPECT_EQ(readOnly + 1, 53u);
    dispatcher->clear();
    prepare(24114);
    EXPECT_EQ(started->set(24114, buffer.data(), 0, FG_TYPE_UINT32), FG_ERROR_NOT_AVAILABLE);
    EXPECT_EQ(warnings(),
              std::vector<std::string>{"trying to set read-only SDK parameter 'FG_PARAM_DESCR' on process 0!"});
    dispatcher->clear();
    EXPECT_EQ(started->set(1, buffer.data(), 0, FG_TYPE_UINT32), FG_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(warnings(), std::vector<std::string>{"trying to set unknown SDK parameter '1' on process 0!"});
}

// The trigger block is process 1, reached through DMA 0 like the camera.
TEST_F(DispatchTest, TheTriggerBlockIsSetThroughDmaZero) {
    writes();
    ASSERT_EQ(set(FG_TRIGGERCAMERA_GPO0, 5), 0);
    EXPECT_EQ(writes(), (Lines{"Device1_Process1_Trigger_TriggerOutput_CameraControl0_Select0_Select_Select_Value=20@0",
                               "Device1_Process1_Trigger_TriggerOutput_CameraControl0_Select0_Polarity_Invert=1@0"}));
    EXPECT_EQ(getInt(FG_TRIGGERCAMERA_GPO0, 0), 5);
}

} // namespace
} // namespace kelo::soloareargb::test
