// The dispatch over every id of the applet: DMA 0 reaches the camera and its
// trigger block, any other DMA index reaches nothing but the process count,
// and the read-only ids are refused by name.
#include "SoloAreaRgbFixture.h"

#include <DispatchSweep.h>

namespace kelo::soloareargb::test {
namespace {

using DispatchTest = kelo::features::test::OneCameraIdSweepTest<SoloAreaRgbTest>;

TEST_F(DispatchTest, EveryIdAnswersOnDmaZeroAndOnlyTheProcessCountElsewhere) {
    expectEveryIdAnswersOnDmaZeroOnly(userParameters, 157, {1u, 0xFFFFFFFFu});
}

TEST_F(DispatchTest, ReadOnlyIdsAreRefusedWithTheirName) {
    const size_t readOnly = expectReadOnlyIdsRefusedByName(userParameters);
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
