// The trigger I/O block of one camera: which signal code each target takes
// and what select and invert it writes, the legacy digital output over GPO 3
// and 7, and the routes put back when a write fails.
#include "SoloLineRgbFixture.h"

namespace kelo::sololinergb::test {
namespace {

struct Target {
    const char* what;
    int32_t source;
    int32_t polarity;
    std::string select;
    std::string invert;
    bool takesTransfers;
};

const Target kTargets[] = {
    {"camera trigger", FG_TRIGGERCAMERA_SOURCE, FG_TRIGGERCAMERA_POLARITY,
     "OutputMapping_CamTrigger0_SelectTrigger_SelectSignal_Select",
     "OutputMapping_CamTrigger0_SelectTrigger_Polarity_Invert", false},
    {"GPO 0", FG_TRIGGEROUT_GPO_0_SOURCE, FG_TRIGGEROUT_GPO_0_POLARITY,
     "OutputMapping_SelectGPO_Select0_SelectSignal_Select", "OutputMapping_SelectGPO_Select0_Polarity_Invert", false},
    {"GPO 7", FG_TRIGGEROUT_GPO_7_SOURCE, FG_TRIGGEROUT_GPO_7_POLARITY,
     "OutputMapping_SelectGPO_Select7_SelectSignal_Select", "OutputMapping_SelectGPO_Select7_Polarity_Invert", false},
    {"analyser 1", FG_SIGNAL_ANALYZER_1_SOURCE, FG_SIGNAL_ANALYZER_1_POLARITY,
     "Analyzer_Analyzer1_Select_SelectSignal_Select", "Analyzer_Analyzer1_Select_Polarity_Invert", true},
    {"custom event 0", FG_CUSTOM_SIGNAL_EVENT_0_SOURCE, FG_CUSTOM_SIGNAL_EVENT_0_POLARITY,
     "Events_SelectCustomSignalEvent0_SelectSignal_Select", "Events_SelectCustomSignalEvent0_Polarity_Invert", true},
};

// Signal code -> select value; -1: a transfer signal (analysers and events
// only); 0: refused everywhere (camera 1's signals).
struct Code {
    int32_t code;
    int32_t select;
    bool transfer;
};

const Code kCodes[] = {
    {4, 0, false},     {5, 0, false},     {2000, 1, false},  {2001, 2, false}, {2002, 3, false},
    {2007, 4, false},  {2008, 5, false},  {2100, 33, true},  {2103, 36, true}, {1001, 21, false},
    {1071, 28, false}, {2010, -1, false}, {2012, -1, false}, {2110, -1, true}, {3, -1, false},
};

using TriggerIoTest = SoloLineRgbTest;

// With polarity low every signal is inverted, except Gnd and Vcc, which are
// levels: Gnd writes invert 0, Vcc invert 1, whatever the polarity.
TEST_F(TriggerIoTest, EachTargetTakesItsCodesAndWritesSelectThenInvert) {
    start();
    for (const Target& t : kTargets) {
        ASSERT_EQ(set(t.polarity, 0), 0) << t.what;
        writes();
        for (const Code& c : kCodes) {
            const bool accepted = c.select >= 0 && (t.takesTransfers || !c.transfer);
            const int32_t before = getInt(t.source, 0);
            ASSERT_EQ(set(t.source, c.code), accepted ? 0 : -6000) << t.what << " " << c.code;
            if (!accepted) {
                EXPECT_EQ(writes(), Lines{}) << t.what << " " << c.code;
                EXPECT_EQ(getInt(t.source, 0), before);
                continue;
            }
            const int32_t invert = c.code == 4 ? 0 : 1;
            EXPECT_EQ(writes(), (Lines{block(t.select + "=" + std::to_string(c.select)),
                                       block(t.invert + "=" + std::to_string(invert))}))
                << t.what << " " << c.code;
            EXPECT_EQ(getInt(t.source, 0), c.code);
        }
        // High polarity on a signal: not inverted.
        ASSERT_EQ(set(t.source, 2001), 0);
        writes();
        ASSERT_EQ(set(t.polarity, 1), 0);
        EXPECT_EQ(writes(), (Lines{block(t.select + "=2"), block(t.invert + "=0")})) << t.what;
        EXPECT_EQ(set(t.polarity, 2), -6000);
    }
}

// A failing invert puts the select back, once: the route never carries the
// new signal at the old polarity, and the route in force stays. Started
// without defaults, the design still holds its start value 0 there.
TEST_F(TriggerIoTest, AFailingInvertPutsTheSelectBack) {
    start();
    kelo::sim::failWrites("Device1_Process1_Trigger_OutputMapping_SelectGPO_Select2_Polarity_Invert", -3);
    EXPECT_EQ(set(FG_TRIGGEROUT_GPO_2_SOURCE, 1001), -3);
    EXPECT_EQ(writes(), (Lines{block("OutputMapping_SelectGPO_Select2_SelectSignal_Select=21"),
                               block("OutputMapping_SelectGPO_Select2_Polarity_Invert=0") + " !-3",
                               block("OutputMapping_SelectGPO_Select2_SelectSignal_Select=0")}));
    EXPECT_EQ(getInt(FG_TRIGGEROUT_GPO_2_SOURCE, 0), 2000);
    EXPECT_EQ(cache().lineScan().triggerIoRoutes[2].source, 2000);
}

TEST_F(TriggerIoTest, TheLegacyOutputWordDrivesGpoThreeAndSeven) {
    start();
    ASSERT_EQ(set(FG_DIGIO_OUTPUT, 2), 0);
    EXPECT_EQ(writes(), (Lines{block("OutputMapping_SelectGPO_Select3_SelectSignal_Select=0"),
                               block("OutputMapping_SelectGPO_Select3_Polarity_Invert=0"),
                               block("OutputMapping_SelectGPO_Select7_SelectSignal_Select=0"),
                               block("OutputMapping_SelectGPO_Select7_Polarity_Invert=1")}));
    EXPECT_EQ(getInt(FG_DIGIO_OUTPUT, 0), 2);
    EXPECT_EQ(getInt(FG_TRIGGEROUT_GPO_3_SOURCE, 0), 4);
    // -1 keeps the outputs; 4 and -2 are refused.
    EXPECT_EQ(set(FG_DIGIO_OUTPUT, -1), 0);
    EXPECT_EQ(writes(), Lines{});
    EXPECT_EQ(getInt(FG_DIGIO_OUTPUT, 0), 2);
    EXPECT_EQ(set(FG_DIGIO_OUTPUT, 4), -6000);
    EXPECT_EQ(set(FG_DIGIO_OUTPUT, -2), -6000);
    // A signal on either output cannot be told as a word.
    ASSERT_EQ(set(FG_TRIGGEROUT_GPO_3_SOURCE, 1001), 0);
    EXPECT_EQ(getInt(FG_DIGIO_OUTPUT, 0), -1);
}

// When GPO 7 fails, GPO 3 goes back to its route: the word changes both
// outputs or neither. Each design value GPO 3's route changed is written
// back once.
TEST_F(TriggerIoTest, AFailingGpoSevenPutsGpoThreeBack) {
    start();
    // GPO 3 on Vcc: select 0, invert 1 (the start without defaults left the
    // design's invert at 0).
    ASSERT_EQ(set(FG_DIGIO_OUTPUT, 1), 0);
    writes();
    kelo::sim::failWrites("Device1_Process1_Trigger_OutputMapping_SelectGPO_Select7_SelectSignal_Select", -3);
    EXPECT_EQ(set(FG_DIGIO_OUTPUT, 0), -3);
    EXPECT_EQ(writes(), (Lines{block("OutputMapping_SelectGPO_Select3_SelectSignal_Select=0"),
                               block("OutputMapping_SelectGPO_Select3_Polarity_Invert=0"),
                               block("OutputMapping_SelectGPO_Select7_SelectSignal_Select=0") + " !-3",
                               block("OutputMapping_SelectGPO_Select3_Polarity_Invert=1")}));
    EXPECT_EQ(getInt(FG_TRIGGEROUT_GPO_3_SOURCE, 0), 5);
    EXPECT_EQ(getInt(FG_DIGIO_OUTPUT, 0), 1);
    EXPECT_EQ(cache().lineScan().FG_DIGIO_OUTPUT, 1);
}

TEST_F(TriggerIoTest, InputsClearAndSoftwareTrigger) {
    start();
    ASSERT_EQ(set(FG_IMGTRIGGERINSRC, -1), 0);
    EXPECT_EQ(writes(), (Lines{camera("Trigger_Trigger_ImgTrgInSource=4"),
                               camera("Trigger_InputSignal_ImgTrgInSource_Input_Select=0")}));
    ASSERT_EQ(set(FG_SHAFTENCODERINSRC, 7), 0);
    EXPECT_EQ(writes(), (Lines{camera("Trigger_Trigger_LineTrgInSourceB=1"),
                               camera("Trigger_InputSignal_LineTrgInSourceB_Input_Select=7")}));
    EXPECT_EQ(set(FG_LINETRIGGERINSRC, 8), -6000);
    ASSERT_EQ(set(FG_SIGNAL_ANALYZER_CLEAR, 1), 0);
    EXPECT_EQ(writes(), (Lines{block("Analyzer_Clear_Value=1"), block("Analyzer_Clear_Value=0")}));
    EXPECT_EQ(set(FG_SIGNAL_ANALYZER_CLEAR, 0), -6000);
    ASSERT_EQ(set(FG_SENDSOFTWARETRIGGER, 1), 0);
    EXPECT_EQ(writes(), Lines{camera("Trigger_Trigger_SoftwareTrgPulse=1")});
    EXPECT_EQ(set(FG_SENDSOFTWARETRIGGER, 0), -6000);
    // The multi-buffer height waits in the cache outside its mode.
    EXPECT_EQ(set(FG_IMGTRIGGER_ASYNC_HEIGHT, 0), -6000);
    EXPECT_EQ(set(FG_IMGTRIGGER_ASYNC_HEIGHT, 16777217), -6000);
    ASSERT_EQ(set(FG_IMGTRIGGER_ASYNC_HEIGHT, 16777216), 0);
    EXPECT_EQ(writes(), Lines{});
}

} // namespace
} // namespace kelo::sololinergb::test
