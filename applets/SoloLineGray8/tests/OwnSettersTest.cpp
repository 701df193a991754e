// SoloLineGray8's own setters (the window over two banks with the mirror,
// the digital I/O, the trigger-input codes) and where its line trigger
// differs from the two-camera design's.
#include "SoloLineGray8Fixture.h"

#include <features/linescan/LineScan.h>

namespace kelo::sololinegray8::test {
namespace {

using kelo::sim::Value;

TEST_F(SoloLineGray8Test, GeometryFollowsItsStepsAndBounds) {
    start();
    // The width must be a multiple of 32, so 1000 is refused with a code other than the range
    // error.
    EXPECT_EQ(setInt(Param::FG_WIDTH, 1000), -7080);
    ASSERT_EQ(setInt(Param::FG_WIDTH, 2048), 0);
    writes();
    // A width change first writes both banks, then each of the four mirror memories with 1024 / 32
    // = 32, and last the mirror's line width minus one (31).
    ASSERT_EQ(setInt(Param::FG_WIDTH, 1024), 0);
    EXPECT_EQ(writes(), (std::vector<std::string>{"Device1_Process0_Buffer_0_DRAM_A_0_XLength=1024@0",
                                                  "Device1_Process0_Buffer_0_DRAM_A_1_XLength=1024@0",
                                                  "Device1_Process0_LineMirrorX_Memory_Mem0_XLength=32@0",
                                                  "Device1_Process0_LineMirrorX_Memory_Mem1_XLength=32@0",
                                                  "Device1_Process0_LineMirrorX_Memory_Mem2_XLength=32@0",
                                                  "Device1_Process0_LineMirrorX_Memory_Mem3_XLength=32@0",
                                                  "Device1_Process0_LineMirrorX_AddrGen_LineWidthMinus1_Value=31@0"}));
    // The x offset can reach at most 16384 − 1024 = 15360.
    EXPECT_EQ(node(Param::FG_XOFFSET)->v.u32.max, 15360u);

    // Once the offset is 15360, the width's upper bound shrinks to 1024, so 2048 is refused. An
    // offset of 15361 is also refused, and the width stays as it was.
    ASSERT_EQ(setInt(Param::FG_XOFFSET, 15360), 0);
    EXPECT_EQ(design("Process0_Buffer_0_DRAM_A_1_XOffset"), Value(15360u));
    EXPECT_EQ(node(Param::FG_WIDTH)->v.u32.max, 1024u);
    EXPECT_EQ(setInt(Param::FG_WIDTH, 2048), FG_ERROR_VALUE_RANGE);
    EXPECT_EQ(setInt(Param::FG_XOFFSET, 15361), FG_ERROR_VALUE_RANGE);
    EXPECT_EQ(getInt(Param::FG_WIDTH), 1024);

    const struct {
        Param parameter;
        int32_t value;
        int32_t result;
    } vertical[] = {{Param::FG_HEIGHT, 7, -6000},     {Param::FG_HEIGHT, 12, -7080},
                    {Param::FG_HEIGHT, 65536, -6000}, {Param::FG_HEIGHT, 65528, 0},
                    {Param::FG_YOFFSET, 16777216, 0}, {Param::FG_YOFFSET, 16777217, -6000},
                    {Param::FG_YOFFSET, 4, -7080},    {Param::FG_YOFFSET, 16777224, -6000}};
    // The height must be at least 8, a multiple of 8 and at most 65535, which makes 65528 the
    // largest accepted. The y offset must be a multiple of 8 and at most 16777216.
    for (const auto& v : vertical) {
        EXPECT_EQ(setInt(v.parameter, v.value), v.result) << idOf(v.parameter) << "=" << v.value;
    }
    // The banks take the height, the image-height module both.
    EXPECT_EQ(design("Process0_Buffer_0_DRAM_A_1_YLength"), Value(65528u));
    EXPECT_EQ(design("Process0_ImageHeight_ImageHeight"), Value(65528u));
    EXPECT_EQ(design("Process0_Trigger_Trigger_YOffset"), Value(16777216u));
}

TEST_F(SoloLineGray8Test, AFailedWindowWriteLeavesCacheAndDesignAsTheyWere) {
    start();
    // The mirror's line-width register is the width setter's last write. When it fails, the
    // earlier bank and memory writes are undone, the cached width is kept and the x offset's bound
    // is left unchanged.
    kelo::sim::failWrites("Device1_Process0_LineMirrorX_AddrGen_LineWidthMinus1_Value", -77);
    EXPECT_EQ(setInt(Param::FG_WIDTH, 512), -77);
    EXPECT_EQ(getInt(Param::FG_WIDTH), 1024);
    EXPECT_EQ(design("Process0_Buffer_0_DRAM_A_0_XLength"), Value(1024u));
    EXPECT_EQ(design("Process0_LineMirrorX_Memory_Mem3_XLength"), Value(32u));
    EXPECT_EQ(node(Param::FG_XOFFSET)->v.u32.max, 15360u);
}

TEST_F(SoloLineGray8Test, ReverseXSwitchesTheLineMirror) {
    start();
    ASSERT_EQ(setInt(Param::FG_REVERSE_X, 1), 0);
    EXPECT_EQ(design("Process0_LineMirrorX_Enable_SelectSource"), Value(1u));
    // Only 0 and 1 are accepted; a refused value keeps the last accepted switch.
    EXPECT_EQ(setInt(Param::FG_REVERSE_X, 2), FG_ERROR_VALUE_RANGE);
    EXPECT_EQ(getInt(Param::FG_REVERSE_X), 1);
    ASSERT_EQ(setInt(Param::FG_REVERSE_X, 0), 0);
    EXPECT_EQ(design("Process0_LineMirrorX_Enable_SelectSource"), Value(0u));
}

// The trigger module numbers the inputs 0 to 3 and 5 to 8 and takes 4 for
// the software trigger.
TEST_F(SoloLineGray8Test, TriggerInputsAreWrittenAsTheModulesCodes) {
    start();
    const struct {
        Param parameter;
        const char* design;
    } inputs[] = {{Param::FG_LINETRIGGERINSRC, "Process0_Trigger_Trigger_LineTrgInSourceA"},
                  {Param::FG_SHAFTENCODERINSRC, "Process0_Trigger_Trigger_LineTrgInSourceB"},
                  {Param::FG_IMGTRIGGERINSRC, "Process0_Trigger_Trigger_ImgTrgInSource"}};
    // Maps the user's source index to the module's code: indices 0..3 keep their number, while
    // 4..7 move up by one, skipping 4.
    constexpr uint32_t kCodes[] = {0, 1, 2, 3, 5, 6, 7, 8};
    for (const auto& input : inputs) {
        for (int32_t source = 0; source < 8; ++source) {
            ASSERT_EQ(setInt(input.parameter, source), 0) << input.design << " " << source;
            EXPECT_EQ(design(input.design), Value(kCodes[source])) << input.design << " " << source;
            EXPECT_EQ(getInt(input.parameter), source);
        }
        EXPECT_EQ(setInt(input.parameter, 8), FG_ERROR_VALUE_RANGE) << input.design;
    }
    // Only the image trigger accepts −1, which selects the software trigger and is written as code
    // 4.
    EXPECT_EQ(setInt(Param::FG_LINETRIGGERINSRC, -1), FG_ERROR_VALUE_RANGE);
    EXPECT_EQ(setInt(Param::FG_SHAFTENCODERINSRC, -1), FG_ERROR_VALUE_RANGE);
    ASSERT_EQ(setInt(Param::FG_IMGTRIGGERINSRC, -1), 0);
    EXPECT_EQ(design("Process0_Trigger_Trigger_ImgTrgInSource"), Value(4u));
}

TEST_F(SoloLineGray8Test, DigitalOutputDrivesOutputsThreeAndSeven) {
    start();
    // Bit 0 drives output 3 and bit 1 drives output 7, so 2 sets output 7 alone.
    for (int32_t bits = 0; bits < 4; ++bits) {
        ASSERT_EQ(setInt(Param::FG_DIGIO_OUTPUT, bits), 0);
        EXPECT_EQ(design("Process1_Trigger_SetOut3_Mode"), Value(static_cast<uint32_t>(bits & 1)));
        EXPECT_EQ(design("Process1_Trigger_SetOut7_Mode"), Value(static_cast<uint32_t>(bits >> 1)));
        EXPECT_EQ(getInt(Param::FG_DIGIO_OUTPUT), bits);
    }
    EXPECT_EQ(setInt(Param::FG_DIGIO_OUTPUT, 4), FG_ERROR_VALUE_RANGE);
    EXPECT_EQ(setInt(Param::FG_DIGIO_OUTPUT, -1), FG_ERROR_VALUE_RANGE);
    // Output 3 goes back when output 7 refuses its value.
    kelo::sim::failWrites("Device1_Process1_Trigger_SetOut7_Mode", -77);
    // The earlier state was 3. Output 3 is written to 0, output 7's write then fails, and output 3
    // is restored to 1, so the cached value stays 3.
    EXPECT_EQ(setInt(Param::FG_DIGIO_OUTPUT, 0), -77);
    EXPECT_EQ(design("Process1_Trigger_SetOut3_Mode"), Value(1u));
    EXPECT_EQ(getInt(Param::FG_DIGIO_OUTPUT), 3);

    // The input status is read directly from the design register (0xA5 here). The parameter is
    // read-only, so writing it is refused as not available.
    kelo::sim::presetValue(started->board(), "Device1_Process1_Trigger_InputStatus_Status", 0, Value(0xA5u));
    EXPECT_EQ(getInt(Param::FG_DIGIO_INPUT), 0xA5);
    EXPECT_EQ(setInt(Param::FG_DIGIO_INPUT, 1), FG_ERROR_NOT_AVAILABLE);
}

TEST_F(SoloLineGray8Test, FillLevelIsTheFullerBanksAndOverflowFillsIt) {
    start();
    // The fill level reports the fuller of the two banks (60, not 20). An overflow flag forces it
    // to 100.
    kelo::sim::presetValue(started->board(), "Device1_Process0_Buffer_0_DRAM_A_0_FillLevel", 0, Value(20u));
    kelo::sim::presetValue(started->board(), "Device1_Process0_Buffer_0_DRAM_A_1_FillLevel", 0, Value(60u));
    EXPECT_EQ(getInt(Param::FG_FILLLEVEL), 60);
    EXPECT_EQ(getInt(Param::FG_CAMSTATUS_EXTENDED), 129);
    kelo::sim::presetValue(started->board(), "Device1_Process0_Overflow_OverflowOccurred", 0, Value(1u));
    EXPECT_EQ(getInt(Param::FG_FILLLEVEL), 100);
    EXPECT_EQ(getInt(Param::FG_CAMSTATUS_EXTENDED), 225);
    EXPECT_EQ(getInt(Param::FG_CAMSTATUS), 1);
}

// A mode switches the inputs it enables only once its writes succeeded; a
// failed switch leaves every access as it was.
TEST_F(SoloLineGray8Test, TriggerModesSwitchAccessOnlyAfterTheirWrites) {
    start();
    ASSERT_EQ(setInt(Param::FG_SHAFTENCODERON, 1), 0);
    // When the mode register's write fails, the cached mode stays 1 and every line trigger input
    // stays read-only.
    kelo::sim::failWrites("Device1_Process0_Trigger_Trigger_LineTriggerMode", -77);
    EXPECT_EQ(setInt(Param::FG_LINETRIGGERMODE, 2), -77);
    EXPECT_EQ(getInt(Param::FG_LINETRIGGERMODE), 1);
    for (Param p : kelo::features::lineTriggerInputs) {
        EXPECT_EQ(node(p)->access, PI_ACCESS_RO) << idOf(p);
    }
    kelo::sim::clearFailWrites("Device1_Process0_Trigger_Trigger_LineTriggerMode");
    // Mode 2 reaches the design as 1. Only after that write succeeds do the shaft encoder's
    // parameters become writable.
    ASSERT_EQ(setInt(Param::FG_LINETRIGGERMODE, 2), 0);
    EXPECT_EQ(design("Process0_Trigger_Trigger_LineTriggerMode"), Value(1u));
    for (Param p : kelo::features::shaftEncoderParameters) {
        EXPECT_EQ(node(p)->access, PI_ACCESS_RW) << idOf(p);
    }
    EXPECT_EQ(node(Param::FG_LINEEXPOSURE)->v.dbl.max, 1048.568);

    // If the image-height write fails during the switch to mode 8, the module's mode stays 0 and
    // the image trigger's inputs stay read-only.
    kelo::sim::failWrites("Device1_Process0_ImageHeight_ImageHeight", -77);
    EXPECT_EQ(setInt(Param::FG_IMGTRIGGERMODE, 8), -77);
    EXPECT_EQ(node(Param::FG_IMGTRIGGERINSRC)->access, PI_ACCESS_RO);
    EXPECT_EQ(node(Param::FG_IMGTRIGGER_ASYNC_HEIGHT)->access, PI_ACCESS_RO);
    EXPECT_EQ(design("Process0_Trigger_Trigger_ImgTriggerMode"), Value(0u));
    kelo::sim::clearFailWrites("Device1_Process0_ImageHeight_ImageHeight");
    // Mode 6 sets the trigger's y length to 65535 and its gated height to 1.
    ASSERT_EQ(setInt(Param::FG_IMGTRIGGERMODE, 6), 0);
    EXPECT_EQ(design("Process0_Trigger_Trigger_YLength"), Value(65535u));
    EXPECT_EQ(design("Process0_Trigger_Trigger_MaxGatedHeight"), Value(1u));
    EXPECT_EQ(node(Param::FG_IMGTRIGGERINSRC)->access, PI_ACCESS_RW);
}

TEST_F(SoloLineGray8Test, LineTimesKeepTheirBounds) {
    start();
    ASSERT_EQ(setDouble(Param::FG_LINEPERIODE, 100.0), 0);
    // While the grabber controls the lines, the exposure cannot exceed the period (100). The
    // period accepts values from above 0.5 up to 2097.144.
    EXPECT_EQ(setDouble(Param::FG_LINEEXPOSURE, 150.0), FG_ERROR_VALUE_RANGE);
    EXPECT_EQ(setDouble(Param::FG_LINEPERIODE, 0.5), FG_ERROR_VALUE_RANGE);
    EXPECT_EQ(setDouble(Param::FG_LINEPERIODE, 2097.144), 0);
    ASSERT_EQ(setDouble(Param::FG_LINEPERIODE, 100.0), 0);
    ASSERT_EQ(setInt(Param::FG_LINETRIGGERMODE, 2), 0);
    ASSERT_EQ(setDouble(Param::FG_LINEEXPOSURE, 150.0), 0);
    // Back to grabber-controlled lines, the exposure comes down to the period.
    ASSERT_EQ(setInt(Param::FG_LINETRIGGERMODE, 1), 0);
    EXPECT_EQ(getDouble(Param::FG_LINEEXPOSURE), 100.0);
    EXPECT_EQ(design("Process0_Trigger_Trigger_ExsyncExposure"), Value(100.0));
    ASSERT_EQ(setDouble(Param::FG_LINEPERIODE, 50.0), 0);
    EXPECT_EQ(getDouble(Param::FG_LINEEXPOSURE), 50.0);
    EXPECT_EQ(node(Param::FG_LINEEXPOSURE)->v.dbl.max, 50.0);

    // The delay is the module's own up to 1048.568 µs, whatever the period.
    EXPECT_EQ(setDouble(Param::FG_LINETRIGGERDELAY, 1048.568), 0);
    EXPECT_EQ(setDouble(Param::FG_LINETRIGGERDELAY, 1048.6), FG_ERROR_VALUE_RANGE);
    ASSERT_EQ(setDouble(Param::FG_LINETRIGGERDELAY, 500.0), 0);
    ASSERT_EQ(setDouble(Param::FG_LINEPERIODE, 20.0), 0);
    EXPECT_EQ(getDouble(Param::FG_LINETRIGGERDELAY), 500.0);
    EXPECT_EQ(node(Param::FG_LINETRIGGERDELAY)->v.dbl.max, 1048.568);
}

TEST_F(SoloLineGray8Test, TheOtherTriggerSettersWriteTheModule) {
    start();
    writes();
    // The design has no prescaler of a shared input block.
    ASSERT_EQ(setDouble(Param::FG_LINETRIGGERDEBOUNCING, 1.0), 0);
    // Debouncing reaches the design in exactly one write, with no shared prescaler.
    EXPECT_EQ(writes(), std::vector<std::string>{"Device1_Process0_Trigger_Trigger_LineTrgDebouncingTime=1@0"});
    ASSERT_EQ(setInt(Param::FG_EXSYNCPOLARITY, 1), 0);
    // Both polarities are written inverted: ExSync 1 becomes 0, and flash 0 becomes 1.
    EXPECT_EQ(design("Process0_Trigger_Trigger_ExsyncPolarity"), Value(0u));
    ASSERT_EQ(setInt(Param::FG_FLASH_POLARITY, 0), 0);
    EXPECT_EQ(design("Process0_Trigger_Trigger_FlashPolarity"), Value(1u));
    // A timeout of 1 is refused, while 2147483646 is accepted. Sending the software trigger with 0
    // is refused.
    EXPECT_EQ(setInt(Param::FG_TIMEOUT, 1), FG_ERROR_VALUE_RANGE);
    EXPECT_EQ(setInt(Param::FG_TIMEOUT, 2147483646), 0);
    EXPECT_EQ(setInt(Param::FG_SENDSOFTWARETRIGGER, 0), FG_ERROR_VALUE_RANGE);

    // While the shaft encoder is off, its mode is written as 0; turning it on applies the stored
    // mode 2.
    ASSERT_EQ(setInt(Param::FG_SHAFTENCODERMODE, 2), 0);
    EXPECT_EQ(design("Process0_Trigger_Trigger_EncoderABMode"), Value(0u));
    ASSERT_EQ(setInt(Param::FG_SHAFTENCODERON, 1), 0);
    EXPECT_EQ(design("Process0_Trigger_Trigger_EncoderABMode"), Value(2u));

    // The multi-buffer window waits in the cache for its mode.
    EXPECT_EQ(setInt(Param::FG_IMGTRIGGER_ASYNC_HEIGHT, 7), FG_ERROR_VALUE_RANGE);
    ASSERT_EQ(setInt(Param::FG_IMGTRIGGER_ASYNC_HEIGHT, 4096), 0);
    EXPECT_EQ(design("Process0_Trigger_Trigger_YLength"), Value(1024u));
    ASSERT_EQ(setInt(Param::FG_IMGTRIGGERMODE, 8), 0);
    EXPECT_EQ(design("Process0_Trigger_Trigger_YLength"), Value(4096u));
}

TEST_F(SoloLineGray8Test, FormatsAreOnlyKept) {
    start();
    writes();
    // Each of these three parameters accepts only one value (257, 3 and 0). Accepting them writes
    // nothing to the design, and any other value is refused.
    EXPECT_EQ(setInt(Param::FG_PIXELFORMAT, 257), 0);
    EXPECT_EQ(setInt(Param::FG_FORMAT, 3), 0);
    EXPECT_EQ(setInt(Param::FG_BITALIGNMENT, 0), 0);
    EXPECT_TRUE(writes().empty());
    EXPECT_EQ(setInt(Param::FG_PIXELFORMAT, 258), FG_ERROR_VALUE_RANGE);
    EXPECT_EQ(setInt(Param::FG_FORMAT, 1), FG_ERROR_VALUE_RANGE);
    // The design has no custom shift.
    EXPECT_EQ(setInt(Param::FG_BITALIGNMENT, 2), FG_ERROR_VALUE_RANGE);
    EXPECT_EQ(getInt(Param::FG_BITALIGNMENT), 0);
    // The pixel depth reads 8, the design's pipeline width.
    EXPECT_EQ(getInt(Param::FG_PIXELDEPTH), 8);
}

} // namespace
} // namespace kelo::sololinegray8::test
