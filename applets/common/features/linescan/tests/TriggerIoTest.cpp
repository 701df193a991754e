// The shared trigger I/O block on each line applet that has it: a route set
// through one DMA and read through the other, which signal code each target
// takes and the select and invert it writes, the legacy digital output over
// GPO 3 and 7, the routes put back when a write fails, the analysers, and
// the camera's trigger inputs and software trigger.
#include "LineAppletTest.h"

#include <kelo/sim/SimControl.h>

#include <vector>

namespace kelo::features::test {
namespace {

using Lines = std::vector<std::string>;

class TriggerIoTest : public EveryLineAppletTest {
  protected:
    // Started with its defaults, the start-up's writes forgotten.
    void SetUp() override {
        EveryLineAppletTest::SetUp();
        start(0);
        writes();
    }

    std::string gpoSelect(int gpo) const {
        return "OutputMapping_SelectGPO_Select" + std::to_string(gpo) + "_SelectSignal_Select";
    }
    std::string gpoInvert(int gpo) const {
        return "OutputMapping_SelectGPO_Select" + std::to_string(gpo) + "_Polarity_Invert";
    }
    std::string gpoWrite(uint32_t dma, int gpo, bool invert, uint32_t value) const {
        return block(dma, (invert ? gpoInvert(gpo) : gpoSelect(gpo)) + "=" + std::to_string(value));
    }
};

TEST_P(TriggerIoTest, ASharedRouteSetThroughOnePortIsTheOthersToo) {
    const int32_t lastPortsOwn = cache(last()).lineScan().triggerIoRoutes[2].source;
    ASSERT_EQ(setInt(Param::FG_TRIGGEROUT_GPO_2_SOURCE, 1051, 0), 0); // GPI 5
    writes();
    ASSERT_EQ(setInt(Param::FG_TRIGGEROUT_GPO_2_POLARITY, 0, last()), 0);
    EXPECT_EQ(writes(), (Lines{gpoWrite(last(), 2, false, 26), gpoWrite(last(), 2, true, 1)}));
    for (uint32_t dma : {0u, last()}) {
        EXPECT_EQ(getInt(Param::FG_TRIGGEROUT_GPO_2_SOURCE, dma), 1051);
        EXPECT_EQ(getInt(Param::FG_TRIGGEROUT_GPO_2_POLARITY, dma), 0);
    }
    if (last() != 0) {
        // The other port's own copy of the source keeps what it was last given.
        EXPECT_EQ(cache(last()).lineScan().triggerIoRoutes[2].source, lastPortsOwn);
    }
    ASSERT_EQ(setInt(Param::FG_CUSTOM_SIGNAL_EVENT_0_SOURCE, 1001, 0), 0);
    EXPECT_EQ(getInt(Param::FG_CUSTOM_SIGNAL_EVENT_0_SOURCE, last()), 1001);
}

// A code maps to {select, invert}: with polarity low every signal is
// inverted, except Gnd and Vcc, which are levels (Gnd invert 0, Vcc invert 1,
// whatever the polarity). The GPOs and camera triggers refuse the transfer
// signals, which analysers and events take; a camera's signals exist where
// the applet has the camera. Set through the last camera's DMA, whose camera
// trigger is its own route.
TEST_P(TriggerIoTest, EachTargetTakesItsCodesAndWritesSelectThenInvert) {
    struct Target {
        const char* what;
        Param source;
        Param polarity;
        std::string select;
        std::string invert;
        bool takesTransfers;
    };
    const std::string cameraTrigger = "OutputMapping_CamTrigger" + std::to_string(last()) + "_SelectTrigger_";
    const Target targets[] = {
        {"camera trigger", Param::FG_TRIGGERCAMERA_SOURCE, Param::FG_TRIGGERCAMERA_POLARITY,
         cameraTrigger + "SelectSignal_Select", cameraTrigger + "Polarity_Invert", false},
        {"GPO 0", Param::FG_TRIGGEROUT_GPO_0_SOURCE, Param::FG_TRIGGEROUT_GPO_0_POLARITY, gpoSelect(0), gpoInvert(0),
         false},
        {"GPO 7", Param::FG_TRIGGEROUT_GPO_7_SOURCE, Param::FG_TRIGGEROUT_GPO_7_POLARITY, gpoSelect(7), gpoInvert(7),
         false},
        {"analyser 1", Param::FG_SIGNAL_ANALYZER_1_SOURCE, Param::FG_SIGNAL_ANALYZER_1_POLARITY,
         "Analyzer_Analyzer1_Select_SelectSignal_Select", "Analyzer_Analyzer1_Select_Polarity_Invert", true},
        {"custom event 0", Param::FG_CUSTOM_SIGNAL_EVENT_0_SOURCE, Param::FG_CUSTOM_SIGNAL_EVENT_0_POLARITY,
         "Events_SelectCustomSignalEvent0_SelectSignal_Select", "Events_SelectCustomSignalEvent0_Polarity_Invert",
         true},
    };
    // Signal code, select value (-1: no signal at all), a transfer signal,
    // the camera whose signal it is (-1: the board's).
    struct Code {
        int32_t code;
        int32_t select;
        bool transfer;
        int32_t camera;
    };
    const Code codes[] = {
        {4, 0, false, -1},     {5, 0, false, -1},   {2000, 1, false, 0},  {2001, 2, false, 0}, {2002, 3, false, 0},
        {2007, 4, false, 0},   {2008, 5, false, 0}, {2100, 33, true, 0},  {2103, 36, true, 0}, {2010, 6, false, 1},
        {2011, 7, false, 1},   {2012, 8, false, 1}, {2110, 37, true, 1},  {2113, 40, true, 1}, {1001, 21, false, -1},
        {1071, 28, false, -1}, {3, -1, false, -1},  {2003, -1, false, 0},
    };
    const uint32_t dma = last();
    const int32_t firstCameraTrigger = getInt(Param::FG_TRIGGERCAMERA_SOURCE, 0);
    for (const Target& t : targets) {
        ASSERT_EQ(setInt(t.polarity, 0, dma), 0) << t.what;
        writes();
        for (const Code& c : codes) {
            const bool accepted = c.select >= 0 && (t.takesTransfers || !c.transfer) &&
                                  c.camera < static_cast<int32_t>(GetParam().cameras);
            const int32_t before = getInt(t.source, dma);
            ASSERT_EQ(setInt(t.source, c.code, dma), accepted ? 0 : -6000) << t.what << " " << c.code;
            if (!accepted) {
                EXPECT_EQ(writes(), Lines{}) << t.what << " " << c.code;
                EXPECT_EQ(getInt(t.source, dma), before);
                continue;
            }
            const int32_t invert = c.code == 4 ? 0 : 1;
            EXPECT_EQ(writes(), (Lines{block(dma, t.select + "=" + std::to_string(c.select)),
                                       block(dma, t.invert + "=" + std::to_string(invert))}))
                << t.what << " " << c.code;
            EXPECT_EQ(getInt(t.source, dma), c.code);
        }
        // High polarity: a signal is not inverted, the levels stay as they are.
        ASSERT_EQ(setInt(t.source, 2001, dma), 0);
        writes();
        ASSERT_EQ(setInt(t.polarity, 1, dma), 0);
        EXPECT_EQ(writes(), (Lines{block(dma, t.select + "=2"), block(dma, t.invert + "=0")})) << t.what;
        ASSERT_EQ(setInt(t.source, 5, dma), 0);
        EXPECT_EQ(writes(), (Lines{block(dma, t.select + "=0"), block(dma, t.invert + "=1")})) << t.what;
        EXPECT_EQ(setInt(t.polarity, 2, dma), -6000);
    }
    EXPECT_EQ(getInt(Param::FG_TRIGGERCAMERA_SOURCE, 0), last() == 0 ? 5 : firstCameraTrigger);
}

// A select written before a failing invert write is put back, once, so the
// route never carries the new signal at the old polarity; the route in
// force stays.
TEST_P(TriggerIoTest, AFailingInvertPutsTheSelectBack) {
    const auto selectBefore =
        static_cast<uint32_t>(kelo::sim::readValue(started->board(), blockName(gpoSelect(4)), last()).unsignedValue);
    const int32_t sourceBefore = getInt(Param::FG_TRIGGEROUT_GPO_4_SOURCE, 0);
    kelo::sim::failWrites(blockName(gpoInvert(4)), -9);
    EXPECT_EQ(setInt(Param::FG_TRIGGEROUT_GPO_4_SOURCE, 1001, last()), -9);
    EXPECT_EQ(writes(), (Lines{gpoWrite(last(), 4, false, 21), gpoWrite(last(), 4, true, 0) + " !-9",
                               gpoWrite(last(), 4, false, selectBefore)}));
    EXPECT_EQ(getInt(Param::FG_TRIGGEROUT_GPO_4_SOURCE, 0), sourceBefore);
    EXPECT_EQ(cache(last()).lineScan().triggerIoRoutes[4].source, sourceBefore);
}

// Bit 0 of the word is GPO 3, bit 1 GPO 7, each on Vcc or Gnd; -1 keeps the
// outputs. Set through the first DMA and read through the last.
TEST_P(TriggerIoTest, TheLegacyOutputWordDrivesGpoThreeAndSeven) {
    struct Case {
        int32_t word;
        int32_t result;
        Lines writes;
        int32_t readBack;
    };
    const Case cases[] = {
        {2,
         0,
         {gpoWrite(0, 3, false, 0), gpoWrite(0, 3, true, 0), gpoWrite(0, 7, false, 0), gpoWrite(0, 7, true, 1)},
         2},
        {-1, 0, {}, 2},
        {1,
         0,
         {gpoWrite(0, 3, false, 0), gpoWrite(0, 3, true, 1), gpoWrite(0, 7, false, 0), gpoWrite(0, 7, true, 0)},
         1},
        {4, -6000, {}, 1},
        {-2, -6000, {}, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(setInt(Param::FG_DIGIO_OUTPUT, c.word, 0), c.result) << c.word;
        EXPECT_EQ(writes(), c.writes) << c.word;
        EXPECT_EQ(getInt(Param::FG_DIGIO_OUTPUT, last()), c.readBack) << c.word;
    }
    EXPECT_EQ(getInt(Param::FG_TRIGGEROUT_GPO_3_SOURCE, last()), 5);
    EXPECT_EQ(getInt(Param::FG_TRIGGEROUT_GPO_7_SOURCE, last()), 4);
    // A signal on either output cannot be told as a word.
    for (Param output : {Param::FG_TRIGGEROUT_GPO_3_SOURCE, Param::FG_TRIGGEROUT_GPO_7_SOURCE}) {
        ASSERT_EQ(setInt(Param::FG_DIGIO_OUTPUT, 1, 0), 0);
        ASSERT_EQ(setInt(output, 2000, last()), 0);
        EXPECT_EQ(getInt(Param::FG_DIGIO_OUTPUT, 0), -1) << idOf(output);
    }
}

// When GPO 7 fails, GPO 3 goes back to its route: the word changes both
// outputs or neither. GPO 3's select kept its value (Vcc and Gnd share it);
// only its invert changed, and only that is written back, once.
TEST_P(TriggerIoTest, AFailingGpoSevenPutsGpoThreeBack) {
    ASSERT_EQ(setInt(Param::FG_DIGIO_OUTPUT, 1, 0), 0); // GPO 3 on Vcc, GPO 7 on Gnd
    writes();
    kelo::sim::failWrites(blockName(gpoSelect(7)), -3);
    EXPECT_EQ(setInt(Param::FG_DIGIO_OUTPUT, 0, 0), -3);
    EXPECT_EQ(writes(), (Lines{gpoWrite(0, 3, false, 0), gpoWrite(0, 3, true, 0), gpoWrite(0, 7, false, 0) + " !-3",
                               gpoWrite(0, 3, true, 1)}));
    EXPECT_EQ(getInt(Param::FG_TRIGGEROUT_GPO_3_SOURCE, last()), 5);
    EXPECT_EQ(getInt(Param::FG_DIGIO_OUTPUT, last()), 1);
    EXPECT_EQ(cache(0).lineScan().triggerIoRoutes[3].source, 5);
    EXPECT_EQ(cache(0).lineScan().FG_DIGIO_OUTPUT, 1);
}

TEST_P(TriggerIoTest, TheAnalysersClearAndReport) {
    const uint32_t dma = last();
    const Lines clear = {block(dma, "Analyzer_Clear_Value=1"), block(dma, "Analyzer_Clear_Value=0")};
    // The clear is raised with 1 and dropped with 0. When the drop fails, the
    // value the raise replaced (0) is written back, which drops the clear;
    // the raise itself is never written back.
    for (int round = 0; round < 2; ++round) {
        writes();
        kelo::sim::failNthSdkCall(kelo::sim::sdkCallCount() + 2, -9);
        EXPECT_EQ(setInt(Param::FG_SIGNAL_ANALYZER_CLEAR, 1, dma), -9);
        kelo::sim::failNthSdkCall(0, 0);
        EXPECT_EQ(writes(), clear) << round;
    }
    // The difference of the pulse counts is a 33-bit two's complement.
    struct Case {
        int64_t raw;
        int64_t reported;
    };
    for (const Case& c :
         {Case{0x1FFFFFFFFLL, -1}, Case{0x0FFFFFFFFLL, 4294967295LL}, Case{0x100000000LL, -4294967296LL}}) {
        kelo::sim::presetValue(started->board(), blockName("Analyzer_Difference_Status"), 0, kelo::sim::Value(c.raw));
        int64_t value = 0;
        EXPECT_EQ(started->get(idOf(Param::FG_SIGNAL_ANALYZER_PULSE_COUNT_DIFFERENCE), &value, 0, FG_TYPE_INT64), 0);
        EXPECT_EQ(value, c.reported);
    }
    kelo::sim::presetValue(started->board(), blockName("Analyzer_Analyzer1_PeriodMax"), dma, kelo::sim::Value(12.5));
    EXPECT_EQ(getDouble(Param::FG_SIGNAL_ANALYZER_1_PERIOD_MAX, dma), 12.5);
}

// The camera's trigger inputs write the module's code and the input's
// select; the analysers' clear is raised and dropped; the software trigger
// pulses; the multi-buffer height waits in the cache outside its mode.
TEST_P(TriggerIoTest, InputsClearAndSoftwareTrigger) {
    const uint32_t dma = last();
    ASSERT_EQ(setInt(Param::FG_IMGTRIGGERINSRC, -1, dma), 0);
    EXPECT_EQ(writes(), (Lines{camera(dma, "Trigger_Trigger_ImgTrgInSource=4"),
                               camera(dma, "Trigger_InputSignal_ImgTrgInSource_Input_Select=0")}));
    ASSERT_EQ(setInt(Param::FG_SHAFTENCODERINSRC, 7, dma), 0);
    EXPECT_EQ(writes(), (Lines{camera(dma, "Trigger_Trigger_LineTrgInSourceB=1"),
                               camera(dma, "Trigger_InputSignal_LineTrgInSourceB_Input_Select=7")}));
    EXPECT_EQ(setInt(Param::FG_LINETRIGGERINSRC, 8, dma), -6000);
    ASSERT_EQ(setInt(Param::FG_SIGNAL_ANALYZER_CLEAR, 1, dma), 0);
    EXPECT_EQ(writes(), (Lines{block(dma, "Analyzer_Clear_Value=1"), block(dma, "Analyzer_Clear_Value=0")}));
    EXPECT_EQ(setInt(Param::FG_SIGNAL_ANALYZER_CLEAR, 0, dma), -6000);
    ASSERT_EQ(setInt(Param::FG_SENDSOFTWARETRIGGER, 1, dma), 0);
    EXPECT_EQ(writes(), Lines{camera(dma, "Trigger_Trigger_SoftwareTrgPulse=1")});
    EXPECT_EQ(setInt(Param::FG_SENDSOFTWARETRIGGER, 0, dma), -6000);
    EXPECT_EQ(setInt(Param::FG_IMGTRIGGER_ASYNC_HEIGHT, 0, dma), -6000);
    EXPECT_EQ(setInt(Param::FG_IMGTRIGGER_ASYNC_HEIGHT, 16777217, dma), -6000);
    ASSERT_EQ(setInt(Param::FG_IMGTRIGGER_ASYNC_HEIGHT, 16777216, dma), 0);
    EXPECT_EQ(writes(), Lines{});
}

KELO_ON_LINE_APPLETS(TriggerIoTest, LineApplet{"SoloLineGray", 1}, LineApplet{"SoloLineRgb", 1},
                     LineApplet{"DuoLineGray", 2}, LineApplet{"DuoLineRgb", 2});

} // namespace
} // namespace kelo::features::test
