// The image path of each camera as the board's journal sees it: the window
// and its mirror, the RGB pixel formats, the output formats with their
// alignment and custom shift, and the trigger outputs both ports share.
#include "DuoAreaRgbFixture.h"

#include <CaseTables.h>

namespace kelo::duoareargb::test {
namespace {

using Set = kelo::features::test::IdValue;
// The writes of the last set on camera `dma`.
using Case = kelo::features::test::SetAfterCase<Lines (*)(uint32_t dma)>;

// The seven Buffer_0 writes come in the order the journal records them after an accepted window
// change: sensor width, X mirror, pixel bits, X length, X offset, Y length, Y offset. For example,
// the "mirror" case expects buffer(d, 2048, 1, 8, 1024, 0, 1024, 0).
Lines buffer(uint32_t dma, int sensor, int mirror, int bits, int width, int xOffset, int height, int yOffset) {
    return {qv(dma, "Buffer_0_SensorWidth=" + std::to_string(sensor)),
            qv(dma, "Buffer_0_XMirror=" + std::to_string(mirror)),
            qv(dma, "Buffer_0_PixelFormat=" + std::to_string(bits)),
            qv(dma, "Buffer_0_XLength=" + std::to_string(width)),
            qv(dma, "Buffer_0_XOffset=" + std::to_string(xOffset)),
            qv(dma, "Buffer_0_YLength=" + std::to_string(height)),
            qv(dma, "Buffer_0_YOffset=" + std::to_string(yOffset))};
}

// A refused set writes nothing, so every case with a result of -6000 or -7080 expects an empty
// journal.
Lines none(uint32_t) {
    return {};
}

// From a fresh start: a 1024 x 1024 window at 0/0 of a 1024 pixel sensor, RGB8.
const Case kGeometry[] = {
    {"width below the minimum", {}, {FG_WIDTH, 4}, -6000, none},
    {"width off the step", {}, {FG_WIDTH, 1022}, -7080, none},
    {"width on the step", {}, {FG_WIDTH, 1020}, 0, [](uint32_t d) { return buffer(d, 1020, 0, 8, 1020, 0, 1024, 0); }},
    {"x offset off the step", {}, {FG_XOFFSET, 6}, -7080, none},
    {"width past the line end", {{FG_XOFFSET, 8}}, {FG_WIDTH, 16380}, -6000, none},
    {"width up to the line end",
     {{FG_XOFFSET, 8}},
     {FG_WIDTH, 16376},
     0,
     [](uint32_t d) { return buffer(d, 16384, 0, 8, 16376, 8, 1024, 0); }},
    {"height zero", {}, {FG_HEIGHT, 0}, -6000, none},
    {"y offset past the frame end", {{FG_HEIGHT, 65535}}, {FG_YOFFSET, 1}, -6000, none},
    {"sensor width below the minimum", {}, {FG_SENSORWIDTH, 7}, -6000, none},
    {"sensor width above the maximum", {}, {FG_SENSORWIDTH, 16385}, -6000, none},
    {"sensor width at the minimum",
     {},
     {FG_SENSORWIDTH, 8},
     0,
     [](uint32_t d) { return buffer(d, 1024, 0, 8, 1024, 0, 1024, 0); }},
    {"vantage point not offered", {}, {FG_VANTAGEPOINT, 2}, -6000, none},
    {"mirror of a window wider than the sensor",
     {{FG_SENSORWIDTH, 1000}, {FG_WIDTH, 1000}, {FG_WIDTH, 1024}},
     {FG_VANTAGEPOINT, 1},
     -6000,
     none},
    {"mirror",
     {{FG_SENSORWIDTH, 2048}},
     {FG_VANTAGEPOINT, 1},
     0,
     [](uint32_t d) { return buffer(d, 2048, 1, 8, 1024, 0, 1024, 0); }},
    {"the mirror is kept by the window setters",
     {{FG_SENSORWIDTH, 2048}, {FG_VANTAGEPOINT, 1}},
     {FG_HEIGHT, 512},
     0,
     [](uint32_t d) { return buffer(d, 2048, 1, 8, 1024, 0, 512, 0); }},
    {"mirrored x offset past the sensor",
     {{FG_SENSORWIDTH, 2048}, {FG_VANTAGEPOINT, 1}},
     {FG_XOFFSET, 1028},
     -6000,
     none},
    {"mirrored x offset inside the sensor",
     {{FG_SENSORWIDTH, 2048}, {FG_VANTAGEPOINT, 1}},
     {FG_XOFFSET, 1024},
     0,
     [](uint32_t d) { return buffer(d, 2048, 1, 8, 1024, 1024, 1024, 0); }},
    // The window never leaves a mirrored sensor, whichever value moves.
    {"mirrored width past the sensor",
     {{FG_SENSORWIDTH, 2048}, {FG_VANTAGEPOINT, 1}, {FG_XOFFSET, 1024}},
     {FG_WIDTH, 2048},
     -6000,
     none},
    {"mirrored sensor narrower than the window",
     {{FG_SENSORWIDTH, 2048}, {FG_VANTAGEPOINT, 1}},
     {FG_SENSORWIDTH, 1020},
     -6000,
     none},
    {"RGB10",
     {},
     {FG_PIXELFORMAT, 1026},
     0,
     [](uint32_t d) { return Lines{qv(d, "Buffer_0_PixelFormat=10")} + buffer(d, 1024, 0, 10, 1024, 0, 1024, 0); }},
    {"RGB12 is not offered", {}, {FG_PIXELFORMAT, 1027}, -6000, none},
    {"a Bayer format is not offered", {}, {FG_PIXELFORMAT, 785}, -6000, none},
};

using RgbImagePathTest = DuoAreaRgbTest;

// Each case runs on each DMA from a fresh start. This way the setup sets of one case or camera
// never leak into the next one.
TEST_F(RgbImagePathTest, GeometryCasesOnBothCameras) {
    for (const Case& c : kGeometry) {
        for (uint32_t dma : {0u, 1u}) {
            start();
            for (const Set& before : c.before) {
                // Every set in before must be accepted; otherwise the checked set would start from
                // an unknown window.
                ASSERT_EQ(setInt(before.id, before.value, dma), 0) << c.what;
            }
            // This drains the journal, so that only the writes of the checked set are compared.
            writes();
            EXPECT_EQ(setInt(c.set.id, c.set.value, dma), c.result) << c.what << " on DMA " << dma;
            EXPECT_EQ(writes(), c.writes(dma)) << c.what << " on DMA " << dma;
            // Resetting the applet makes the next start() begin again from the fresh 1024 x 1024
            // window.
            started.reset();
        }
    }
}

TEST_F(RgbImagePathTest, DependentBoundsFollowTheWindow) {
    start();
    ASSERT_EQ(setInt(FG_XOFFSET, 8, 0), 0);
    // An X offset of 8 on camera 0 lowers its width maximum to 16384 - 8 = 16376. Camera 1's bound
    // stays at 16384, so the bounds are kept per port.
    EXPECT_EQ(node(0, FG_WIDTH)->v.u32.max, 16376u);
    EXPECT_EQ(node(1, FG_WIDTH)->v.u32.max, 16384u);
    ASSERT_EQ(setInt(FG_XOFFSET, 0, 1), 0);
    ASSERT_EQ(setInt(FG_WIDTH, 1024, 1), 0);
    // The X offset maximum follows the width: 16384 - 1024 = 15360.
    EXPECT_EQ(node(1, FG_XOFFSET)->v.u32.max, 15360u);
    ASSERT_EQ(setInt(FG_SENSORWIDTH, 2048, 1), 0);
    ASSERT_EQ(setInt(FG_VANTAGEPOINT, 1, 1), 0);
    ASSERT_EQ(setInt(FG_WIDTH, 1024, 1), 0);
    // With a 2048 sensor mirrored, the window must stay on the sensor, so the X offset maximum
    // becomes 2048 - 1024 = 1024.
    EXPECT_EQ(node(1, FG_XOFFSET)->v.u32.max, 1024u);
    // Camera 0 reports a pixel depth of 10 while its format is still the fresh RGB8.
    EXPECT_EQ(getInt(FG_PIXELDEPTH, 0), 10);
}

// The output formats of the design's inputs (COL24, COL30, COL48 of at most
// 16 bits), as trash enables, the dynamic shift and the selected input.
Lines output(uint32_t d, int selected, int64_t shift) {
    Lines lines;
    // There is one converter per design input (COL24, COL30, COL48). Only the selected one has its
    // trash disabled (0); the other two discard (1).
    for (int i = 0; i < 3; ++i) {
        lines.push_back(qv(d, "OutputFormat_Convert" + std::to_string(i) +
                                  "_VirtualTrash_EnableTrash_Value=" + (i == selected ? "0" : "1")));
    }
    // The shift and the source select follow the three trash enables. That is the order in which
    // the journal records them.
    lines.push_back(qv(d, "OutputFormat_DynamicShift_Shift_Value=" + std::to_string(shift)));
    lines.push_back(qv(d, "OutputFormat_FG_FORMAT_SelectSource=" + std::to_string(selected)));
    return lines;
}

// In these cases selected is the converter index and shift is the expected DynamicShift value. A
// refused format (result -6000) has selected -1 and expects no writes.
struct FormatCase {
    int32_t alignment;
    int32_t customShift; // set before the format, in the custom mode only
    int32_t format;
    int32_t result;
    int selected;
    int shift;
};

TEST_F(RgbImagePathTest, FormatsAlignmentsAndCustomShifts) {
    // Alignment 1 shifts by 16 minus the component bits: COL24 gives 8, COL30 gives 6, COL48 gives
    // 0. Alignment 0 stops at the 10-bit pipeline, so COL48 gives 16 - 10 = 6. Alignment 2 adds
    // the custom shift to the alignment-1 value: 7 + 8, 9 + 6 and 15 + 0 all give 15. Formats 3
    // and 7 are refused.
    const FormatCase cases[] = {
        {1, 0, 2, 0, 0, 8},  {1, 0, 5, 0, 1, 6},   {1, 0, 6, 0, 2, 0},      {0, 0, 2, 0, 0, 8},
        {0, 0, 5, 0, 1, 6},  {0, 0, 6, 0, 2, 6},   {2, 0, 2, 0, 0, 8},      {2, 7, 2, 0, 0, 15},
        {2, 9, 5, 0, 1, 15}, {2, 15, 6, 0, 2, 15}, {1, 0, 3, -6000, -1, 0}, {1, 0, 7, -6000, -1, 0},
    };
    for (const FormatCase& c : cases) {
        for (uint32_t dma : {0u, 1u}) {
            start();
            ASSERT_EQ(setInt(FG_BITALIGNMENT, c.alignment, dma), 0);
            // The custom shift is checked against the current format, so a valid format is set
            // first. The refused format 3 is replaced by 2, so that this setup still succeeds.
            if (c.alignment == 2) {
                // The custom shift is bounded by the format it is set under.
                ASSERT_EQ(setInt(FG_FORMAT, c.format == 3 ? 2 : c.format, dma), 0);
                ASSERT_EQ(setInt(FG_CUSTOM_BIT_SHIFT_RIGHT, c.customShift, dma), 0);
            }
            // This discards the writes of the setup sets before the format under test is set.
            writes();
            const std::string what = "alignment " + std::to_string(c.alignment) + " shift " +
                                     std::to_string(c.customShift) + " format " + std::to_string(c.format);
            EXPECT_EQ(setInt(FG_FORMAT, c.format, dma), c.result) << what;
            // A refused format must leave the journal empty. An accepted one writes the three
            // trash enables, the shift and the select.
            EXPECT_EQ(writes(), c.result == 0 ? output(dma, c.selected, c.shift) : Lines{}) << what;
        }
    }
}

// Format 5 (COL30) leaves 16 - 10 = 6 of the shifter's 15, so the custom shift may be at most 15 -
// 6 = 9. The value 10 is refused, and the node's maximum reads 9.
TEST_F(RgbImagePathTest, ACustomShiftOutsideANarrowerFormatRefusesTheFormat) {
    start();
    for (uint32_t dma : {0u, 1u}) {
        ASSERT_EQ(setInt(FG_FORMAT, 5, dma), 0);
        ASSERT_EQ(setInt(FG_BITALIGNMENT, 2, dma), 0);
        EXPECT_EQ(setInt(FG_CUSTOM_BIT_SHIFT_RIGHT, 10, dma), -6000);
        ASSERT_EQ(setInt(FG_CUSTOM_BIT_SHIFT_RIGHT, 9, dma), 0);
        EXPECT_EQ(node(static_cast<int32_t>(dma), FG_CUSTOM_BIT_SHIFT_RIGHT)->v.u32.max, 9u);
        writes();
        // 9 + 16 - 8 is past the shifter's 15.
        EXPECT_EQ(setInt(FG_FORMAT, 2, dma), -6000);
        EXPECT_EQ(writes(), Lines{});
        // The refused switch to COL24 keeps format 5 and writes nothing.
        EXPECT_EQ(getInt(FG_FORMAT, dma), 5);
        ASSERT_EQ(setInt(FG_CUSTOM_BIT_SHIFT_RIGHT, 0, dma), 0);
        ASSERT_EQ(setInt(FG_FORMAT, 6, dma), 0);
        // With the custom shift back at 0, COL48 adds nothing (16 - 16), so the maximum rises to
        // 15.
        EXPECT_EQ(node(static_cast<int32_t>(dma), FG_CUSTOM_BIT_SHIFT_RIGHT)->v.u32.max, 15u);
    }
}

// Only camera 0's package text is patched, so the same set is refused on port 0 and accepted on
// port 1.
TEST_F(RgbImagePathTest, AFormatTheDesignLacksChangesNothing) {
    // Camera A's design converts to 36 bits where camera B's has 48.
    startPatched("FG_FORMAT_Input2 text \"FG_COL48\"", "FG_FORMAT_Input2 text \"FG_COL36\"");
    EXPECT_EQ(setInt(FG_FORMAT, 6, 0), -6000);
    EXPECT_EQ(writes(), Lines{});
    // Port 0 keeps the format it had after the fresh start, 2 (COL24).
    EXPECT_EQ(getInt(FG_FORMAT, 0), 2);
    EXPECT_EQ(setInt(FG_FORMAT, 6, 1), 0);
    EXPECT_EQ(writes(), output(1, 2, 0));
}

TEST_F(RgbImagePathTest, ALeftAlignedFormatWiderThanTheDesignShiftsBelowZero) {
    // A stored 48-bit left-aligned configuration loads on a 12-bit design.
    startPatched("Process0_OutputFormat_FG_FORMAT_MaxBits text \"16\"",
                 "Process0_OutputFormat_FG_FORMAT_MaxBits text \"12\"");
    // With MaxBits 12, COL48 at the fresh alignment shifts by 12 - 16 = -4. The shifter receives
    // this as its 32-bit two's-complement value.
    EXPECT_EQ(setInt(FG_FORMAT, 6, 0), 0);
    // The shifter takes the 32 bits of -4.
    EXPECT_EQ(writes(), output(0, 2, static_cast<int64_t>(uint32_t{0} - 4u)));
    // The other modes keep the shifter's range.
    EXPECT_EQ(setInt(FG_BITALIGNMENT, 0, 0), 0);
    // Alignment 0 stops at the 10-bit pipeline: 12 - 10 = 2.
    EXPECT_EQ(writes(), output(0, 2, 2));
    // The custom mode with its shift of 0 would also reach 12 - 16 = -4, which is below the
    // shifter's range. So it is refused, and the alignment stays 0.
    EXPECT_EQ(setInt(FG_BITALIGNMENT, 2, 0), -6000);
    EXPECT_EQ(getInt(FG_BITALIGNMENT, 0), 0);
}

TEST_F(RgbImagePathTest, SensorWidthAsksTheLinkFirst) {
    start();
    // This arms a failure of the next SDK call, so the first thing the sensor-width setter does
    // with the SDK fails.
    kelo::sim::failNthSdkCall(kelo::sim::sdkCallCount() + 1, -77);
    EXPECT_EQ(setInt(FG_SENSORWIDTH, 2048, 0), -77);
    // The failure from the link leaves the cached width at 1024 and writes nothing to the board.
    EXPECT_EQ(getInt(FG_SENSORWIDTH, 0), 1024);
    EXPECT_EQ(writes(), Lines{});
    // Below the minimum nothing is asked.
    kelo::sim::failNthSdkCall(kelo::sim::sdkCallCount() + 1, -77);
    // The -6000 shows that the range check comes before the link is asked. The armed -77 is never
    // reached.
    EXPECT_EQ(setInt(FG_SENSORWIDTH, 7, 1), -6000);
}

// Both ports route the same outputs; a port's own generators name its camera.
TEST_F(RgbImagePathTest, OutputSelectsReadBackOnEitherPort) {
    start();
    // code is the value set on the port dma, and shared is the value that both ports read back.
    const struct {
        uint32_t dma;
        int32_t gpo;
        int32_t code;
        int32_t shared;
    } cases[] = {
        {0, 0, 0, 50}, {1, 0, 0, 54}, {1, 1, 9, 67}, {0, 1, 9, 63}, {1, 2, 55, 55}, {0, 3, 66, 66}, {1, 4, 4, 4},
    };
    for (const auto& c : cases) {
        // The output selects have consecutive ids, so the output number is added to the id of
        // output 0.
        ASSERT_EQ(setInt(FG_TRIGGEROUT_SELECT_GPO_0 + c.gpo, c.code, c.dma), 0);
        for (uint32_t port : {0u, 1u}) {
            // Codes that a port uses for its own generators (0, 9) read back as a camera-specific
            // code on both ports: 0 reads 50 from port 0 and 54 from port 1. Codes such as 55, 66
            // and 4 read back unchanged.
            EXPECT_EQ(getInt(FG_TRIGGEROUT_SELECT_GPO_0 + c.gpo, port), c.shared) << c.gpo << " " << c.code;
        }
    }
    // Code 58 is refused on port 0.
    EXPECT_EQ(setInt(FG_TRIGGEROUT_SELECT_GPO_0, 58, 0), -6000);
    // Camera B's own inverted generator 2 drives output 5 from either port.
    writes();
    ASSERT_EQ(setInt(FG_TRIGGEROUT_SELECT_GPO_0 + 5, 8, 1), 0);
    // The select and the polarity are written in the shared trigger block (Process2). They are
    // still tagged with the DMA of the port that made the set.
    EXPECT_EQ(writes(), (Lines{"Device1_Process2_Trigger_TriggerOutput_SelectOutput_Select5_Select_Select_Value=6@1",
                               "Device1_Process2_Trigger_TriggerOutput_SelectOutput_Select5_Polarity_Invert=1@1"}));
    // Port 0 reads 66, the same code that output 3 was set to directly.
    EXPECT_EQ(getInt(FG_TRIGGEROUT_SELECT_GPO_0 + 5, 0), 66);
}

} // namespace
} // namespace kelo::duoareargb::test
