// The defaults written at start-up: the golden sequence of internal writes,
// and none at all with flags bit 0.
#include "DuoAreaBayerFixture.h"
#include "GoldenFile.h"

#include <StartupChecks.h>

namespace kelo::duoareabayer::test {
namespace {

// What the start-up itself writes per camera before any default: the
// pulse-form generators held while the queue is held in clear.
const std::vector<std::string> kDesignDescriptionWrites = {
    "Device1_Process2_Trigger_TriggerCam0_PulseFormGenerators_Clear_Mode=1@0",
    "Device1_Process2_Trigger_TriggerCam0_Generators_ClearQueuePulse_Mode=1@0",
    "Device1_Process2_Trigger_TriggerCam0_PulseFormGenerators_Clear_Mode=0@0",
    "Device1_Process2_Trigger_TriggerCam1_PulseFormGenerators_Clear_Mode=1@1",
    "Device1_Process2_Trigger_TriggerCam1_Generators_ClearQueuePulse_Mode=1@1",
    "Device1_Process2_Trigger_TriggerCam1_PulseFormGenerators_Clear_Mode=0@1",
};

using DefaultsTest = DuoAreaBayerTest;

TEST_F(DefaultsTest, StartupWritesTheGoldenSequence) {
    start(0);
    const std::string lines = kelo::features::test::journalText();
    expectGolden("StartupWrites.txt", lines);
    // Both cameras end in the documented start state: generator configured
    // but stopped, defaults in every cache.
    for (int32_t camera : {0, 1}) {
        const ProcessCache& cache = wrapper().cameras[camera].cache;
        EXPECT_EQ(cache.areaTrigger().FG_AREATRIGGERMODE, 1);
        EXPECT_EQ(cache.areaTrigger().FG_TRIGGERSTATE, 2);
        EXPECT_EQ(cache.areaTrigger().FG_TRIGGER_FRAMESPERSECOND, 8.0);
        EXPECT_EQ(cache.areaTrigger().FG_TRIGGER_PULSEFORMGEN[3].width, 4.0);
        EXPECT_EQ(cache.lookupTable().FG_LUT_VALUE_BLUE[16383], 16383);
    }
    EXPECT_EQ(wrapper().board().triggerOutputSources, (std::array<int32_t, 8>{60, 61, 5, 5, 5, 5, 5, 5}));
}

TEST_F(DefaultsTest, FlagsBitZeroWritesNoDefault) {
    start(1);
    EXPECT_EQ(kelo::sim::journalLines(), kDesignDescriptionWrites);
    EXPECT_EQ(wrapper().cameras[1].cache.imagePath().FG_TIMEOUT, 1000000);
}

TEST_F(DefaultsTest, AFailingDefaultIsDroppedAndTheOthersFollow) {
    kelo::sim::failWrites("Device1_Process2_Trigger_TriggerCam0_Generators_Generator_MinimumPeriod_Number", -9);
    start(0);
    // Both cameras still got the defaults after the failing frequency.
    for (uint32_t dma : {0u, 1u}) {
        EXPECT_EQ(kelo::sim::readValue(started->board(),
                                       "Device1_Process2_Trigger_TriggerCam" + std::to_string(dma) +
                                           "_PulseFormGenerators_PulseFormGenerator3_Width_Width",
                                       dma),
                  kelo::sim::Value(uint32_t{500}));
    }
    EXPECT_EQ(wrapper().cameras[1].cache.areaTrigger().FG_TRIGGER_OUTPUT_EVENT_SELECT, 0);
}

} // namespace
} // namespace kelo::duoareabayer::test
