// The trigger block's timing: frequency, pulse-form delays and widths,
// downscalers, image selector, queue, clears and the software trigger, each
// checked against the simulated board's journal, on the layout's last camera
// (its own process and its own part of the trigger block).
#include "ModuleTest.h"

#include <cmath>
#include <limits>

namespace kelo::features::test {
namespace {

// Register name stems under the camera's part of the trigger block. cam() and presetTicks prefix
// them, and the journal records each write as name=value.
const std::string kMinimumPeriod = "Generators_Generator_MinimumPeriod_Number";
const std::string kDelay0 = "PulseFormGenerators_PulseFormGenerator0_Delay_Delay_Width";
const std::string kWidth0 = "PulseFormGenerators_PulseFormGenerator0_Width_Width";

class TriggerTimingTest : public ModuleTest {
  protected:
    // The camera under test.
    uint32_t c = 0;
    void SetUp() override {
        ModuleTest::SetUp();
        // Every test drives the layout's last camera, so a layout with several cameras exercises
        // the highest-numbered part of the trigger block.
        c = last();
    }
    // A value of the camera's part of the trigger block, as the design holds it.
    void presetTicks(const std::string& rest, uint32_t ticks) {
        // Writes straight onto the simulated board at index c without calling set(). The checks
        // then read a design value the cache knows nothing about. The full name is
        // TriggerCam<c>_<rest> under the trigger block.
        kelo::sim::presetValue(started->board(), triggerName("TriggerCam" + std::to_string(c) + "_" + rest), c, ticks);
    }
    std::string cam(const std::string& rest) const { return triggerCam(c, rest); }
};

// One row: the parameter id and value passed to set(), the expected result, and the exact journal
// writes expected. An empty list means the refused value must write nothing.
struct TimingCase {
    int32_t id;
    double value;
    int32_t result;
    std::vector<std::string> writes;
};

// The frequency's floor lets every delay and width of the table fit.
TEST_P(TriggerTimingTest, FrequencyDelayAndWidthBecomeTicks) {
    // Delays and widths are in microseconds at 125 ticks each, so 1 us writes 125 and 34000000 us
    // writes 4250000000. A delay under one tick (0 or 0.004 us) still writes 1. A width of
    // 34359738.364 us would be 4294967295.5 ticks and is refused, while 34359738.0 gives
    // 4294967250. On the frequency side, 1000 Hz writes 124990 and 8 Hz writes 15624990. 12500000
    // Hz is the highest frequency taken; 12500001 and 0.029 are refused, as are NaN and
    // infinities.
    const std::vector<TimingCase> cases = {
        {FG_TRIGGER_FRAMESPERSECOND, 1000, 0, {cam(kMinimumPeriod + "=124990")}},
        {FG_TRIGGER_FRAMESPERSECOND, 8, 0, {cam(kMinimumPeriod + "=15624990")}},
        {FG_TRIGGER_FRAMESPERSECOND, 12500000, 0, {cam(kMinimumPeriod + "=1")}},
        {FG_TRIGGER_FRAMESPERSECOND, 0.0291038304567337, 0, {cam(kMinimumPeriod + "=4294967287")}},
        // The minimum as a configuration file writes it (12 digits) is the minimum.
        {FG_TRIGGER_FRAMESPERSECOND, 0.0291038304567, 0, {cam(kMinimumPeriod + "=4294967287")}},
        {FG_TRIGGER_FRAMESPERSECOND, 0.029, -6000, {}},
        {FG_TRIGGER_FRAMESPERSECOND, 12500001, -6000, {}},
        {FG_TRIGGER_FRAMESPERSECOND, kNaN, -6000, {}},
        {FG_TRIGGER_FRAMESPERSECOND, kInfinity, -6000, {}},
        {FG_TRIGGER_PULSEFORMGEN0_DELAY, 0, 0, {cam(kDelay0 + "=1")}},
        {FG_TRIGGER_PULSEFORMGEN0_DELAY, 0.004, 0, {cam(kDelay0 + "=1")}},
        {FG_TRIGGER_PULSEFORMGEN0_DELAY, 1, 0, {cam(kDelay0 + "=125")}},
        {FG_TRIGGER_PULSEFORMGEN0_DELAY, 34000000, 0, {cam(kDelay0 + "=4250000000")}},
        {FG_TRIGGER_PULSEFORMGEN0_DELAY, 34000000.5, -6000, {}},
        {FG_TRIGGER_PULSEFORMGEN0_DELAY, kNaN, -6000, {}},
        {FG_TRIGGER_PULSEFORMGEN0_DELAY, -kInfinity, -6000, {}},
        {FG_TRIGGER_PULSEFORMGEN0_WIDTH, 1, 0, {cam(kWidth0 + "=125")}},
        {FG_TRIGGER_PULSEFORMGEN0_WIDTH, 0.5, -6000, {}},
        // The largest width whose ticks fit 32 bits, and the first that does not.
        {FG_TRIGGER_PULSEFORMGEN0_WIDTH, 34359738.0, 0, {cam(kWidth0 + "=4294967250")}},
        {FG_TRIGGER_PULSEFORMGEN0_WIDTH, 34359738.364, -6000, {}},
        {FG_TRIGGER_PULSEFORMGEN0_WIDTH, 68000000, -6000, {}},
        {FG_TRIGGER_PULSEFORMGEN0_WIDTH, kNaN, -6000, {}},
    };
    for (const TimingCase& row : cases) {
        // Every case starts from the lowest frequency with nothing programmed.
        cache(c).areaTrigger().FG_TRIGGER_FRAMESPERSECOND = 0.0291038304567337;
        presetTicks(kDelay0, 0);
        presetTicks(kWidth0, 0);
        // Empties the journal, so the comparison below sees only the writes of this one set().
        writes();
        // A copy taken before the call. A refused value must leave delay, width and frequency
        // exactly as they were.
        const ProcessCache before = cache(c);
        EXPECT_EQ(set(row.id, row.value, c), row.result) << row.id << " " << row.value;
        EXPECT_EQ(writes(), row.writes) << row.id << " " << row.value;
        if (row.result != 0) {
            EXPECT_EQ(cache(c).areaTrigger().FG_TRIGGER_PULSEFORMGEN[0].delay,
                      before.areaTrigger().FG_TRIGGER_PULSEFORMGEN[0].delay);
            EXPECT_EQ(cache(c).areaTrigger().FG_TRIGGER_PULSEFORMGEN[0].width,
                      before.areaTrigger().FG_TRIGGER_PULSEFORMGEN[0].width);
            EXPECT_EQ(cache(c).areaTrigger().FG_TRIGGER_FRAMESPERSECOND,
                      before.areaTrigger().FG_TRIGGER_FRAMESPERSECOND);
        }
    }
}

// Generator 0 holds a delay of 100 us (12500 ticks); the others hold nothing.
TEST_P(TriggerTimingTest, ChecksKeepDelayAndWidthInsideThePeriod) {
    // 12500 ticks at 125 a microsecond is 100 us. At 10000 Hz the period is also 100 us, so the
    // delay does not fit: set() returns -2079 and the cache keeps its 8 Hz. 9999 Hz gives a period
    // just above 100 us and is taken.
    presetTicks(kDelay0, 12500);
    EXPECT_EQ(set(FG_TRIGGER_FRAMESPERSECOND, 10000.0, c), -2079);
    EXPECT_EQ(cache(c).areaTrigger().FG_TRIGGER_FRAMESPERSECOND, 8.0);
    EXPECT_EQ(set(FG_TRIGGER_FRAMESPERSECOND, 9999.0, c), 0);

    // At 10000 Hz only a downscale of 2 brings 100 us below the period.
    cache(c).areaTrigger().FG_TRIGGER_FRAMESPERSECOND = 10000.0;
    writes();
    EXPECT_EQ(set(FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE, 2, c), 0);
    EXPECT_EQ(writes(), std::vector<std::string>{cam("PulseFormGenerators_PulseFormGenerator0_Downscale_Downscale=2")});
    // Going back to 1 puts the 100 us delay against a 100 us period again. The result -2078 leaves
    // the downscale at 2 and writes nothing.
    EXPECT_EQ(set(FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE, 1, c), -2078);
    EXPECT_EQ(cache(c).areaTrigger().FG_TRIGGER_PULSEFORMGEN[0].downscale, 2);
    EXPECT_TRUE(writes().empty());

    // The width check compares with the delay the design holds, not the cache.
    cache(c).areaTrigger().FG_TRIGGER_PULSEFORMGEN[0].delay = 0.0;
    // 199 us stays under 200 us, which is the 10000 Hz period times the downscale of 2; 200 us
    // does not. The refused set leaves the cached width at 199.
    EXPECT_EQ(set(FG_TRIGGER_PULSEFORMGEN0_WIDTH, 199.0, c), 0);
    EXPECT_EQ(set(FG_TRIGGER_PULSEFORMGEN0_WIDTH, 200.0, c), -2079);
    EXPECT_EQ(cache(c).areaTrigger().FG_TRIGGER_PULSEFORMGEN[0].width, 199.0);

    // Every time zero: any positive frequency passes.
    presetTicks(kDelay0, 0);
    presetTicks(kWidth0, 0);
    // 12500000 Hz is the top of the range in the first test. It passes here only because the
    // period has no delay or width left to hold.
    EXPECT_EQ(set(FG_TRIGGER_FRAMESPERSECOND, 12500000.0, c), 0);
}

TEST_P(TriggerTimingTest, DownscalesGuardTheirPhases) {
    struct Step {
        int32_t id;
        int32_t value;
        int32_t result;
        std::vector<std::string> writes;
    };
    // Name stems for the input downscale and for pulse-form generator 0's downscale. Each takes a
    // Downscale and a SelectedPulse suffix.
    const std::string input = "Downscale_Downscale_";
    const std::string generator = "PulseFormGenerators_PulseFormGenerator0_Downscale_";
    // Steps run in order, and each depends on what the earlier ones left. A phase must stay below
    // its downscale: phase 1 is refused while the input downscale is 1, phase 3 is taken under 4,
    // and downscale 3 is then refused because phase 3 would fall outside it. A phase is written
    // one higher, so phase 3 writes SelectedPulse=4. The image selector follows the same rule with
    // its period and phase.
    const std::vector<Step> steps = {
        {FG_TRIGGERIN_DOWNSCALE, 0, -6000, {}},
        {FG_TRIGGERIN_DOWNSCALE, 1, 0, {cam(input + "Downscale=1")}},
        {FG_TRIGGERIN_DOWNSCALE_PHASE, 1, -6000, {}},
        {FG_TRIGGERIN_DOWNSCALE, 4, 0, {cam(input + "Downscale=4")}},
        {FG_TRIGGERIN_DOWNSCALE_PHASE, 3, 0, {cam(input + "SelectedPulse=4")}},
        {FG_TRIGGERIN_DOWNSCALE, 3, -6000, {}},
        {FG_TRIGGERIN_DOWNSCALE, static_cast<int32_t>(0x80000000u), -6000, {}},
        {FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE, 8, -6000, {}},
        {FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE, 3, 0, {cam(generator + "Downscale=3")}},
        {FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE_PHASE, 2, 0, {cam(generator + "SelectedPulse=3")}},
        {FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE_PHASE, 3, -6000, {}},
        {FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE, 2, -6000, {}},
        {FG_IMG_SELECT_PERIOD, 1, 0, {camera(c, "ImageSelector_FG_IMG_SELECT_PERIOD_Divisor=1")}},
        {FG_IMG_SELECT, 1, -6000, {}},
        {FG_IMG_SELECT_PERIOD, 257, -6000, {}},
        {FG_IMG_SELECT_PERIOD, 4, 0, {camera(c, "ImageSelector_FG_IMG_SELECT_PERIOD_Divisor=4")}},
        {FG_IMG_SELECT, 3, 0, {camera(c, "ImageSelector_FG_IMG_SELECT_PHASE_Number=3")}},
        {FG_IMG_SELECT_PERIOD, 3, -6000, {}},
    };
    // Empties the journal before the first step.
    writes();
    for (const Step& step : steps) {
        EXPECT_EQ(set(step.id, step.value, c), step.result) << step.id << " " << step.value;
        EXPECT_EQ(writes(), step.writes) << step.id << " " << step.value;
    }
    EXPECT_EQ(cache(c).areaTrigger().FG_TRIGGERIN_DOWNSCALE, 4);
    EXPECT_EQ(cache(c).areaTrigger().FG_TRIGGERIN_DOWNSCALE_PHASE, 3);
    EXPECT_EQ(cache(c).imagePath().FG_IMG_SELECT_PERIOD, 4);
    EXPECT_EQ(cache(c).imagePath().FG_IMG_SELECT, 3);
    // The phase bounds follow the downscale that was taken.
    EXPECT_EQ(node(c, FG_TRIGGERIN_DOWNSCALE_PHASE)->v.u32.max, 3u);
    EXPECT_EQ(node(c, FG_TRIGGERIN_DOWNSCALE)->v.u32.min, 4u);
}

TEST_P(TriggerTimingTest, QueueWritesOnlyOutsideTheGeneratorMode) {
    // In the camera's starting trigger mode the queue mode only goes into the cache: there are no
    // writes, yet the software trigger's maximum already rises to 2040. Queue mode 2 is refused.
    EXPECT_EQ(set(FG_TRIGGERQUEUE_MODE, 1, c), 0);
    EXPECT_TRUE(writes().empty());
    EXPECT_EQ(node(c, FG_SENDSOFTWARETRIGGER)->v.u32.max, 2040u);
    EXPECT_EQ(set(FG_TRIGGERQUEUE_MODE, 2, c), -6000);

    // With the trigger mode at 2 the queue is programmed at once, in this order: the minimum
    // period, the full level 2040, then the enable.
    cache(c).areaTrigger().FG_AREATRIGGERMODE = 2;
    EXPECT_EQ(set(FG_TRIGGERQUEUE_MODE, 1, c), 0);
    EXPECT_EQ(writes(), (std::vector<std::string>{cam(kMinimumPeriod + "=15624990"),
                                                  cam("Generators_Queue_QueueFullValue_Number=2040"),
                                                  cam("Generators_Queue_QueueEnabled_Select=1")}));
    // Switching the queue off writes a period of 10, a full level of 1 and the disable. The
    // software trigger then takes at most one pulse again.
    EXPECT_EQ(set(FG_TRIGGERQUEUE_MODE, 0, c), 0);
    EXPECT_EQ(writes(),
              (std::vector<std::string>{cam(kMinimumPeriod + "=10"), cam("Generators_Queue_QueueFullValue_Number=1"),
                                        cam("Generators_Queue_QueueEnabled_Select=0")}));
    EXPECT_EQ(node(c, FG_SENDSOFTWARETRIGGER)->v.u32.max, 1u);
}

// Each clear refuses 0 with no write and takes 1 as a single write. The writes differ in value and
// in place, since two of them live in the trigger block's monitoring part rather than the
// camera's, so the table holds the exact write for each.
TEST_P(TriggerTimingTest, ClearsTakeOnlyApply) {
    const struct {
        int32_t id;
        std::string write;
    } clears[] = {
        {FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CLEAR,
         trigger(c, "Monitoring_ClearOverrideCam" + std::to_string(c) + "_Mode=2")},
        {FG_TRIGGEROUT_STATS_PULSECOUNT_CLEAR, cam("OutputStatistics_ClearPulses_Mode=2")},
        {FG_MISSING_CAMERA_FRAME_RESPONSE_CLEAR,
         trigger(c, "Monitoring_ClearMissingFrame_Cam" + std::to_string(c) + "_Mode=2")},
        {FG_TRIGGERIN_STATS_MINMAXFREQUENCY_CLEAR, cam("InputStatistics_ClearMinMax_Value=1")},
    };
    for (const auto& clear : clears) {
        EXPECT_EQ(set(clear.id, 0, c), -6000) << clear.id;
        EXPECT_TRUE(writes().empty());
        EXPECT_EQ(set(clear.id, 1, c), 0) << clear.id;
        EXPECT_EQ(writes(), std::vector<std::string>{clear.write});
    }
    // The min/max clear is a level: a second apply flips it back.
    EXPECT_EQ(set(FG_TRIGGERIN_STATS_MINMAXFREQUENCY_CLEAR, 1, c), 0);
    EXPECT_EQ(writes(), std::vector<std::string>{cam("InputStatistics_ClearMinMax_Value=0")});
}

TEST_P(TriggerTimingTest, SoftwareTriggerPulsesOnlyWhenSoftwareAndActive) {
    // The exact journal entry for one software pulse. Each accepted pulse writes it once.
    const std::string pulse = cam("TriggerMode_SoftwareTrigger_Mode=2");
    // Without a queue the count must be exactly 1. In the starting mode a pulse is refused with
    // -2140; in mode 4 it is refused with -2141 until the state is set to 0.
    EXPECT_EQ(set(FG_SENDSOFTWARETRIGGER, 0, c), -6000);
    EXPECT_EQ(set(FG_SENDSOFTWARETRIGGER, 2, c), -6000);
    EXPECT_EQ(set(FG_SENDSOFTWARETRIGGER, 1, c), -2140);
    cache(c).areaTrigger().FG_AREATRIGGERMODE = 4;
    EXPECT_EQ(set(FG_SENDSOFTWARETRIGGER, 1, c), -2141);
    cache(c).areaTrigger().FG_TRIGGERSTATE = 0;
    // Busy: the generator has not reached its maximum.
    EXPECT_EQ(set(FG_SENDSOFTWARETRIGGER, 1, c), -60);
    // The refused pulse still leaves the requested count of 1 in the cache.
    EXPECT_EQ(cache(c).FG_SENDSOFTWARETRIGGER, 1);
    // Reporting the maximum as reached lets the next pulse through.
    presetTicks("Generators_Generator_MaximumReached_Status", 1);
    writes();
    EXPECT_EQ(set(FG_SENDSOFTWARETRIGGER, 1, c), 0);
    EXPECT_EQ(writes(), std::vector<std::string>{pulse});

    // With the queue on, the count may reach the full level of 2040. Each pulse is its own write,
    // giving 2040 identical entries.
    cache(c).areaTrigger().FG_TRIGGERQUEUE_MODE = 1;
    EXPECT_EQ(set(FG_SENDSOFTWARETRIGGER, 2041, c), -6000);
    EXPECT_EQ(set(FG_SENDSOFTWARETRIGGER, 2040, c), 0);
    EXPECT_EQ(writes(), std::vector<std::string>(2040, pulse));

    // A failing pulse keeps the pulses sent before it and the old count.
    kelo::sim::failWrites(triggerName("TriggerCam" + std::to_string(c) + "_TriggerMode_SoftwareTrigger_Mode"), -5);
    EXPECT_EQ(set(FG_SENDSOFTWARETRIGGER, 3, c), -5);
    EXPECT_EQ(cache(c).FG_SENDSOFTWARETRIGGER, 2040);
}

KELO_ON_EVERY_LAYOUT(TriggerTimingTest);

} // namespace
} // namespace kelo::features::test
