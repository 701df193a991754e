// The trigger block's timing: frequency, pulse-form delays and widths,
// downscalers, image selector, camera-control output, queue, clears and the
// software trigger, each checked against the simulated board's journal.
#include "ImagePathFixture.h"

#include <cmath>
#include <limits>

namespace kelo::duoareabayer::test {
namespace {

// Parameter ids handed to set(); each test drives the trigger block of process 2 through these
// ids.
constexpr int32_t FG_TRIGGER_FRAMESPERSECOND = 90;
constexpr int32_t FG_IMG_SELECT_PERIOD = 25110;
constexpr int32_t FG_IMG_SELECT = 25111;
constexpr int32_t FG_TRIGGERCAMERA_OUT_SELECT = 200338;
constexpr int32_t FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CLEAR = 300203;
constexpr int32_t FG_TRIGGERIN_DOWNSCALE = 300205;
constexpr int32_t FG_TRIGGERIN_DOWNSCALE_PHASE = 300206;
constexpr int32_t FG_TRIGGERIN_STATS_MINMAXFREQUENCY_CLEAR = 300212;
constexpr int32_t FG_TRIGGERQUEUE_MODE = 300214;
constexpr int32_t FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE = 300216;
constexpr int32_t FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE_PHASE = 300217;
constexpr int32_t FG_TRIGGER_PULSEFORMGEN0_DELAY = 300218;
constexpr int32_t FG_TRIGGER_PULSEFORMGEN0_WIDTH = 300219;
constexpr int32_t FG_TRIGGEROUT_STATS_PULSECOUNT_CLEAR = 300238;
constexpr int32_t FG_MISSING_CAMERA_FRAME_RESPONSE_CLEAR = 300249;
constexpr int32_t FG_SENDSOFTWARETRIGGER = 8800;

// NaN and infinity reach set() unfiltered, and the cases expect both to be rejected with -6000 and
// no write.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInfinity = std::numeric_limits<double>::infinity();

// Register names of camera 0's trigger block; trigger(camera, name) builds the journal entry they
// are compared with.
const std::string kMinimumPeriod = "TriggerCam0_Generators_Generator_MinimumPeriod_Number";
const std::string kDelay0 = "TriggerCam0_PulseFormGenerators_PulseFormGenerator0_Delay_Delay_Width";
const std::string kWidth0 = "TriggerCam0_PulseFormGenerators_PulseFormGenerator0_Width_Width";

class TriggerTimingTest : public ImagePathTest {
  protected:
    // The cache of the given camera; tests write it directly to set a state without going through
    // set().
    ProcessCache& cache(int32_t camera = 0) { return wrapper().cameras[camera].cache; }
    // Presets a register below "Device1_Process2_Trigger_" in the simulated board, so a check can
    // read ticks the design already holds; dma picks the channel and defaults to 0.
    void presetTicks(const std::string& rest, uint32_t ticks, uint32_t dma = 0) {
        kelo::sim::presetValue(started->board(), "Device1_Process2_Trigger_" + rest, dma, ticks);
    }
};

// One row of the table: parameter id, value, expected return code and the exact journal writes the
// call must leave.
struct TimingCase {
    int32_t id;
    double value;
    int32_t result;
    std::vector<std::string> writes;
};

// The frequency's floor lets every delay and width of the table fit.
TEST_F(TriggerTimingTest, FrequencyDelayAndWidthBecomeTicks) {
    // Ticks run at 125 per microsecond: a delay of 1 us writes 125. A rate of 1000 Hz is 125000
    // ticks and is written as 124990, and 8 Hz as 15624990, so the minimum period lies ten ticks
    // below the period. A delay below one tick (0.004 us is half a tick) still writes 1.
    const std::vector<TimingCase> cases = {
        {FG_TRIGGER_FRAMESPERSECOND, 1000, 0, {trigger(0, kMinimumPeriod + "=124990")}},
        {FG_TRIGGER_FRAMESPERSECOND, 8, 0, {trigger(0, kMinimumPeriod + "=15624990")}},
        {FG_TRIGGER_FRAMESPERSECOND, 12500000, 0, {trigger(0, kMinimumPeriod + "=1")}},
        {FG_TRIGGER_FRAMESPERSECOND, 0.0291038304567337, 0, {trigger(0, kMinimumPeriod + "=4294967287")}},
        // The minimum as a configuration file writes it (12 digits) is the minimum.
        {FG_TRIGGER_FRAMESPERSECOND, 0.0291038304567, 0, {trigger(0, kMinimumPeriod + "=4294967287")}},
        {FG_TRIGGER_FRAMESPERSECOND, 0.029, -6000, {}},
        {FG_TRIGGER_FRAMESPERSECOND, 12500001, -6000, {}},
        {FG_TRIGGER_FRAMESPERSECOND, kNaN, -6000, {}},
        {FG_TRIGGER_FRAMESPERSECOND, kInfinity, -6000, {}},
        {FG_TRIGGER_PULSEFORMGEN0_DELAY, 0, 0, {trigger(0, kDelay0 + "=1")}},
        {FG_TRIGGER_PULSEFORMGEN0_DELAY, 0.004, 0, {trigger(0, kDelay0 + "=1")}},
        {FG_TRIGGER_PULSEFORMGEN0_DELAY, 1, 0, {trigger(0, kDelay0 + "=125")}},
        {FG_TRIGGER_PULSEFORMGEN0_DELAY, 34000000, 0, {trigger(0, kDelay0 + "=4250000000")}},
        {FG_TRIGGER_PULSEFORMGEN0_DELAY, 34000000.5, -6000, {}},
        {FG_TRIGGER_PULSEFORMGEN0_DELAY, kNaN, -6000, {}},
        {FG_TRIGGER_PULSEFORMGEN0_DELAY, -kInfinity, -6000, {}},
        {FG_TRIGGER_PULSEFORMGEN0_WIDTH, 1, 0, {trigger(0, kWidth0 + "=125")}},
        {FG_TRIGGER_PULSEFORMGEN0_WIDTH, 0.5, -6000, {}},
        // The largest width whose ticks fit 32 bits, and the first that does not.
        {FG_TRIGGER_PULSEFORMGEN0_WIDTH, 34359738.0, 0, {trigger(0, kWidth0 + "=4294967250")}},
        {FG_TRIGGER_PULSEFORMGEN0_WIDTH, 34359738.364, -6000, {}},
        {FG_TRIGGER_PULSEFORMGEN0_WIDTH, 68000000, -6000, {}},
        {FG_TRIGGER_PULSEFORMGEN0_WIDTH, kNaN, -6000, {}},
    };
    // Each row is checked in isolation: the state is reset before the call, so the order of rows
    // does not matter.
    for (const TimingCase& c : cases) {
        // Every case starts from the lowest frequency with nothing programmed.
        cache().FG_TRIGGER_FRAMESPERSECOND = 0.0291038304567337;
        // Zero delay and width in the design keep the period checks from rejecting any frequency
        // in range.
        presetTicks(kDelay0, 0);
        presetTicks(kWidth0, 0);
        // Drains the journal so that the presets above are not counted as the call's writes.
        writes();
        // Snapshot taken before the call, so a rejected value can be shown to leave the cache
        // untouched.
        const ProcessCache before = cache();
        EXPECT_EQ(set(c.id, c.value, 0), c.result) << c.id << " " << c.value;
        EXPECT_EQ(writes(), c.writes) << c.id << " " << c.value;
        // On failure the delay, width and frequency must keep their earlier values; a rejected set
        // must not half-apply.
        if (c.result != 0) {
            EXPECT_EQ(cache().FG_TRIGGER_PULSEFORMGEN[0].delay, before.FG_TRIGGER_PULSEFORMGEN[0].delay);
            EXPECT_EQ(cache().FG_TRIGGER_PULSEFORMGEN[0].width, before.FG_TRIGGER_PULSEFORMGEN[0].width);
            EXPECT_EQ(cache().FG_TRIGGER_FRAMESPERSECOND, before.FG_TRIGGER_FRAMESPERSECOND);
        }
    }
}

// Generator 0 holds a delay of 100 us (12500 ticks); the others hold nothing.
TEST_F(TriggerTimingTest, ChecksKeepDelayAndWidthInsideThePeriod) {
    // 12500 ticks at 125 per microsecond is 100 us, exactly the period at 10000 Hz.
    presetTicks(kDelay0, 12500);
    // A period equal to the delay is refused with -2079, and the cache keeps the 8 Hz it had
    // before.
    EXPECT_EQ(set(FG_TRIGGER_FRAMESPERSECOND, 10000.0, 0), -2079);
    EXPECT_EQ(cache().FG_TRIGGER_FRAMESPERSECOND, 8.0);
    // At 9999 Hz the period is about 12501 ticks, just above the delay, so the rate is taken.
    EXPECT_EQ(set(FG_TRIGGER_FRAMESPERSECOND, 9999.0, 0), 0);

    // At 10000 Hz only a downscale of 2 brings 100 us below the period.
    cache().FG_TRIGGER_FRAMESPERSECOND = 10000.0;
    writes();
    // Downscale 2 doubles the span to 200 us, so the 100 us delay fits and the downscale is
    // written.
    EXPECT_EQ(set(FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE, 2, 0), 0);
    EXPECT_EQ(writes(), std::vector<std::string>{
                            trigger(0, "TriggerCam0_PulseFormGenerators_PulseFormGenerator0_Downscale_Downscale=2")});
    // Going back to 1 would put the delay back at the period; -2078 leaves both the cached
    // downscale and the journal unchanged.
    EXPECT_EQ(set(FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE, 1, 0), -2078);
    EXPECT_EQ(cache().FG_TRIGGER_PULSEFORMGEN[0].downscale, 2);
    EXPECT_TRUE(writes().empty());

    // The width check compares with the delay the design holds, not the cache.
    cache().FG_TRIGGER_PULSEFORMGEN[0].delay = 0.0;
    // The cached delay is 0 here, yet 200 us is still refused, because the check reads the 12500
    // ticks preset in the design.
    EXPECT_EQ(set(FG_TRIGGER_PULSEFORMGEN0_WIDTH, 199.0, 0), 0);
    EXPECT_EQ(set(FG_TRIGGER_PULSEFORMGEN0_WIDTH, 200.0, 0), -2079);
    EXPECT_EQ(cache().FG_TRIGGER_PULSEFORMGEN[0].width, 199.0);

    // Every time zero: any positive frequency passes.
    presetTicks(kDelay0, 0);
    presetTicks(kWidth0, 0);
    EXPECT_EQ(set(FG_TRIGGER_FRAMESPERSECOND, 12500000.0, 0), 0);
}

// A downscale must stay above its phase and a phase below its downscale; either value is refused
// while the other forbids it. The trigger phases are written one higher (phase 3 writes
// SelectedPulse 4), while the image-selector phase is written as given.
TEST_F(TriggerTimingTest, DownscalesGuardTheirPhases) {
    struct Step {
        int32_t id;
        int32_t value;
        int32_t result;
        std::vector<std::string> writes;
    };
    const std::string input = "TriggerCam0_Downscale_Downscale_";
    const std::string generator = "TriggerCam0_PulseFormGenerators_PulseFormGenerator0_Downscale_";
    const std::vector<Step> steps = {
        {FG_TRIGGERIN_DOWNSCALE, 0, -6000, {}},
        {FG_TRIGGERIN_DOWNSCALE, 1, 0, {trigger(0, input + "Downscale=1")}},
        {FG_TRIGGERIN_DOWNSCALE_PHASE, 1, -6000, {}},
        {FG_TRIGGERIN_DOWNSCALE, 4, 0, {trigger(0, input + "Downscale=4")}},
        {FG_TRIGGERIN_DOWNSCALE_PHASE, 3, 0, {trigger(0, input + "SelectedPulse=4")}},
        {FG_TRIGGERIN_DOWNSCALE, 3, -6000, {}},
        {FG_TRIGGERIN_DOWNSCALE, static_cast<int32_t>(0x80000000u), -6000, {}},
        {FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE, 8, -6000, {}},
        {FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE, 3, 0, {trigger(0, generator + "Downscale=3")}},
        {FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE_PHASE, 2, 0, {trigger(0, generator + "SelectedPulse=3")}},
        {FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE_PHASE, 3, -6000, {}},
        {FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE, 2, -6000, {}},
        {FG_IMG_SELECT_PERIOD, 1, 0, {camera(0, "ImageSelector_FG_IMG_SELECT_PERIOD_Divisor=1")}},
        {FG_IMG_SELECT, 1, -6000, {}},
        {FG_IMG_SELECT_PERIOD, 257, -6000, {}},
        {FG_IMG_SELECT_PERIOD, 4, 0, {camera(0, "ImageSelector_FG_IMG_SELECT_PERIOD_Divisor=4")}},
        {FG_IMG_SELECT, 3, 0, {camera(0, "ImageSelector_FG_IMG_SELECT_PHASE_Number=3")}},
        {FG_IMG_SELECT_PERIOD, 3, -6000, {}},
    };
    // Steps build on one another, so the journal is drained once and each step's writes are
    // checked right after it.
    writes();
    for (const Step& step : steps) {
        EXPECT_EQ(set(step.id, step.value, 0), step.result) << step.id << " " << step.value;
        EXPECT_EQ(writes(), step.writes) << step.id << " " << step.value;
    }
    // Only accepted steps reach the cache: the refused downscale of 3 leaves 4, and the refused
    // period of 3 leaves 4.
    EXPECT_EQ(cache().FG_TRIGGERIN_DOWNSCALE, 4);
    EXPECT_EQ(cache().FG_TRIGGERIN_DOWNSCALE_PHASE, 3);
    EXPECT_EQ(cache().FG_IMG_SELECT_PERIOD, 4);
    EXPECT_EQ(cache().FG_IMG_SELECT, 3);
    // The phase bounds follow the downscale that was taken.
    EXPECT_EQ(node(0, FG_TRIGGERIN_DOWNSCALE_PHASE)->v.u32.max, 3u);
    // The node bounds are narrowed with each accepted value: the phase maximum is the downscale
    // minus one, and the downscale minimum is the phase plus one.
    EXPECT_EQ(node(0, FG_TRIGGERIN_DOWNSCALE)->v.u32.min, 4u);
}

TEST_F(TriggerTimingTest, CameraControlOutputSelectsAndInverts) {
    const std::string output0 = "TriggerOutput_CameraControl0_SelectTrigger_";
    const std::string output1 = "TriggerOutput_CameraControl1_SelectTrigger_";
    // The camera argument of set() picks both the output (CameraControl0 or 1) and the trigger
    // index; one set writes the select value and then the polarity.
    EXPECT_EQ(set(FG_TRIGGERCAMERA_OUT_SELECT, 5, 0), 0);
    EXPECT_EQ(writes(), (std::vector<std::string>{trigger(0, output0 + "Select_Select_Value=20"),
                                                  trigger(0, output0 + "Polarity_Invert=1")}));
    EXPECT_EQ(set(FG_TRIGGERCAMERA_OUT_SELECT, 0, 1), 0);
    EXPECT_EQ(writes(), (std::vector<std::string>{trigger(1, output1 + "Select_Select_Value=4"),
                                                  trigger(1, output1 + "Polarity_Invert=0")}));
    // 18 is refused with -6000, so camera 0 keeps the 5 it was given before.
    EXPECT_EQ(set(FG_TRIGGERCAMERA_OUT_SELECT, 18, 0), -6000);
    EXPECT_TRUE(writes().empty());
    EXPECT_EQ(cache(0).FG_TRIGGERCAMERA_OUT_SELECT, 5);
}

TEST_F(TriggerTimingTest, QueueWritesOnlyOutsideTheGeneratorMode) {
    // In the fixture's starting trigger mode the queue mode is only cached, yet the
    // software-trigger bound rises to the queue depth of 2040.
    EXPECT_EQ(set(FG_TRIGGERQUEUE_MODE, 1, 0), 0);
    EXPECT_TRUE(writes().empty());
    EXPECT_EQ(node(0, FG_SENDSOFTWARETRIGGER)->v.u32.max, 2040u);
    EXPECT_EQ(set(FG_TRIGGERQUEUE_MODE, 2, 0), -6000);

    // With area trigger mode 2 the queue is programmed. The minimum period is written first
    // (15624990, the 8 Hz period), then the queue depth, then the enable.
    cache().FG_AREATRIGGERMODE = 2;
    EXPECT_EQ(set(FG_TRIGGERQUEUE_MODE, 1, 0), 0);
    EXPECT_EQ(writes(), (std::vector<std::string>{trigger(0, kMinimumPeriod + "=15624990"),
                                                  trigger(0, "TriggerCam0_Generators_Queue_QueueFullValue_Number=2040"),
                                                  trigger(0, "TriggerCam0_Generators_Queue_QueueEnabled_Select=1")}));
    // Switching the queue off writes a minimum period of 10, a depth of 1 and disable, and the
    // software-trigger bound drops back to 1.
    EXPECT_EQ(set(FG_TRIGGERQUEUE_MODE, 0, 0), 0);
    EXPECT_EQ(writes(), (std::vector<std::string>{trigger(0, kMinimumPeriod + "=10"),
                                                  trigger(0, "TriggerCam0_Generators_Queue_QueueFullValue_Number=1"),
                                                  trigger(0, "TriggerCam0_Generators_Queue_QueueEnabled_Select=0")}));
    EXPECT_EQ(node(0, FG_SENDSOFTWARETRIGGER)->v.u32.max, 1u);
}

TEST_F(TriggerTimingTest, ClearsTakeOnlyApply) {
    const struct {
        int32_t id;
        std::string write;
    } clears[] = {
        {FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CLEAR, trigger(1, "Monitoring_ClearOverrideCam1_Mode=2")},
        {FG_TRIGGEROUT_STATS_PULSECOUNT_CLEAR, trigger(1, "TriggerCam1_OutputStatistics_ClearPulses_Mode=2")},
        {FG_MISSING_CAMERA_FRAME_RESPONSE_CLEAR, trigger(1, "Monitoring_ClearMissingFrame_Cam1_Mode=2")},
        {FG_TRIGGERIN_STATS_MINMAXFREQUENCY_CLEAR, trigger(1, "TriggerCam1_InputStatistics_ClearMinMax_Value=1")},
    };
    // Each clear refuses 0 with no write and applies only on 1. The camera-1 register names show
    // the camera argument selecting the block.
    for (const auto& clear : clears) {
        EXPECT_EQ(set(clear.id, 0, 1), -6000) << clear.id;
        EXPECT_TRUE(writes().empty());
        EXPECT_EQ(set(clear.id, 1, 1), 0) << clear.id;
        EXPECT_EQ(writes(), std::vector<std::string>{clear.write});
    }
    // The min/max clear is a level: a second apply flips it back.
    EXPECT_EQ(set(FG_TRIGGERIN_STATS_MINMAXFREQUENCY_CLEAR, 1, 1), 0);
    EXPECT_EQ(writes(), std::vector<std::string>{trigger(1, "TriggerCam1_InputStatistics_ClearMinMax_Value=0")});
}

// Value checks come first, so 0 and 2 are refused with -6000 in every mode. Then -2140 is returned
// while the trigger mode is not 4, and -2141 while the trigger state is not 0.
TEST_F(TriggerTimingTest, SoftwareTriggerPulsesOnlyWhenSoftwareAndActive) {
    const std::string pulse = trigger(0, "TriggerCam0_TriggerMode_SoftwareTrigger_Mode=2");
    EXPECT_EQ(set(FG_SENDSOFTWARETRIGGER, 0, 0), -6000);
    EXPECT_EQ(set(FG_SENDSOFTWARETRIGGER, 2, 0), -6000);
    EXPECT_EQ(set(FG_SENDSOFTWARETRIGGER, 1, 0), -2140);
    cache().FG_AREATRIGGERMODE = 4;
    EXPECT_EQ(set(FG_SENDSOFTWARETRIGGER, 1, 0), -2141);
    cache().FG_TRIGGERSTATE = 0;
    // Busy: the generator has not reached its maximum.
    EXPECT_EQ(set(FG_SENDSOFTWARETRIGGER, 1, 0), -60);
    EXPECT_EQ(cache().FG_SENDSOFTWARETRIGGER, 1);
    // A MaximumReached status of 1 lets the pulse through.
    kelo::sim::presetValue(started->board(),
                           "Device1_Process2_Trigger_TriggerCam0_Generators_Generator_MaximumReached_Status", 0, 1u);
    writes();
    EXPECT_EQ(set(FG_SENDSOFTWARETRIGGER, 1, 0), 0);
    EXPECT_EQ(writes(), std::vector<std::string>{pulse});

    // With the queue mode set to 1 in the cache, the count may reach 2040, and each count becomes
    // one pulse write.
    cache().FG_TRIGGERQUEUE_MODE = 1;
    EXPECT_EQ(set(FG_SENDSOFTWARETRIGGER, 2041, 0), -6000);
    EXPECT_EQ(set(FG_SENDSOFTWARETRIGGER, 2040, 0), 0);
    EXPECT_EQ(writes(), std::vector<std::string>(2040, pulse));

    // A failing pulse keeps the pulses sent before it and the old count.
    kelo::sim::failWrites("Device1_Process2_Trigger_TriggerCam0_TriggerMode_SoftwareTrigger_Mode", -5);
    EXPECT_EQ(set(FG_SENDSOFTWARETRIGGER, 3, 0), -5);
    EXPECT_EQ(cache().FG_SENDSOFTWARETRIGGER, 2040);
}

} // namespace
} // namespace kelo::duoareabayer::test
