// The line-trigger module of each camera of a two-camera line applet,
// checked against the simulated board's journal and the parameter-info tree:
// the access matrix of mode and encoder, the timing bounds per mode, the
// image-trigger modes, the mirror kept across geometry changes, and the
// debouncing prescaler both cameras share.
#include "LineAppletTest.h"

#include <features/linescan/LineScan.h>

#include <cmath>

namespace kelo::features::test {
namespace {

// The line trigger of a two-camera line applet.
class DuoLineRgbLineTrigger : public ::testing::Test, public LineAppletSession {
  protected:
    // Runs openSuite once before the fixture's first test and closeSuite once after its last,
    // while SetUp and TearDown open and close a DuoLineRgb applet around each test, so each test
    // starts from the applet as openLineApplet leaves it.
    static void SetUpTestSuite() { openSuite(); }
    static void TearDownTestSuite() { closeSuite(); }
    void SetUp() override { openLineApplet("DuoLineRgb"); }
    void TearDown() override { close(); }

    // Reads the access field of the parameter-info node for p on the given port; the tables below
    // compare it with the values 1 and 7.
    int32_t accessOf(Param p, int32_t port) { return node(p, port)->access; }
};

// After both setters ran, in either order (the defaults set both once).
TEST_F(DuoLineRgbLineTrigger, ModeAndEncoderDecideWhichInputsAreWritable) {
    // Expected access per mode and encoder switch on port 0: inputs for the line-trigger inputs
    // and the encoder switch, encoderParameters for the shaft-encoder parameters.
    struct Case {
        int32_t mode;
        int32_t encoder;
        int32_t inputs; // line-trigger inputs and the encoder switch
        int32_t encoderParameters;
    };
    // Modes 1 and 6 leave everything at 1 whatever the encoder. Modes 2 and 5 give the inputs 7,
    // and give the encoder parameters 7 only while the encoder is on, e.g. {2, 0, 7, 1}.
    const Case cases[] = {{1, 1, 1, 1}, {1, 0, 1, 1}, {6, 1, 1, 1}, {6, 0, 1, 1},
                          {2, 1, 7, 7}, {2, 0, 7, 1}, {5, 1, 7, 7}, {5, 0, 7, 1}};
    start(0);
    for (const Case& c : cases) {
        // Each case runs with both setter orders, so a result that depended on which setter ran
        // last would fail one of the two passes.
        for (bool modeFirst : {true, false}) {
            if (modeFirst) {
                ASSERT_EQ(setInt(Param::FG_LINETRIGGERMODE, c.mode, 0), 0);
                ASSERT_EQ(setInt(Param::FG_SHAFTENCODERON, c.encoder, 0), 0);
            } else {
                ASSERT_EQ(setInt(Param::FG_SHAFTENCODERON, c.encoder, 0), 0);
                ASSERT_EQ(setInt(Param::FG_LINETRIGGERMODE, c.mode, 0), 0);
            }
            const std::string where = "mode " + std::to_string(c.mode) + " encoder " + std::to_string(c.encoder) +
                                      (modeFirst ? " mode first" : " encoder first");
            for (Param p : lineTriggerInputs) {
                EXPECT_EQ(accessOf(p, 0), c.inputs) << where << " " << idOf(p);
                // Only port 0 is set, so port 1 must stay at 1 in every case and order.
                EXPECT_EQ(accessOf(p, 1), 1) << "port B unchanged, " << where;
            }
            for (Param p : shaftEncoderParameters) {
                EXPECT_EQ(accessOf(p, 0), c.encoderParameters) << where << " " << idOf(p);
                EXPECT_EQ(accessOf(p, 1), 1) << "port B unchanged, " << where;
            }
        }
    }
}

// A failed mode write leaves the access of every input as it was.
TEST_F(DuoLineRgbLineTrigger, AFailedModeWriteSwitchesNothing) {
    start(0);
    // The simulated board refuses writes to this register with -9, and the setter passes that code
    // back to the caller.
    kelo::sim::failWrites("Device1_Process0_Trigger_Trigger_LineTriggerMode", -9);
    EXPECT_EQ(setInt(Param::FG_LINETRIGGERMODE, 2, 0), -9);
    // The mode cell keeps its value of 1 after the refused write of 2.
    EXPECT_EQ(getInt(Param::FG_LINETRIGGERMODE, 0), 1);
    for (Param p : lineTriggerInputs) {
        EXPECT_EQ(accessOf(p, 0), 1) << idOf(p);
    }
    // Mode 8 fails at its MaxGatedHeight write; the async height and the image-trigger source,
    // which an accepted mode 8 turns to 7, stay at 1.
    kelo::sim::failWrites("Device1_Process0_Trigger_Trigger_MaxGatedHeight", -9);
    EXPECT_EQ(setInt(Param::FG_IMGTRIGGERMODE, 8, 0), -9);
    EXPECT_EQ(accessOf(Param::FG_IMGTRIGGER_ASYNC_HEIGHT, 0), 1);
    EXPECT_EQ(accessOf(Param::FG_IMGTRIGGERINSRC, 0), 1);
}

TEST_F(DuoLineRgbLineTrigger, TimingBoundsFollowTheModeAndThePeriod) {
    struct Case {
        int32_t mode;
        double period;
        double exposure;
        int32_t result;
        double exposureMaximum;
    };
    const Case cases[] = {
        {1, 100.0, 100.0, 0, 100.0},
        {1, 100.0, 100.008, -6000, 100.0},
        {6, 2000.0, 1048.568, 0, 1048.568},
        {6, 2000.0, 1048.6, -6000, 1048.568},
        {2, 100.0, 1048.568, 0, 1048.568},
        {5, 100.0, 1048.6, -6000, 1048.568},
        {1, 0.512, 0.512, 0, 0.512},
        {1, 100.0, 0.5, -6000, 100.0},
        {2, 100.0, std::nan(""), -6000, 1048.568},
    };
    start(0);
    for (const Case& c : cases) {
        // Each case starts from period 100 and exposure 0.512 before setting its own period, so
        // the exposure already fits the new period and the period setter has nothing to lower.
        ASSERT_EQ(setInt(Param::FG_LINETRIGGERMODE, c.mode, 1), 0);
        ASSERT_EQ(setDouble(Param::FG_LINEPERIODE, 100.0, 1), 0);
        ASSERT_EQ(setDouble(Param::FG_LINEEXPOSURE, 0.512, 1), 0);
        ASSERT_EQ(setDouble(Param::FG_LINEPERIODE, c.period, 1), 0);
        // Drains the journal so the one taken after the exposure setter holds only that setter's
        // writes.
        writes();
        // Mode 1 bounds the exposure by the period, so 100.008 over 100 is refused. Mode 6 bounds
        // it by the period capped at 1048.568, and modes 2 and 5 by 1048.568 alone. 0.5 and NaN
        // are refused.
        EXPECT_EQ(setDouble(Param::FG_LINEEXPOSURE, c.exposure, 1), c.result) << c.mode << " " << c.exposure;
        EXPECT_EQ(node(Param::FG_LINEEXPOSURE, 1)->v.dbl.max, c.exposureMaximum) << c.mode << " " << c.period;
        // The delay's maximum equals the case's period in each of the modes tested.
        EXPECT_EQ(node(Param::FG_LINETRIGGERDELAY, 1)->v.dbl.max, c.period);
        const std::vector<std::string> journal = writes();
        // An accepted exposure costs exactly one register write; a refused one writes nothing and
        // leaves 0.512 in place.
        if (c.result == 0) {
            EXPECT_EQ(journal.size(), 1u);
            EXPECT_EQ(getDouble(Param::FG_LINEEXPOSURE, 1), c.exposure);
        } else {
            EXPECT_EQ(journal, std::vector<std::string>{});
            EXPECT_EQ(getDouble(Param::FG_LINEEXPOSURE, 1), 0.512);
        }
    }
    ASSERT_EQ(setInt(Param::FG_LINETRIGGERMODE, 1, 1), 0);
    ASSERT_EQ(setDouble(Param::FG_LINEPERIODE, 500.0, 1), 0);
    // A delay equal to the period of 500 is accepted; 500.008 is past it and refused.
    ASSERT_EQ(setDouble(Param::FG_LINETRIGGERDELAY, 500.0, 1), 0);
    EXPECT_EQ(setDouble(Param::FG_LINETRIGGERDELAY, 500.008, 1), -6000);
    // Periods of 0.5, 2097.2 and -1.0 fall outside the period's range and are refused.
    for (double refused : {0.5, 2097.2, -1.0}) {
        EXPECT_EQ(setDouble(Param::FG_LINEPERIODE, refused, 1), -6000);
    }
}

// A period, or a grabber-controlled mode, that moves a bound below the
// exposure or the delay lowers them to it, each with its write after the
// period's or the mode's; a failing write puts back what the setter wrote,
// and the cells, bounds and access modes stay as they were.
TEST_F(DuoLineRgbLineTrigger, ABoundBelowTheExposureOrTheDelayLowersThem) {
    start(0);
    const std::string p = "Device1_Process1_Trigger_Trigger_";
    const auto expectTimes = [&](double period, double exposure, double delay, const std::string& where) {
        EXPECT_EQ(getDouble(Param::FG_LINEPERIODE, 1), period) << where;
        EXPECT_EQ(getDouble(Param::FG_LINEEXPOSURE, 1), exposure) << where;
        EXPECT_EQ(getDouble(Param::FG_LINETRIGGERDELAY, 1), delay) << where;
        EXPECT_EQ(node(Param::FG_LINETRIGGERDELAY, 1)->v.dbl.max, period) << where;
    };
    // Starting point: period 500 with exposure 400 and delay 450 below it, so a period of 100 must
    // lower both.
    ASSERT_EQ(setDouble(Param::FG_LINEPERIODE, 500.0, 1), 0);
    ASSERT_EQ(setDouble(Param::FG_LINEEXPOSURE, 400.0, 1), 0);
    ASSERT_EQ(setDouble(Param::FG_LINETRIGGERDELAY, 450.0, 1), 0);
    writes();

    // The delay write is the third of the period setter's writes. When it fails, the setter writes
    // the exposure back to 400 and then the period to 500, undoing in reverse order.
    kelo::sim::failWrites(p + "Exsync2Delay", -9);
    EXPECT_EQ(setDouble(Param::FG_LINEPERIODE, 100.0, 1), -9);
    kelo::sim::clearFailWrites(p + "Exsync2Delay");
    EXPECT_EQ(writes(), (std::vector<std::string>{p + "ExsyncPeriod=100@1", p + "ExsyncExposure=100@1",
                                                  p + "Exsync2Delay=100@1 !-9", p + "ExsyncExposure=400@1",
                                                  p + "ExsyncPeriod=500@1"}));
    expectTimes(500.0, 400.0, 450.0, "failed delay write");
    // The exposure's maximum stays at the old period of 500, since the refused period did not take
    // effect.
    EXPECT_EQ(node(Param::FG_LINEEXPOSURE, 1)->v.dbl.max, 500.0);

    EXPECT_EQ(setDouble(Param::FG_LINEPERIODE, 100.0, 1), 0);
    EXPECT_EQ(writes(), (std::vector<std::string>{p + "ExsyncPeriod=100@1", p + "ExsyncExposure=100@1",
                                                  p + "Exsync2Delay=100@1"}));
    expectTimes(100.0, 100.0, 100.0, "period below both");
    EXPECT_EQ(node(Param::FG_LINEEXPOSURE, 1)->v.dbl.max, 100.0);
    // A longer period raises nothing.
    EXPECT_EQ(setDouble(Param::FG_LINEPERIODE, 300.0, 1), 0);
    // Raising the period to 300 writes only the period; exposure and delay stay at 100.
    EXPECT_EQ(writes(), std::vector<std::string>{p + "ExsyncPeriod=300@1"});
    expectTimes(300.0, 100.0, 100.0, "longer period");

    // In an external mode the exposure is bound by its maximum alone; only
    // the delay follows a shorter period.
    ASSERT_EQ(setInt(Param::FG_LINETRIGGERMODE, 2, 1), 0);
    // In mode 2 an exposure of 1000 is accepted over a period of 100, since only its maximum
    // bounds it.
    ASSERT_EQ(setDouble(Param::FG_LINEEXPOSURE, 1000.0, 1), 0);
    writes();
    EXPECT_EQ(setDouble(Param::FG_LINEPERIODE, 50.0, 1), 0);
    // The period of 50 writes itself and the delay; the exposure of 1000 is left alone.
    EXPECT_EQ(writes(), (std::vector<std::string>{p + "ExsyncPeriod=50@1", p + "Exsync2Delay=50@1"}));
    expectTimes(50.0, 1000.0, 50.0, "external mode");

    // Back to a grabber-controlled mode, the exposure comes down to the period.
    kelo::sim::failWrites(p + "ExsyncExposure", -9);
    // Switching to mode 6 writes the mode register's code 2, then lowers the exposure to the
    // period of 50. When that fails, the register goes back to code 1, the code mode 2 was held
    // at, and the mode cell stays 2.
    EXPECT_EQ(setInt(Param::FG_LINETRIGGERMODE, 6, 1), -9);
    kelo::sim::clearFailWrites(p + "ExsyncExposure");
    EXPECT_EQ(writes(), (std::vector<std::string>{p + "LineTriggerMode=2@1", p + "ExsyncExposure=50@1 !-9",
                                                  p + "LineTriggerMode=1@1"}));
    EXPECT_EQ(getInt(Param::FG_LINETRIGGERMODE, 1), 2);
    // Access of the line-trigger source stays 7, the value mode 2 gives it, because the refused
    // switch leaves access as it was.
    EXPECT_EQ(accessOf(Param::FG_LINETRIGGERINSRC, 1), 7);
    expectTimes(50.0, 1000.0, 50.0, "failed exposure write");
    EXPECT_EQ(setInt(Param::FG_LINETRIGGERMODE, 6, 1), 0);
    EXPECT_EQ(writes(), (std::vector<std::string>{p + "LineTriggerMode=2@1", p + "ExsyncExposure=50@1"}));
    expectTimes(50.0, 50.0, 50.0, "grabber controlled again");
    EXPECT_EQ(node(Param::FG_LINEEXPOSURE, 1)->v.dbl.max, 50.0);

    // Camera 0 kept its own.
    EXPECT_EQ(getDouble(Param::FG_LINEPERIODE, 0), 200.0);
    // Port 0's period of 200 and exposure of 19 are untouched by every setter run on port 1 above.
    EXPECT_EQ(getDouble(Param::FG_LINEEXPOSURE, 0), 19.0);
}

TEST_F(DuoLineRgbLineTrigger, ImageTriggerModesWriteTheirCodesAndWindow) {
    struct Case {
        int32_t mode;
        int32_t result;
        std::vector<std::string> writes;
        int32_t inputs;
        int32_t asyncHeight;
    };
    const std::string p = "Device1_Process1_Trigger_Trigger_";
    // Each accepted mode writes, in this order, its register code, MaxGatedHeight, YOffset 0,
    // YLength, YOffset back to 7 and the image height. YLength is the async height 4096 in mode 8,
    // 65535 in mode 6 and the height 256 in modes 5 and 0.
    const Case cases[] = {
        {8,
         0,
         {p + "ImgTriggerMode=1@1", p + "MaxGatedHeight=0@1", p + "YOffset=0@1", p + "YLength=4096@1",
          p + "YOffset=7@1", "Device1_Process1_ImageHeight_ImageHeight=256@1"},
         7,
         7},
        {6,
         0,
         {p + "ImgTriggerMode=2@1", p + "MaxGatedHeight=1@1", p + "YOffset=0@1", p + "YLength=65535@1",
          p + "YOffset=7@1", "Device1_Process1_ImageHeight_ImageHeight=256@1"},
         7,
         1},
        {5,
         0,
         {p + "ImgTriggerMode=2@1", p + "MaxGatedHeight=0@1", p + "YOffset=0@1", p + "YLength=256@1", p + "YOffset=7@1",
          "Device1_Process1_ImageHeight_ImageHeight=256@1"},
         7,
         1},
        {0,
         0,
         {p + "ImgTriggerMode=0@1", p + "MaxGatedHeight=0@1", p + "YOffset=0@1", p + "YLength=256@1", p + "YOffset=7@1",
          "Device1_Process1_ImageHeight_ImageHeight=256@1"},
         1,
         1},
        {1, -6000, {}, 1, 1},
        {3, -6000, {}, 1, 1},
        {4, -6000, {}, 1, 1},
        {7, -6000, {}, 1, 1},
    };
    start(0);
    // Async height 4096, height 256 and offset 7 are set first, because the expected YLength,
    // YOffset and ImageHeight writes take their values from them.
    ASSERT_EQ(setInt(Param::FG_IMGTRIGGER_ASYNC_HEIGHT, 4096, 1), 0);
    ASSERT_EQ(setInt(Param::FG_HEIGHT, 256, 1), 0);
    ASSERT_EQ(setInt(Param::FG_YOFFSET, 7, 1), 0);
    for (const Case& c : cases) {
        writes();
        // The refused modes 1, 3, 4 and 7 write nothing and leave the access as the preceding mode
        // 0 set it.
        EXPECT_EQ(setInt(Param::FG_IMGTRIGGERMODE, c.mode, 1), c.result) << c.mode;
        EXPECT_EQ(writes(), c.writes) << c.mode;
        EXPECT_EQ(node(Param::FG_IMGTRIGGERINSRC, 1)->access, c.inputs) << c.mode;
        EXPECT_EQ(node(Param::FG_IMGTRIGGER_ASYNC_HEIGHT, 1)->access, c.asyncHeight) << c.mode;
    }
    // Outside mode 8 the multi-buffer window waits in the cache.
    EXPECT_EQ(setInt(Param::FG_IMGTRIGGER_ASYNC_HEIGHT, 16777216, 1), 0);
    // Mode 0 is in force after the last accepted case, so the accepted 16777216 reaches no
    // register.
    EXPECT_EQ(writes(), std::vector<std::string>{});
    // One past 16777216 is refused, and so is 0.
    EXPECT_EQ(setInt(Param::FG_IMGTRIGGER_ASYNC_HEIGHT, 16777217, 1), -6000);
    EXPECT_EQ(setInt(Param::FG_IMGTRIGGER_ASYNC_HEIGHT, 0, 1), -6000);
}

// Height and offset bound only themselves; every window setter rewrites the
// buffer from the cached vantage point, so the mirror stays.
TEST_F(DuoLineRgbLineTrigger, TheMirrorStaysAcrossGeometryChanges) {
    start(0);
    // A sensor width of 4096 with vantage point 1 on port 0; each window write after this shows
    // XMirror=1.
    ASSERT_EQ(setInt(Param::FG_SENSORWIDTH, 4096, 0), 0);
    ASSERT_EQ(setInt(Param::FG_VANTAGEPOINT, 1, 0), 0);
    struct Change {
        Param parameter;
        int32_t value;
    };
    for (const Change& change :
         {Change{Param::FG_HEIGHT, 65535}, Change{Param::FG_YOFFSET, 65535}, Change{Param::FG_WIDTH, 2048},
          Change{Param::FG_XOFFSET, 16}, Change{Param::FG_SENSORWIDTH, 3000}, Change{Param::FG_PIXELFORMAT, 1026}}) {
        writes();
        ASSERT_EQ(setInt(change.parameter, change.value, 0), 0) << idOf(change.parameter);
        // Each geometry setter writes the sensor width first and the mirror second, so the
        // journal's first two lines are checked by position.
        const std::vector<std::string> lines = writes();
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[1], "Device1_Process0_Buffer_0_XMirror=1@0") << idOf(change.parameter);
        EXPECT_TRUE(lines[0].starts_with("Device1_Process0_Buffer_0_SensorWidth=")) << lines[0];
    }
    // Height and offset were both set to 65535, and each keeps 65535 as its maximum, so neither
    // narrows the other.
    EXPECT_EQ(node(Param::FG_YOFFSET, 0)->v.u32.max, 65535u);
    EXPECT_EQ(node(Param::FG_HEIGHT, 0)->v.u32.max, 65535u);
    EXPECT_EQ(setInt(Param::FG_HEIGHT, 0, 0), -6000);
    EXPECT_EQ(setInt(Param::FG_YOFFSET, 65536, 0), -6000);
    // Mirrored, the window stays inside the sensor.
    EXPECT_EQ(setInt(Param::FG_WIDTH, 3000, 0), -6000);
    // A width of 1026 ends at 1042, inside the sensor, so it passes the bound and is refused with
    // -7080 instead.
    EXPECT_EQ(setInt(Param::FG_WIDTH, 1026, 0), -7080);
    // Past its mirrored bound (952) and off the step: the bound is checked first.
    EXPECT_EQ(setInt(Param::FG_XOFFSET, 954, 0), -6000);
}

TEST_F(DuoLineRgbLineTrigger, InputsAndOutputsWriteTheModulesCodes) {
    struct Case {
        Param parameter;
        int32_t value;
        int32_t result;
        std::vector<std::string> writes;
    };
    const std::string p = "Device1_Process0_Trigger_";
    // Each case lists every write its setter makes. Sources write a register code and an input
    // select, polarities and counters write a single register, and refused values write nothing.
    const Case cases[] = {
        {Param::FG_LINETRIGGERINSRC,
         6,
         0,
         {p + "Trigger_LineTrgInSourceA=0@0", p + "InputSignal_LineTrgInSourceA_Input_Select=6@0"}},
        {Param::FG_SHAFTENCODERINSRC,
         3,
         0,
         {p + "Trigger_LineTrgInSourceB=1@0", p + "InputSignal_LineTrgInSourceB_Input_Select=3@0"}},
        {Param::FG_IMGTRIGGERINSRC,
         -1,
         0,
         {p + "Trigger_ImgTrgInSource=4@0", p + "InputSignal_ImgTrgInSource_Input_Select=0@0"}},
        {Param::FG_IMGTRIGGERINSRC,
         5,
         0,
         {p + "Trigger_ImgTrgInSource=2@0", p + "InputSignal_ImgTrgInSource_Input_Select=5@0"}},
        {Param::FG_IMGTRIGGERINSRC, 8, -6000, {}},
        {Param::FG_EXSYNCPOLARITY, 0, 0, {p + "Trigger_ExsyncPolarity=1@0"}},
        {Param::FG_FLASH_POLARITY, 1, 0, {p + "Trigger_FlashPolarity=0@0"}},
        {Param::FG_LINETRIGGERINPOLARITY, 1, 0, {p + "Trigger_LineTrgInPolarity=1@0"}},
        {Param::FG_SETSOFTWARETRIGGER, 1, 0, {p + "Trigger_SoftwareTrgInput=1@0"}},
        {Param::FG_SENDSOFTWARETRIGGER, 1, 0, {p + "Trigger_SoftwareTrgPulse=1@0"}},
        {Param::FG_SENDSOFTWARETRIGGER, 0, -6000, {}},
        {Param::FG_LINE_DOWNSCALE, 255, 0, {p + "Trigger_LineTrgDownscaler=255@0"}},
        {Param::FG_LINE_DOWNSCALE, 256, -6000, {}},
        {Param::FG_LINE_DOWNSCALEINIT, 0, -6000, {}},
        {Param::FG_SHAFTENCODER_COMPENSATION_COUNT, 1048575, 0, {p + "Trigger_EncoderCompensationCount=1048575@0"}},
        {Param::FG_SHAFTENCODER_COMPENSATION_COUNT, -1, -6000, {}},
        {Param::FG_IMGTRIGGERGATEDELAY, 65535, 0, {p + "Trigger_ImgTrgDelay=65535@0"}},
        {Param::FG_STROBEPULSEDELAY, -1, -6000, {}},
        {Param::FG_FLASHON, 2, -6000, {}},
        // The encoder is off: the filter waits in the cache.
        {Param::FG_SHAFTENCODERMODE, 3, 0, {}},
        {Param::FG_SHAFTENCODERON, 1, 0, {p + "Trigger_EncoderABMode=3@0"}},
        {Param::FG_SHAFTENCODERMODE, 2, 0, {p + "Trigger_EncoderABMode=2@0"}},
        {Param::FG_SHAFTENCODERON, 0, 0, {p + "Trigger_EncoderABMode=0@0"}},
    };
    start(0);
    // Exsync polarity 0 writes 1 and flash polarity 1 writes 0, while line-trigger input polarity
    // 1 writes 1. Image-trigger source -1 writes code 4 with select 0, and source 5 writes code 2
    // with select 5.
    for (const Case& c : cases) {
        // Drains the journal so each case compares only its own writes.
        writes();
        // The encoder cases depend on their order. Mode 3, set while the encoder is off, waits in
        // the cache; switching the encoder on writes that cached 3, mode 2 is then written at
        // once, and switching off writes 0.
        EXPECT_EQ(setInt(c.parameter, c.value, 0), c.result) << idOf(c.parameter) << "=" << c.value;
        EXPECT_EQ(writes(), c.writes) << idOf(c.parameter) << "=" << c.value;
    }
}

// The debouncing prescaler is one register for both cameras: the last
// debouncing time set decides it; each camera keeps its own time.
TEST_F(DuoLineRgbLineTrigger, TheDebouncePrescalerIsShared) {
    struct Case {
        uint32_t dma;
        double time;
        int32_t result;
        std::string prescale;
    };
    // Port 0's times 0.008 and 30.0 give prescales 0 and 1250, and port 1's 1.0 gives 42. Each is
    // written to the one Process2 register with the setting port's dma. 0.0079 and 30.001 fall
    // outside the time's range and write nothing.
    const Case cases[] = {{0, 0.008, 0, "0@0"},
                          {0, 30.0, 0, "1250@0"},
                          {1, 1.0, 0, "42@1"},
                          {1, 0.0079, -6000, ""},
                          {0, 30.001, -6000, ""}};
    start(0);
    for (const Case& c : cases) {
        writes();
        EXPECT_EQ(setDouble(Param::FG_LINETRIGGERDEBOUNCING, c.time, c.dma), c.result);
        const std::vector<std::string> lines = writes();
        // The prescale write is the last of each accepted setter's writes, so only the journal's
        // final line is compared.
        EXPECT_EQ(lines.empty() ? "" : lines.back(),
                  c.prescale.empty() ? "" : "Device1_Process2_Trigger_Inputs_Debounce8_Prescale_Period=" + c.prescale);
    }
    // Port 1's later time decided the shared register, yet port 0 still reports its own 30.0.
    EXPECT_EQ(getDouble(Param::FG_LINETRIGGERDEBOUNCING, 0), 30.0);
    EXPECT_EQ(getDouble(Param::FG_LINETRIGGERDEBOUNCING, 1), 1.0);
}

} // namespace
} // namespace kelo::features::test
