// Dispatch of every user parameter on DMA 0 to 4: the trigger process has no
// DMA, read-only parameters refuse sets, every get answers on every camera.
#include "ParameterTables.h"
#include "QuartetAreaGray8Fixture.h"

#include <array>
#include <cstring>

namespace kelo::quartetareagray8::test {
namespace {

using QuartetDispatchTest = QuartetAreaGray8Test;

TEST_F(QuartetDispatchTest, EveryIdOnEveryDma) {
    start(0);
    size_t readOnly = 0;
    for (const UserParameterRow& row : userParameters) {
        SCOPED_TRACE(row.name);
        readOnly += row.readOnly() ? 1 : 0;
        for (uint32_t dma = 0; dma <= 4; ++dma) {
            // Big enough for any text, zero so that array records address
            // element 0.
            std::array<char, 1024> buffer{};
            const int32_t got = started->get(row.id, buffer.data(), dma, FG_TYPE_UINT32);
            if (dma == 4) {
                EXPECT_EQ(got, FG_ERROR_INVALID_PARAMETER);
                EXPECT_EQ(started->set(row.id, buffer.data(), dma, FG_TYPE_UINT32), FG_ERROR_INVALID_PARAMETER);
                continue;
            }
            EXPECT_EQ(got, 0) << "dma " << dma;
            if (row.readOnly()) {
                EXPECT_EQ(started->set(row.id, buffer.data(), dma, FG_TYPE_UINT32), FG_ERROR_NOT_AVAILABLE)
                    << "dma " << dma;
            }
        }
    }
    // With the description query, 46 ids refuse every set.
    EXPECT_EQ(readOnly + 1, 46u);
}

TEST_F(QuartetDispatchTest, UnknownIdsDescriptionsAndValueForms) {
    start(1);
    int32_t value = 0;
    for (uint32_t dma : {0u, 7u}) {
        EXPECT_EQ(started->set(12345, &value, dma, FG_TYPE_INT32), FG_ERROR_INVALID_PARAMETER);
    }
    EXPECT_EQ(started->set(24114, &value, 0, FG_TYPE_INT32), FG_ERROR_NOT_AVAILABLE);

    // The same description on every camera; an unknown name is refused.
    for (uint32_t dma = 0; dma < 4; ++dma) {
        char text[300] = "FG_TRIGGEROUT_SELECT1";
        ASSERT_EQ(started->get(24114, text, dma, FG_TYPE_CHAR_BUFFER), 0);
        EXPECT_STREQ(text, "Select the output source. Note the differing pin allocation for each camera.");
        char empty[300] = "FG_TRANSFER_LEN";
        ASSERT_EQ(started->get(24114, empty, dma, FG_TYPE_CHAR_BUFFER), 0);
        EXPECT_STREQ(empty, "");
    }
    char unknown[300] = "FG_SENSORWIDTH";
    EXPECT_EQ(started->get(24114, unknown, 0, FG_TYPE_CHAR_BUFFER), FG_ERROR_INVALID_PARAMETER);

    // A double is read as a double whatever type the caller names.
    const double debounce = 0.048;
    EXPECT_EQ(started->set(idOf(Param::FG_TRIGGERIN_DEBOUNCE), &debounce, 2, FG_TYPE_UINT32), 0);
    EXPECT_EQ(
        kelo::sim::readValue(started->board(), "Device1_Process4_Trigger_TriggerInput_Debounce8_Prescale_Period", 2),
        kelo::sim::Value(uint32_t{2}));
    // A failing setter's code passes through unchanged.
    EXPECT_EQ(setInt(idOf(Param::FG_TRIGGER_MULTIPLY_PULSES), 0, 1), FG_ERROR_VALUE_RANGE);
    char hap[64] = {};
    ASSERT_EQ(started->get(idOf(Param::FG_HAP_FILE), hap, 3, FG_TYPE_CHAR_BUFFER), 0);
    EXPECT_STREQ(hap, "QuartetAreaGray8.hap");
    EXPECT_EQ(getInt(idOf(Param::FG_APPLET_VERSION), 1), 3);
    EXPECT_EQ(getInt(idOf(Param::FG_PIXELDEPTH), 2), 8);
    EXPECT_EQ(getInt(idOf(Param::FG_LUT_IN_BITS), 3), 8);
}

TEST_F(QuartetDispatchTest, EachCameraReadsItsOwnBitsOfTheSharedQueueStatus) {
    start(0);
    // Camera 3: exceeded (bit 9) and missing frame (bit 11); camera 1: full (bit 4).
    const uint32_t status = (1u << 9) | (1u << 11) | (1u << 4);
    for (uint32_t dma = 0; dma < 4; ++dma) {
        kelo::sim::presetValue(started->board(), "Device1_Process4_Trigger_Monitoring_ReadQueueStatus_Status", dma,
                               kelo::sim::Value(status));
        ASSERT_EQ(setInt(idOf(Param::FG_AREATRIGGERMODE), 2, dma), 0);
    }
    EXPECT_EQ(getInt(idOf(Param::FG_TRIGGER_EXCEEDED_PERIOD_LIMITS), 3), 1);
    EXPECT_EQ(getInt(idOf(Param::FG_MISSING_CAMERA_FRAME_RESPONSE), 3), 1);
    EXPECT_EQ(getInt(idOf(Param::FG_TRIGGER_EXCEEDED_PERIOD_LIMITS), 2), 0);
    EXPECT_EQ(getInt(idOf(Param::FG_MISSING_CAMERA_FRAME_RESPONSE), 0), 0);
    // A full queue answers 2040, unless the outputs were stopped at once.
    EXPECT_EQ(getInt(idOf(Param::FG_TRIGGERQUEUE_FILLLEVEL), 1), 2040);
    ASSERT_EQ(setInt(idOf(Param::FG_TRIGGERSTATE), 1, 1), 0);
    EXPECT_EQ(getInt(idOf(Param::FG_TRIGGERQUEUE_FILLLEVEL), 1), 0);
}

} // namespace
} // namespace kelo::quartetareagray8::test
