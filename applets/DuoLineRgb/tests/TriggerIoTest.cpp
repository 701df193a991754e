// The shared trigger I/O block: routes set through one DMA and read through
// the other, the signal codes as the design's select and invert values, the
// legacy digital output, the analysers, and a failed invert write that puts
// the route's select back once.
#include "DuoLineRgbFixture.h"

namespace kelo::duolinergb::test {
namespace {

const std::string kGpo = "Device1_Process2_Trigger_OutputMapping_SelectGPO_Select";

class DuoLineRgbTriggerIo : public DuoLineRgbTest {
  protected:
    std::string gpoWrite(int gpo, bool invert, uint32_t value, uint32_t dma) {
        return kGpo + std::to_string(gpo) + (invert ? "_Polarity_Invert=" : "_SelectSignal_Select=") +
               std::to_string(value) + "@" + std::to_string(dma);
    }
};

TEST_F(DuoLineRgbTriggerIo, ASharedRouteSetThroughOnePortIsTheOthersToo) {
    start(0);
    ASSERT_EQ(setInt(Param::FG_TRIGGEROUT_GPO_2_SOURCE, 1051, 0), 0); // GPI 5
    writes();
    ASSERT_EQ(setInt(Param::FG_TRIGGEROUT_GPO_2_POLARITY, 0, 1), 0);
    EXPECT_EQ(writes(), (std::vector<std::string>{gpoWrite(2, false, 26, 1), gpoWrite(2, true, 1, 1)}));
    for (uint32_t dma : {0u, 1u}) {
        EXPECT_EQ(getInt(Param::FG_TRIGGEROUT_GPO_2_SOURCE, dma), 1051);
        EXPECT_EQ(getInt(Param::FG_TRIGGEROUT_GPO_2_POLARITY, dma), 0);
    }
    // Port B's own copy of the source keeps what port B was last given.
    EXPECT_EQ(wrapper().cameras[1].cache.lineScan().triggerIoRoutes[2].source, 2000);
    ASSERT_EQ(setInt(Param::FG_CUSTOM_SIGNAL_EVENT_0_SOURCE, 1001, 0), 0);
    EXPECT_EQ(getInt(Param::FG_CUSTOM_SIGNAL_EVENT_0_SOURCE, 1), 1001);
}

// Codes map to {select, invert}; Gnd and Vcc ignore the polarity; the GPOs
// and camera triggers refuse the transfer signals, which analysers take.
TEST_F(DuoLineRgbTriggerIo, SignalCodesBecomeSelectAndInvert) {
    struct Case {
        Param source;
        Param polarity;
        int32_t code;
        int32_t level;
        int32_t result;
        std::string select;
        std::string invert;
    };
    const std::string analyzer = "Device1_Process2_Trigger_Analyzer_Analyzer1_Select_";
    const std::string camera1 = "Device1_Process2_Trigger_OutputMapping_CamTrigger1_SelectTrigger_";
    const Case cases[] = {
        {Param::FG_TRIGGEROUT_GPO_0_SOURCE, Param::FG_TRIGGEROUT_GPO_0_POLARITY, 4, 0, 0, gpoWrite(0, false, 0, 1),
         gpoWrite(0, true, 0, 1)},
        {Param::FG_TRIGGEROUT_GPO_0_SOURCE, Param::FG_TRIGGEROUT_GPO_0_POLARITY, 5, 0, 0, gpoWrite(0, false, 0, 1),
         gpoWrite(0, true, 1, 1)},
        {Param::FG_TRIGGEROUT_GPO_0_SOURCE, Param::FG_TRIGGEROUT_GPO_0_POLARITY, 2011, 0, 0, gpoWrite(0, false, 7, 1),
         gpoWrite(0, true, 1, 1)},
        {Param::FG_TRIGGEROUT_GPO_5_SOURCE, Param::FG_TRIGGEROUT_GPO_5_POLARITY, 2100, 1, -6000, "", ""},
        {Param::FG_SIGNAL_ANALYZER_1_SOURCE, Param::FG_SIGNAL_ANALYZER_1_POLARITY, 2100, 1, 0,
         analyzer + "SelectSignal_Select=33@1", analyzer + "Polarity_Invert=0@1"},
        {Param::FG_SIGNAL_ANALYZER_1_SOURCE, Param::FG_SIGNAL_ANALYZER_1_POLARITY, 2113, 0, 0,
         analyzer + "SelectSignal_Select=40@1", analyzer + "Polarity_Invert=1@1"},
        {Param::FG_SIGNAL_ANALYZER_1_SOURCE, Param::FG_SIGNAL_ANALYZER_1_POLARITY, 2003, 1, -6000, "", ""},
        {Param::FG_TRIGGERCAMERA_SOURCE, Param::FG_TRIGGERCAMERA_POLARITY, 1071, 1, 0,
         camera1 + "SelectSignal_Select=28@1", camera1 + "Polarity_Invert=0@1"},
    };
    start(0);
    for (const Case& c : cases) {
        ASSERT_EQ(setInt(c.polarity, c.level, 1), 0);
        writes();
        EXPECT_EQ(setInt(c.source, c.code, 1), c.result) << c.code;
        const std::vector<std::string> expected =
            c.result == 0 ? std::vector<std::string>{c.select, c.invert} : std::vector<std::string>{};
        EXPECT_EQ(writes(), expected) << c.code;
    }
    // Port A's camera trigger is its own route.
    EXPECT_EQ(getInt(Param::FG_TRIGGERCAMERA_SOURCE, 0), 2000);
    EXPECT_EQ(setInt(Param::FG_TRIGGEROUT_GPO_0_POLARITY, 2, 0), -6000);
}

TEST_F(DuoLineRgbTriggerIo, TheLegacyDigitalOutputDrivesGpo3AndGpo7) {
    struct Case {
        int32_t word;
        int32_t result;
        std::vector<std::string> writes;
        int32_t readBack;
    };
    const Case cases[] = {
        {2,
         0,
         {gpoWrite(3, false, 0, 0), gpoWrite(3, true, 0, 0), gpoWrite(7, false, 0, 0), gpoWrite(7, true, 1, 0)},
         2},
        {-1, 0, {}, 2},
        {1,
         0,
         {gpoWrite(3, false, 0, 0), gpoWrite(3, true, 1, 0), gpoWrite(7, false, 0, 0), gpoWrite(7, true, 0, 0)},
         1},
        {4, -6000, {}, 1},
        {-2, -6000, {}, 1},
    };
    start(0);
    for (const Case& c : cases) {
        writes();
        EXPECT_EQ(setInt(Param::FG_DIGIO_OUTPUT, c.word, 0), c.result) << c.word;
        EXPECT_EQ(writes(), c.writes) << c.word;
        EXPECT_EQ(getInt(Param::FG_DIGIO_OUTPUT, 1), c.readBack) << c.word;
    }
    // A signal on GPO 7 makes the word -1.
    ASSERT_EQ(setInt(Param::FG_TRIGGEROUT_GPO_7_SOURCE, 2000, 1), 0);
    EXPECT_EQ(getInt(Param::FG_DIGIO_OUTPUT, 0), -1);
    // A failing GPO 7 takes GPO 3 back as well: the word changes both or neither.
    kelo::sim::failWrites(kGpo + "7_SelectSignal_Select", -9);
    writes();
    EXPECT_EQ(setInt(Param::FG_DIGIO_OUTPUT, 2, 0), -9);
    // GPO 3's select kept its value (Vcc and Gnd share it); only its invert
    // changed, and only that is written back, once.
    EXPECT_EQ(writes(), (std::vector<std::string>{gpoWrite(3, false, 0, 0), gpoWrite(3, true, 0, 0),
                                                  gpoWrite(7, false, 0, 0) + " !-9", gpoWrite(3, true, 1, 0)}));
    EXPECT_EQ(getInt(Param::FG_TRIGGEROUT_GPO_3_SOURCE, 0), 5);
    EXPECT_EQ(wrapper().cameras[0].cache.lineScan().triggerIoRoutes[3].source, 5);
    EXPECT_EQ(wrapper().cameras[0].cache.lineScan().FG_DIGIO_OUTPUT, 1);
}

// A select written before a failing invert write is put back, once, so the
// route never carries the new signal at the old polarity.
TEST_F(DuoLineRgbTriggerIo, AFailedInvertWritePutsTheSelectBackOnce) {
    start(0);
    kelo::sim::failWrites(kGpo + "4_Polarity_Invert", -9);
    writes();
    EXPECT_EQ(setInt(Param::FG_TRIGGEROUT_GPO_4_SOURCE, 1001, 1), -9);
    EXPECT_EQ(writes(), (std::vector<std::string>{gpoWrite(4, false, 21, 1), gpoWrite(4, true, 0, 1) + " !-9",
                                                  gpoWrite(4, false, 8, 1)}));
    EXPECT_EQ(getInt(Param::FG_TRIGGEROUT_GPO_4_SOURCE, 0), 2012);
    EXPECT_EQ(wrapper().cameras[1].cache.lineScan().triggerIoRoutes[4].source, 2012);
}

TEST_F(DuoLineRgbTriggerIo, TheAnalysersClearAndReport) {
    start(0);
    writes();
    EXPECT_EQ(setInt(Param::FG_SIGNAL_ANALYZER_CLEAR, 1, 1), 0);
    EXPECT_EQ(writes(), (std::vector<std::string>{"Device1_Process2_Trigger_Analyzer_Clear_Value=1@1",
                                                  "Device1_Process2_Trigger_Analyzer_Clear_Value=0@1"}));
    EXPECT_EQ(setInt(Param::FG_SIGNAL_ANALYZER_CLEAR, 0, 1), -6000);
    // The clear is raised with 1 and dropped with 0. When the drop fails, the
    // value the raise replaced (0) is written back, which drops the clear;
    // the raise itself is never written back.
    for (int round = 0; round < 2; ++round) {
        writes();
        kelo::sim::failNthSdkCall(kelo::sim::sdkCallCount() + 2, -9);
        EXPECT_EQ(setInt(Param::FG_SIGNAL_ANALYZER_CLEAR, 1, 1), -9);
        kelo::sim::failNthSdkCall(0, 0);
        EXPECT_EQ(writes(), (std::vector<std::string>{"Device1_Process2_Trigger_Analyzer_Clear_Value=1@1",
                                                      "Device1_Process2_Trigger_Analyzer_Clear_Value=0@1"}))
            << round;
    }
    // The difference of the pulse counts is a 33-bit two's complement.
    struct Case {
        int64_t raw;
        int64_t reported;
    };
    for (const Case& c :
         {Case{0x1FFFFFFFFLL, -1}, Case{0x0FFFFFFFFLL, 4294967295LL}, Case{0x100000000LL, -4294967296LL}}) {
        kelo::sim::presetValue(started->board(), "Device1_Process2_Trigger_Analyzer_Difference_Status", 0,
                               kelo::sim::Value(c.raw));
        int64_t value = 0;
        EXPECT_EQ(started->get(id(Param::FG_SIGNAL_ANALYZER_PULSE_COUNT_DIFFERENCE), &value, 0, FG_TYPE_INT64), 0);
        EXPECT_EQ(value, c.reported);
    }
    kelo::sim::presetValue(started->board(), "Device1_Process2_Trigger_Analyzer_Analyzer1_PeriodMax", 1,
                           kelo::sim::Value(12.5));
    EXPECT_EQ(getDouble(Param::FG_SIGNAL_ANALYZER_1_PERIOD_MAX, 1), 12.5);
}

} // namespace
} // namespace kelo::duolinergb::test
