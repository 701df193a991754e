// Each setter of the image path and of the camera's trigger share, as the
// internal writes it makes, in order and with the port's DMA index, on the
// first and the last camera of each layout.
#include "ModuleTest.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace kelo::features::test {
namespace {

// A setter call and the writes it must leave in the journal: id and value go to set, camera picks
// the first or the last DMA, and writes holds prefixed entries that expected turns into journal
// lines.
struct WriteCase {
    const char* what;
    int32_t id;
    CallerValue value;
    Camera camera;
    std::vector<std::string> writes;
};

// The seven buffer writes, in the order the image buffer write makes them; each case passes the
// values its window should yield.
std::vector<std::string> imageBuffer(int sensorWidth, int mirror, int bits, int width, int xOffset, int height,
                                     int yOffset) {
    return {"C:Buffer_0_SensorWidth=" + std::to_string(sensorWidth), "C:Buffer_0_XMirror=" + std::to_string(mirror),
            "C:Buffer_0_PixelFormat=" + std::to_string(bits),        "C:Buffer_0_XLength=" + std::to_string(width),
            "C:Buffer_0_XOffset=" + std::to_string(xOffset),         "C:Buffer_0_YLength=" + std::to_string(height),
            "C:Buffer_0_YOffset=" + std::to_string(yOffset)};
}
// Joins two write lists, so a case can put its own writes before a whole buffer write, as the
// BayerBG12 case does with its leading PixelFormat=12.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// From a fresh start: sensor 1024 x 1024 window at 0/0, BayerGR8 (8 bits,
// no colour phase in the test applets), left-aligned 24-bit colour,
// simulator in frame-rate mode. "C:" is a write to the camera's process,
// "T:" one to the trigger block ('#' the camera's index in it), "L:" one
// the runtime makes itself.
const WriteCase kWriteCases[] = {
    {"width", 100, 1000, Last, imageBuffer(1000, 0, 8, 1000, 0, 1024, 0)},
    {"height", 200, 4, First, imageBuffer(1024, 0, 8, 1024, 0, 4, 0)},
    {"odd y offset", 400, 1, Last, imageBuffer(1024, 0, 8, 1024, 0, 1024, 1)},
    {"x offset", 300, 8, First, imageBuffer(1032, 0, 8, 1024, 8, 1024, 0)},
    {"sensor width of an unmirrored window", 200220, 2048, Last, imageBuffer(1024, 0, 8, 1024, 0, 1024, 0)},
    {"BayerBG12", 200368, 835, First,
     std::vector<std::string>{"C:Buffer_0_PixelFormat=12"} + imageBuffer(1024, 0, 12, 1024, 0, 1024, 0)},
    {"mirror", 300112, 1, Last, imageBuffer(1024, 1, 8, 1024, 0, 1024, 0)},
    {"Color 36bit, left aligned",
     700,
     7,
     Last,
     {"C:OutputFormat_Convert0_VirtualTrash_EnableTrash_Value=1",
      "C:OutputFormat_Convert1_VirtualTrash_EnableTrash_Value=1",
      "C:OutputFormat_Convert2_VirtualTrash_EnableTrash_Value=0",
      "C:OutputFormat_Convert3_VirtualTrash_EnableTrash_Value=1", "C:OutputFormat_DynamicShift_Shift_Value=4",
      "C:OutputFormat_FG_FORMAT_SelectSource=2"}},
    {"right alignment re-applies the format",
     4010,
     0,
     Last,
     {"C:OutputFormat_Convert0_VirtualTrash_EnableTrash_Value=0",
      "C:OutputFormat_Convert1_VirtualTrash_EnableTrash_Value=1",
      "C:OutputFormat_Convert2_VirtualTrash_EnableTrash_Value=1",
      "C:OutputFormat_Convert3_VirtualTrash_EnableTrash_Value=1", "C:OutputFormat_DynamicShift_Shift_Value=8",
      "C:OutputFormat_FG_FORMAT_SelectSource=0"}},
    {"green coefficient", 13030, 3.9990234375, First, {"C:WhiteBalance_White_GreenCoefficient=3.9990234375"}},
    {"red coefficient", 13000, 0.5, Last, {"C:WhiteBalance_White_RedCoefficient=0.5"}},
    {"timeout", 600, 2, Last, {"L:FG_TIMEOUT=2"}},
    {"trigger packets", 200369, 1, Last, {"C:Camera_Camera_TxTriggerPacketMode=1"}},
    {"simulator source", 30099, 1, Last, {"C:CameraSimulator_Enable_SelectSource=1"}},
    {"vertical pattern",
     200326,
     2,
     Last,
     {"C:CameraSimulator_EnableX_Enable_Value=0", "C:CameraSimulator_Y_Divisor=256"}},
    {"diagonal pattern",
     200326,
     3,
     First,
     {"C:CameraSimulator_EnableX_Enable_Value=1", "C:CameraSimulator_Y_Divisor=256"}},
    {"pattern offset", 200356, 255, Last, {"C:CameraSimulator_Offset_Value=255"}},
    {"roll", 200327, 0, Last, {"C:CameraSimulator_Frame_Divisor=1"}},
    {"trigger mode line",
     200355,
     8,
     Last,
     {"C:CameraSimulator_TriggerValve_FreeRun_Select=0", "C:CameraSimulator_TriggerValve_TriggerValve_Mode=1"}},
    {"trigger input source", 8110, 3, Last, {"T:TriggerCam#_InputSelect_Select_Value=3"}},
    {"trigger input polarity", 8116, 1, First, {"T:TriggerCam#_InputSelect_Polarity_Invert=1"}},
    {"statistics source", 200398, 7, Last, {"T:TriggerCam#_StatisticsSelect_Select_Value=7"}},
    {"statistics polarity", 200399, 1, Last, {"T:TriggerCam#_StatisticsSelect_Polarity_Invert=1"}},
    {"pulse count clear", 300208, 1, Last, {"T:TriggerCam#_InputStatistics_ClearPulses_Mode=2"}},
    {"debounce 0.048", 300204, 0.048, First, {"T:TriggerInput_Debounce8_Prescale_Period=2"}},
    {"debounce 0.06", 300204, 0.06, Last, {"T:TriggerInput_Debounce8_Prescale_Period=3"}},
    {"debounce 1.0", 300204, 1.0, First, {"T:TriggerInput_Debounce8_Prescale_Period=42"}},
    {"debounce 1.512", 300204, 1.512, Last, {"T:TriggerInput_Debounce8_Prescale_Period=63"}},
    {"multiply upwards: downscale first",
     300213,
     4,
     Last,
     {"T:TriggerCam#_Generators_Sequence_Downscale=4", "T:TriggerCam#_Generators_Sequence_SelectedPulse=4",
      "T:TriggerCam#_Generators_ClearDownscale_Mode=2"}},
    {"multiply unchanged: selected pulse first",
     300213,
     1,
     Last,
     {"T:TriggerCam#_Generators_Sequence_SelectedPulse=1", "T:TriggerCam#_Generators_Sequence_Downscale=1",
      "T:TriggerCam#_Generators_ClearDownscale_Mode=2"}},
    {"queue on threshold", 300240, 2047, First, {"T:TriggerCam#_Hysteresis_OnLevel_Number=2047"}},
    {"queue off threshold", 300241, 2, Last, {"T:TriggerCam#_Hysteresis_OffLevel_Number=2"}},
    {"output statistics source", 300236, 3, Last, {"T:TriggerCam#_OutputStatistics_Select_Select=3"}},
    {"output event", 300242, 2, Last, {"T:TriggerCam#_OutputEvent_Select_Select=2"}},
};

// Runs the write, refusal and bounds checks on every layout that KELO_ON_EVERY_LAYOUT gives.
class ImagePathTest : public ModuleTest {
  protected:
    // The journal lines a case's writes stand for on the camera on `dma`.
    std::vector<std::string> expected(const std::vector<std::string>& writes, uint32_t dma) const {
        std::vector<std::string> lines;
        for (const std::string& w : writes) {
            // Drops the two-character prefix, which only picks how the rest is wrapped.
            std::string rest = w.substr(2);
            if (w.starts_with("C:")) {
                // A C: entry becomes a line of the camera's own process on that DMA.
                lines.push_back(camera(dma, rest));
            } else if (w.starts_with("T:")) {
                // Only the first '#' is replaced by the DMA index, e.g. TriggerCam#_ on DMA 3
                // becomes TriggerCam3_; an entry without '#' passes unchanged.
                if (const size_t at = rest.find('#'); at != std::string::npos) {
                    rest.replace(at, 1, std::to_string(dma));
                }
                lines.push_back(trigger(dma, rest));
            } else {
                // Any other prefix, here L:, gives name=value followed by @ and the DMA, e.g.
                // FG_TIMEOUT=2@3.
                lines.push_back(rest + "@" + std::to_string(dma));
            }
        }
        return lines;
    }
};

TEST_P(ImagePathTest, SettersWriteTheirValuesInOrder) {
    for (const WriteCase& c : kWriteCases) {
        SCOPED_TRACE(c.what);
        // A case marked First runs on DMA 0; any other runs on the layout's last camera.
        const uint32_t dma = c.camera == First ? 0 : last();
        // Each case starts from the applet's start values.
        kelo::sim::reset();
        // Dropping and restarting the applet after the simulator reset keeps one case's cached
        // values from reaching the next case.
        started.reset();
        start();
        // Clearing the journal after start leaves only the setter's own writes to compare.
        kelo::sim::clearJournal();
        ASSERT_EQ(set(c.id, c.value, dma), 0);
        // The whole list is compared, so order counts: e.g. x offset 8 on the 1024-wide start
        // window expects SensorWidth=1032, the window's end, written first.
        EXPECT_EQ(writes(), expected(c.writes, dma));
    }
}

// A value the setter must refuse, and the code that set must return for it.
struct RefusalCase {
    const char* what;
    int32_t id;
    CallerValue value;
    int32_t code;
};

// Where a value is both past the end and off the step, as x offset 15364 is, the range code is
// expected rather than the -7080 that the not-a-multiple-of-8 cases get.
const RefusalCase kRefusals[] = {
    {"width not a multiple of 8", 100, 1001, -7080},
    {"width below 32", 100, 16, FG_ERROR_VALUE_RANGE},
    {"width past the line end", 100, 16392, FG_ERROR_VALUE_RANGE},
    {"negative width", 100, -8, FG_ERROR_VALUE_RANGE},
    {"x offset not a multiple of 8", 300, 12, -7080},
    {"x offset past the line end", 300, 15368, FG_ERROR_VALUE_RANGE},
    {"x offset past the line end and off the step", 300, 15364, FG_ERROR_VALUE_RANGE},
    {"height below 4", 200, 3, FG_ERROR_VALUE_RANGE},
    {"y offset past the frame end", 400, 64512, FG_ERROR_VALUE_RANGE},
    {"sensor width 31", 200220, 31, FG_ERROR_VALUE_RANGE},
    {"sensor width 16385", 200220, 16385, FG_ERROR_VALUE_RANGE},
    {"pixel format outside the rows", 200368, 789, FG_ERROR_VALUE_RANGE},
    {"vantage point 2", 300112, 2, FG_ERROR_VALUE_RANGE},
    {"format without a row", 700, 3, FG_ERROR_VALUE_RANGE},
    {"alignment 3", 4010, 3, FG_ERROR_VALUE_RANGE},
    {"shift of 24-bit colour", 200396, 8, FG_ERROR_VALUE_RANGE},
    {"timeout 1", 600, 1, FG_ERROR_VALUE_RANGE},
    {"timeout 2147483647", 600, int64_t{2147483647}, FG_ERROR_VALUE_RANGE},
    {"packet mode 2", 200369, 2, FG_ERROR_VALUE_RANGE},
    {"pattern 0", 200326, 0, FG_ERROR_VALUE_RANGE},
    {"pattern offset 256", 200356, 256, FG_ERROR_VALUE_RANGE},
    {"simulator trigger mode 1", 200355, 1, FG_ERROR_VALUE_RANGE},
    {"coefficient 4.0", 13000, 4.0, FG_ERROR_VALUE_RANGE},
    {"coefficient -0.5", 13010, -0.5, FG_ERROR_VALUE_RANGE},
    {"coefficient NaN", 13030, kNaN, FG_ERROR_VALUE_RANGE},
    {"coefficient infinity", 13030, kInfinity, FG_ERROR_VALUE_RANGE},
    {"debounce 0.047", 300204, 0.047, FG_ERROR_VALUE_RANGE},
    {"debounce 1.513", 300204, 1.513, FG_ERROR_VALUE_RANGE},
    {"debounce NaN", 300204, kNaN, FG_ERROR_VALUE_RANGE},
    {"trigger source 8", 8110, 8, FG_ERROR_VALUE_RANGE},
    {"polarity 2", 8116, 2, FG_ERROR_VALUE_RANGE},
    {"clear 0", 300208, 0, FG_ERROR_VALUE_RANGE},
    {"multiply 0", 300213, 0, FG_ERROR_VALUE_RANGE},
    {"multiply 65536", 300213, 65536, FG_ERROR_VALUE_RANGE},
    {"threshold 1", 300240, 1, FG_ERROR_VALUE_RANGE},
    {"threshold 2048", 300241, 2048, FG_ERROR_VALUE_RANGE},
    {"statistics source 4", 300236, 4, FG_ERROR_VALUE_RANGE},
    {"camera output 18", 200333, 18, FG_ERROR_VALUE_RANGE},
    {"digital output 58", 200387, 58, FG_ERROR_VALUE_RANGE},
    {"digital output 44", 200387, 44, FG_ERROR_VALUE_RANGE},
    {"pixel frequency 4000.5", 30106, 4000.5, FG_ERROR_VALUE_RANGE},
    {"pixel frequency NaN", 30106, kNaN, FG_ERROR_VALUE_RANGE},
    {"pixel frequency too low for one active pixel", 30106, 0.3, FG_ERROR_VALUE_RANGE},
    {"pixel frequency beyond the sequence", 30106, 1500.5, FG_ERROR_VALUE_RANGE},
    {"line rate 0.09", 200329, 0.09, FG_ERROR_VALUE_RANGE},
    {"line rate infinity", 200329, kInfinity, FG_ERROR_VALUE_RANGE},
    {"frame rate NaN", 200352, kNaN, FG_ERROR_VALUE_RANGE},
    {"frame rate 0.09", 200352, 0.09, FG_ERROR_VALUE_RANGE},
    {"select mode 3", 200328, 3, FG_ERROR_VALUE_RANGE},
    {"simulator width 0", 30102, 0, FG_ERROR_VALUE_RANGE},
    {"simulator height 0", 200322, 0, FG_ERROR_VALUE_RANGE},
    {"line gap in frame-rate mode", 30105, 12, FG_ERROR_VALUE_RANGE},
    {"frame gap in frame-rate mode", 200325, 1, FG_ERROR_VALUE_RANGE},
};

TEST_P(ImagePathTest, RefusedValuesWriteAndChangeNothing) {
    for (const RefusalCase& c : kRefusals) {
        SCOPED_TRACE(c.what);
        // Each refusal is tried on both end cameras.
        for (uint32_t dma : ends()) {
            // A copy taken by value, so the checks below compare against the cache as it was
            // before the set.
            const ProcessCache before = applet().camera(static_cast<int32_t>(dma)).state.cache;
            const RunningSimulator running = before.cameraSimulator().running;
            // The cases run one after another without a restart, so a refusal that changed state
            // would also affect every case after it.
            EXPECT_EQ(set(c.id, c.value, dma), c.code);
            // A refused value must lead to no write at all.
            EXPECT_TRUE(writes().empty());
            const ProcessCache& after = applet().camera(static_cast<int32_t>(dma)).state.cache;
            // Only these four cells are compared: window width, simulator pixel frequency, green
            // scaling factor and the running simulator's width.
            EXPECT_EQ(after.imagePath().FG_WIDTH, before.imagePath().FG_WIDTH);
            EXPECT_EQ(after.cameraSimulator().FG_CAMERASIMULATOR_PIXEL_FREQUENCY,
                      before.cameraSimulator().FG_CAMERASIMULATOR_PIXEL_FREQUENCY);
            EXPECT_EQ(after.whiteBalance().FG_SCALINGFACTOR_GREEN, before.whiteBalance().FG_SCALINGFACTOR_GREEN);
            EXPECT_EQ(after.cameraSimulator().running.width, running.width);
        }
    }
}

TEST_P(ImagePathTest, WindowBoundsFollowTheOtherCachedValues) {
    // Width 384 at x offset 16000 ends at 16384, exactly the line end.
    ASSERT_EQ(set(100, 384, 0), 0);
    ASSERT_EQ(set(300, 16000, 0), 0);
    // A width of 392 would end at 16392, past the line end, although 392 alone is in range.
    EXPECT_EQ(set(100, 392, 0), FG_ERROR_VALUE_RANGE);
    // Going back to 384 still succeeds, so the refusal changed nothing.
    EXPECT_EQ(set(100, 384, 0), 0);

    // With height 65535, a y offset of 1 moves the window's end to 65536, past the frame end.
    ASSERT_EQ(set(200, 65535, last()), 0);
    EXPECT_EQ(set(400, 1, last()), FG_ERROR_VALUE_RANGE);

    // A mirrored window stays inside the sensor.
    ASSERT_EQ(set(300, 0, last()), 0);
    ASSERT_EQ(set(100, 1024, last()), 0);
    // A 1024-wide window on a 1000-wide sensor: mirroring it is refused, and the vantage point
    // stays Top-Left (0).
    ASSERT_EQ(set(200220, 1000, last()), 0);
    EXPECT_EQ(set(300112, 1, last()), FG_ERROR_VALUE_RANGE);
    EXPECT_EQ(getInt(300112, last()), 0);
    // Widening the sensor to 2048 lets the same window mirror.
    ASSERT_EQ(set(200220, 2048, last()), 0);
    ASSERT_EQ(set(300112, 1, last()), 0);
    // Mirrored, an x offset of 1032 would end the window at 2056, past the 2048-wide sensor; 1024
    // ends exactly at 2048.
    EXPECT_EQ(set(300, 1032, last()), FG_ERROR_VALUE_RANGE);
    EXPECT_EQ(set(300, 1024, last()), 0);
}

TEST_P(ImagePathTest, ChainedShiftAlignmentAndFormatRestoreFromTheInsideOut) {
    ASSERT_EQ(set(700, 7, 0), 0); // Color 36bit: shifts 0 .. 11
    ASSERT_EQ(set(4010, 2, 0), 0);
    // 12 is one past the 36-bit format's maximum shift of 11.
    EXPECT_EQ(set(200396, 12, 0), FG_ERROR_VALUE_RANGE);
    // Called only to empty the journal, so writes()[4] below counts the next set's writes alone.
    writes();
    ASSERT_EQ(set(200396, 11, 0), 0);
    // The fifth write, after the four trash switches, is the shift; the requested 11 goes out as
    // 15.
    EXPECT_EQ(writes()[4], camera(0, "OutputFormat_DynamicShift_Shift_Value=15"));

    // The shift setter's writes include the format's select-source write, so failing that write
    // makes the shift set fail with its -77.
    kelo::sim::failWrites("Device1_Process0_OutputFormat_FG_FORMAT_SelectSource", -77);
    EXPECT_EQ(set(200396, 3, 0), -77);
    // All three cells are back: shift 11, alignment 2 and format 7 (Color 36bit).
    EXPECT_EQ(getInt(200396, 0), 11);
    EXPECT_EQ(getInt(4010, 0), 2);
    EXPECT_EQ(getInt(700, 0), 7);
    // A failing trash switch reports the debug-free conversion code.
    kelo::sim::clearFailWrites("Device1_Process0_OutputFormat_FG_FORMAT_SelectSource");
    kelo::sim::failWrites("Device1_Process0_OutputFormat_Convert1_VirtualTrash_EnableTrash_Value", -77);
    // Format 9 is Color 42bit; after the failure the format reads 7 again.
    EXPECT_EQ(set(700, 9, 0), FG_ERROR_LIBRARY);
    EXPECT_EQ(getInt(700, 0), 7);
}

TEST_P(ImagePathTest, AFormatWiderThanTheShifterIsRefusedBeforeAnyWrite) {
    // The design's widest input is 16 bits; with a 12-bit maximum a left
    // aligned 48-bit colour would need a negative shift.
    applet().camera(0).state.design.outputFormatInputs.maxBits = 12;
    // Code 6 is Color 48bit.
    EXPECT_EQ(set(700, 6, 0), FG_ERROR_VALUE_RANGE);
    EXPECT_TRUE(writes().empty());
    // 2 is Color 24bit, the start format.
    EXPECT_EQ(getInt(700, 0), 2);
}

KELO_ON_EVERY_LAYOUT(ImagePathTest);

} // namespace
} // namespace kelo::features::test
