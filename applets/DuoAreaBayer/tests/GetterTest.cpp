// Getters that read the design or combine readings with cached modes.
#include "ImagePathFixture.h"

#include <cmath>

namespace kelo::duoareabayer::test {
namespace {

using kelo::sim::presetValue;
using kelo::sim::Value;

TEST_F(ImagePathTest, ConstantsAreTheSameOnBothPorts) {
    for (uint32_t dma : {0u, 1u}) {
        EXPECT_EQ(getInt(24020, dma), 2);
        EXPECT_EQ(getInt(24030, dma), 1);
        EXPECT_EQ(getInt(4000, dma), 14);
        EXPECT_EQ(getInt(300007, dma), 14);
        EXPECT_EQ(getInt(300008, dma), 14);
        EXPECT_EQ(getInt(300006, dma), 0);
        EXPECT_EQ(getInt(2000, dma), 1);
    }
}

TEST_F(ImagePathTest, ConvertedReadings) {
    void* board = started->board();
    presetValue(board, "Device1_Process2_Trigger_TriggerInput_Debounce8_Prescale_Period", 0, Value(uint32_t{125}));
    EXPECT_DOUBLE_EQ(getDouble(300204, 0), 3.0);
    presetValue(board, "Device1_Process2_Trigger_TriggerCam1_InputStatistics_ReadPeriod_Status", 1,
                Value(uint32_t{125000}));
    EXPECT_DOUBLE_EQ(getDouble(300209, 1), 1000.0);
    presetValue(board, "Device1_Process2_Trigger_TriggerCam0_InputStatistics_ReadMax_Status", 0, Value(uint32_t{0}));
    EXPECT_TRUE(std::isinf(getDouble(300210, 0)));
    presetValue(board, "Device1_Process2_Trigger_TriggerCam0_PulseFormGenerators_PulseFormGenerator2_Delay_Delay_Width",
                0, Value(uint32_t{125}));
    EXPECT_DOUBLE_EQ(getDouble(300226, 0), 1.0);
}

TEST_F(ImagePathTest, QueueAndStatusWordsFollowTheTriggerMode) {
    void* board = started->board();
    // Generator mode reads nothing.
    EXPECT_EQ(getInt(300215, 1), 0);
    EXPECT_EQ(getInt(300202, 1), 0);
    wrapper().camera(1).state.cache.FG_AREATRIGGERMODE = 2; // external
    presetValue(board, "Device1_Process2_Trigger_Monitoring_ReadQueueStatus_Status", 1, Value(uint32_t{0x10}));
    EXPECT_EQ(getInt(300215, 1), 2040);
    presetValue(board, "Device1_Process2_Trigger_Monitoring_ReadQueueStatus_Status", 1, Value(uint32_t{0x28}));
    EXPECT_EQ(getInt(300202, 1), 1);
    EXPECT_EQ(getInt(300248, 1), 1);
    EXPECT_EQ(getInt(300248, 0), 0);
    presetValue(board, "Device1_Process2_Trigger_TriggerCam1_Generators_QueueValue_Status", 1, Value(uint32_t{0}));
    presetValue(board, "Device1_Process2_Trigger_TriggerCam1_Generators_Generator_MaximumReached_Status", 1,
                Value(uint32_t{0}));
    EXPECT_EQ(getInt(300215, 1), 1);
    EXPECT_EQ(getInt(110075, 1), 0); // not software mode
    wrapper().camera(1).state.cache.FG_AREATRIGGERMODE = 4;
    wrapper().camera(1).state.cache.FG_TRIGGER_MULTIPLY_PULSES = 3;
    EXPECT_EQ(getInt(110075, 1), 1);
    EXPECT_EQ(getInt(8802, 1), 3);
}

TEST_F(ImagePathTest, CameraStatusCombinesFillLevelAndOverflow) {
    void* board = started->board();
    presetValue(board, "Device1_Process0_Overflow_OverflowOccurred", 0, Value(uint32_t{0}));
    presetValue(board, "Device1_Process0_Buffer_0_DRAM_FillLevel", 0, Value(uint32_t{60}));
    EXPECT_EQ(getInt(110086, 0), 60);
    EXPECT_EQ(getInt(2050, 0), 1 + 32 * 4);
    presetValue(board, "Device1_Process0_Overflow_OverflowOccurred", 0, Value(uint32_t{1}));
    EXPECT_EQ(getInt(110086, 0), 100);
    EXPECT_EQ(getInt(2050, 0), 1 + 32 * 7);
    EXPECT_EQ(getInt(2000, 0), 1);
}

TEST_F(ImagePathTest, ArrayBoundsAreChecked) {
    IndexedValue element{0, 16383};
    EXPECT_EQ(started->get(300010, &element, 0, FG_TYPE_INDEXED_VALUE), 0);
    element.index = 16384;
    EXPECT_EQ(started->get(300010, &element, 0, FG_TYPE_INDEXED_VALUE), FG_ERROR_INVALID_PARAMETER);
    std::vector<uint32_t> data(385);
    FieldAccess field{2, 16000, 384, data.data()};
    EXPECT_EQ(started->get(300010, &field, 0, FG_TYPE_FIELD_ACCESS), 0);
    field.count = 385;
    EXPECT_EQ(started->get(300010, &field, 0, FG_TYPE_FIELD_ACCESS), FG_ERROR_INVALID_PARAMETER);
    // 64-bit elements would read past the table.
    FieldAccess wide{3, 0, 2, data.data()};
    EXPECT_EQ(started->get(300010, &wide, 0, FG_TYPE_FIELD_ACCESS), FG_ERROR_INVALID_PARAMETER);

    IndexedDouble channel{0.0, 4};
    EXPECT_EQ(started->get(200351, &channel, 0, FG_TYPE_INDEXED_DOUBLE), FG_ERROR_INVALID_PARAMETER);
    std::vector<double> channels(4);
    FieldAccess slice{5, 2, 3, channels.data()};
    EXPECT_EQ(started->get(200351, &slice, 0, FG_TYPE_FIELD_ACCESS), FG_ERROR_INVALID_PARAMETER);
}

TEST_F(ImagePathTest, DebugObservationsReadZeroOffAMonitorPoint) {
    ASSERT_EQ(wrapper().camera(0).state.design.debugEntryCount, 2);
    uint32_t x = 99;
    ASSERT_EQ(started->get(900007, &x, 0, FG_TYPE_UINT32), 0); // entry 0 is "Inject"
    EXPECT_EQ(x, 0u);
    char name[64] = {};
    ASSERT_EQ(started->get(900006, name, 0, FG_TYPE_CHAR_BUFFER), 0);
    EXPECT_STREQ(name, "CameraInput");
}

} // namespace
} // namespace kelo::duoareabayer::test
