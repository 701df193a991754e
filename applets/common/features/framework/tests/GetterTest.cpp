// Getters that read the design or combine readings with cached modes, on
// each camera of the layout.
#include "ModuleTest.h"

#include <cmath>

namespace kelo::features::test {
namespace {

using kelo::sim::presetValue;
using kelo::sim::Value;

using GetterTest = ModuleTest;

// The test applets' profiles carry the two-camera Bayer design's numbers:
// applet version 2, revision 1, a 14-bit pipeline with full 14-bit tables,
// and a camera status that reads 1. Every port answers them, the fourth as
// the first.
TEST_P(GetterTest, ConstantsAreTheProfilesOnEveryPort) {
    struct Constant {
        int32_t id;
        int32_t value;
    };
    const Constant constants[] = {
        {FG_APPLET_VERSION, 2}, {FG_APPLET_REVISION, 1},         {FG_PIXELDEPTH, 14}, {FG_LUT_IN_BITS, 14},
        {FG_LUT_OUT_BITS, 14},  {FG_LUT_IMPLEMENTATION_TYPE, 0}, {FG_CAMSTATUS, 1},
    };
    // Every camera, not only the first, must answer each constant, and a mismatch reports the id
    // and the DMA.
    for (uint32_t dma = 0; dma < cameras(); ++dma) {
        for (const Constant& c : constants) {
            EXPECT_EQ(getInt(c.id, dma), c.value) << c.id << " on DMA " << dma;
        }
    }
}

// Each register is preset to a raw value on the last camera and then read through the getter's
// conversion. A raw maximum of 0 must read as infinity rather than fail.
TEST_P(GetterTest, ConvertedReadings) {
    void* board = started->board();
    presetValue(board, triggerName("TriggerInput_Debounce8_Prescale_Period"), last(), Value(uint32_t{125}));
    EXPECT_DOUBLE_EQ(getDouble(300204, last()), 3.0);
    const std::string cam = "TriggerCam" + std::to_string(last()) + "_";
    presetValue(board, triggerName(cam + "InputStatistics_ReadPeriod_Status"), last(), Value(uint32_t{125000}));
    EXPECT_DOUBLE_EQ(getDouble(300209, last()), 1000.0);
    presetValue(board, triggerName(cam + "InputStatistics_ReadMax_Status"), last(), Value(uint32_t{0}));
    EXPECT_TRUE(std::isinf(getDouble(300210, last())));
    presetValue(board, triggerName(cam + "PulseFormGenerators_PulseFormGenerator2_Delay_Delay_Width"), last(),
                Value(uint32_t{125}));
    EXPECT_DOUBLE_EQ(getDouble(300226, last()), 1.0);
}

// Modes are written straight into the camera's cache, with no setter in between, so that each
// getter reads the mode with nothing else changed.
TEST_P(GetterTest, QueueAndStatusWordsFollowTheTriggerMode) {
    void* board = started->board();
    const uint32_t c = last();
    const std::string status = triggerName("Monitoring_ReadQueueStatus_Status");
    // Generator mode reads nothing.
    EXPECT_EQ(getInt(300215, c), 0);
    EXPECT_EQ(getInt(300202, c), 0);
    cache(c).areaTrigger().FG_AREATRIGGERMODE = 2; // external
    // Three bits per camera: exceeded, full, missing frame.
    presetValue(board, status, c, Value(uint32_t{0x2u << (3 * c)}));
    EXPECT_EQ(getInt(300215, c), 2040);
    presetValue(board, status, c, Value(uint32_t{0x5u << (3 * c)}));
    EXPECT_EQ(getInt(300202, c), 1);
    EXPECT_EQ(getInt(300248, c), 1);
    // Lower cameras read their own bit group of the same word, which is zero here, so they must
    // report 0.
    for (uint32_t other = 0; other < c; ++other) {
        EXPECT_EQ(getInt(300248, other), 0) << other;
    }
    const std::string cam = "TriggerCam" + std::to_string(c) + "_";
    presetValue(board, triggerName(cam + "Generators_QueueValue_Status"), c, Value(uint32_t{0}));
    presetValue(board, triggerName(cam + "Generators_Generator_MaximumReached_Status"), c, Value(uint32_t{0}));
    EXPECT_EQ(getInt(300215, c), 1);
    EXPECT_EQ(getInt(110075, c), 0); // not software mode
    // With mode 4, 110075 reads 1, and 8802 reads back the multiply-pulses value written to the
    // cache.
    cache(c).areaTrigger().FG_AREATRIGGERMODE = 4;
    cache(c).areaTrigger().FG_TRIGGER_MULTIPLY_PULSES = 3;
    EXPECT_EQ(getInt(110075, c), 1);
    EXPECT_EQ(getInt(8802, c), 3);
}

// On each DMA end, the fill level and the overflow flag are preset. 110086 then reads 60 without
// overflow and 100 with it, and 2050 changes from 1 + 32 × 4 to 1 + 32 × 7.
TEST_P(GetterTest, CameraStatusCombinesFillLevelAndOverflow) {
    void* board = started->board();
    for (uint32_t dma : ends()) {
        const std::string process = "Device1_Process" + std::to_string(dma) + "_";
        presetValue(board, process + "Overflow_OverflowOccurred", dma, Value(uint32_t{0}));
        presetValue(board, process + "Buffer_0_DRAM_FillLevel", dma, Value(uint32_t{60}));
        EXPECT_EQ(getInt(110086, dma), 60);
        EXPECT_EQ(getInt(2050, dma), 1 + 32 * 4);
        presetValue(board, process + "Overflow_OverflowOccurred", dma, Value(uint32_t{1}));
        EXPECT_EQ(getInt(110086, dma), 100);
        EXPECT_EQ(getInt(2050, dma), 1 + 32 * 7);
        EXPECT_EQ(getInt(2000, dma), 1);
    }
}

// Index 16383 is read and 16384 refused. A field of 384 from 16000 ends exactly at 16384 and
// passes, while 385 is refused.
TEST_P(GetterTest, ArrayBoundsAreChecked) {
    const uint32_t c = last();
    IndexedValue element{0, 16383};
    EXPECT_EQ(started->get(300010, &element, c, FG_TYPE_INDEXED_VALUE), 0);
    element.index = 16384;
    EXPECT_EQ(started->get(300010, &element, c, FG_TYPE_INDEXED_VALUE), FG_ERROR_INVALID_PARAMETER);
    std::vector<uint32_t> data(385);
    FieldAccess field{2, 16000, 384, data.data()};
    EXPECT_EQ(started->get(300010, &field, c, FG_TYPE_FIELD_ACCESS), 0);
    field.count = 385;
    EXPECT_EQ(started->get(300010, &field, c, FG_TYPE_FIELD_ACCESS), FG_ERROR_INVALID_PARAMETER);
    // 64-bit elements would read past the table.
    FieldAccess wide{3, 0, 2, data.data()};
    EXPECT_EQ(started->get(300010, &wide, c, FG_TYPE_FIELD_ACCESS), FG_ERROR_INVALID_PARAMETER);

    // Channel 4 is refused, and so is a slice of 3 starting at 2, which would end at 5.
    IndexedDouble channel{0.0, 4};
    EXPECT_EQ(started->get(200351, &channel, c, FG_TYPE_INDEXED_DOUBLE), FG_ERROR_INVALID_PARAMETER);
    std::vector<double> channels(4);
    FieldAccess slice{5, 2, 3, channels.data()};
    EXPECT_EQ(started->get(200351, &slice, c, FG_TYPE_FIELD_ACCESS), FG_ERROR_INVALID_PARAMETER);
}

// The 99 placed in x must be overwritten with 0, which shows the getter writes the observation
// even when the monitor point reads zero.
TEST_P(GetterTest, DebugObservationsReadZeroOffAMonitorPoint) {
    for (uint32_t dma : ends()) {
        ASSERT_EQ(applet().camera(static_cast<int32_t>(dma)).state.design.debugEntryCount, 2);
        uint32_t x = 99;
        ASSERT_EQ(started->get(900007, &x, dma, FG_TYPE_UINT32), 0); // entry 0 is "Inject"
        EXPECT_EQ(x, 0u);
        char name[64] = {};
        ASSERT_EQ(started->get(900006, name, dma, FG_TYPE_CHAR_BUFFER), 0);
        EXPECT_STREQ(name, "CameraInput");
    }
}

// Runs every test of this suite on each layout.
KELO_ON_EVERY_LAYOUT(GetterTest);

} // namespace
} // namespace kelo::features::test
