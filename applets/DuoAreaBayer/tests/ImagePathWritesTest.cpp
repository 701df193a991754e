// Each setter of the image path and of the camera's trigger share, as the
// internal writes it makes, in order and with the port's DMA index.
#include "ImagePathFixture.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace kelo::duoareabayer::test {
namespace {

struct WriteCase {
    const char* what;
    int32_t id;
    CallerValue value;
    uint32_t dma;
    std::vector<std::string> writes;
};

std::vector<std::string> imageBuffer(uint32_t dma, int sensorWidth, int mirror, int bits, int width, int xOffset,
                                     int height, int yOffset) {
    return {camera(dma, "Buffer_0_SensorWidth=" + std::to_string(sensorWidth)),
            camera(dma, "Buffer_0_XMirror=" + std::to_string(mirror)),
            camera(dma, "Buffer_0_PixelFormat=" + std::to_string(bits)),
            camera(dma, "Buffer_0_XLength=" + std::to_string(width)),
            camera(dma, "Buffer_0_XOffset=" + std::to_string(xOffset)),
            camera(dma, "Buffer_0_YLength=" + std::to_string(height)),
            camera(dma, "Buffer_0_YOffset=" + std::to_string(yOffset))};
}
std::vector<std::string> bayer(uint32_t dma, int phase) {
    return {camera(dma, "Bayer_White_BayerInit=" + std::to_string(phase)),
            camera(dma, "Bayer_Bayer_BayerInit=" + std::to_string(phase))};
}
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// From a fresh start: sensor 1024 x 1024 window at 0/0, BayerGR8, phase code
// RG, left-aligned 24-bit colour, simulator in frame-rate mode.
const WriteCase kCases[] = {
    {"width", 100, 1000, 1, imageBuffer(1, 1000, 0, 8, 1000, 0, 1024, 0) + bayer(1, 2)},
    {"height", 200, 4, 0, imageBuffer(0, 1024, 0, 8, 1024, 0, 4, 0) + bayer(0, 2)},
    {"odd y offset flips the phase rows", 400, 1, 0, imageBuffer(0, 1024, 0, 8, 1024, 0, 1024, 1) + bayer(0, 0)},
    {"x offset", 300, 8, 0, imageBuffer(0, 1032, 0, 8, 1024, 8, 1024, 0) + bayer(0, 2)},
    {"sensor width of an unmirrored window", 200220, 2048, 1,
     imageBuffer(1, 1024, 0, 8, 1024, 0, 1024, 0) + bayer(1, 2)},
    {"BayerBG12", 200368, 835, 0,
     std::vector<std::string>{camera(0, "Buffer_0_PixelFormat=12")} + bayer(0, 1) +
         imageBuffer(0, 1024, 0, 12, 1024, 0, 1024, 0)},
    {"mirror", 300112, 1, 0, imageBuffer(0, 1024, 1, 8, 1024, 0, 1024, 0) + bayer(0, 3)},
    {"Color 36bit, left aligned",
     700,
     7,
     0,
     {camera(0, "OutputFormat_Convert0_VirtualTrash_EnableTrash_Value=1"),
      camera(0, "OutputFormat_Convert1_VirtualTrash_EnableTrash_Value=1"),
      camera(0, "OutputFormat_Convert2_VirtualTrash_EnableTrash_Value=0"),
      camera(0, "OutputFormat_Convert3_VirtualTrash_EnableTrash_Value=1"),
      camera(0, "OutputFormat_DynamicShift_Shift_Value=4"), camera(0, "OutputFormat_FG_FORMAT_SelectSource=2")}},
    {"right alignment re-applies the format",
     4010,
     0,
     1,
     {camera(1, "OutputFormat_Convert0_VirtualTrash_EnableTrash_Value=0"),
      camera(1, "OutputFormat_Convert1_VirtualTrash_EnableTrash_Value=1"),
      camera(1, "OutputFormat_Convert2_VirtualTrash_EnableTrash_Value=1"),
      camera(1, "OutputFormat_Convert3_VirtualTrash_EnableTrash_Value=1"),
      camera(1, "OutputFormat_DynamicShift_Shift_Value=8"), camera(1, "OutputFormat_FG_FORMAT_SelectSource=0")}},
    {"green coefficient", 13030, 3.9990234375, 0, {camera(0, "Bayer_White_GreenCoefficient=3.9990234375")}},
    {"red coefficient", 13000, 0.5, 1, {camera(1, "Bayer_White_RedCoefficient=0.5")}},
    {"timeout", 600, 2, 1, {"FG_TIMEOUT=2@1"}},
    {"trigger packets", 200369, 1, 0, {camera(0, "Camera_Camera_TxTriggerPacketMode=1")}},
    {"simulator source", 30099, 1, 1, {camera(1, "CameraSimulator_Enable_SelectSource=1")}},
    {"vertical pattern",
     200326,
     2,
     0,
     {camera(0, "CameraSimulator_EnableX_Enable_Value=0"), camera(0, "CameraSimulator_Y_Divisor=256")}},
    {"diagonal pattern",
     200326,
     3,
     0,
     {camera(0, "CameraSimulator_EnableX_Enable_Value=1"), camera(0, "CameraSimulator_Y_Divisor=256")}},
    {"pattern offset", 200356, 255, 0, {camera(0, "CameraSimulator_Offset_Value=255")}},
    {"roll", 200327, 0, 0, {camera(0, "CameraSimulator_Frame_Divisor=1")}},
    {"trigger mode line",
     200355,
     8,
     1,
     {camera(1, "CameraSimulator_TriggerValve_FreeRun_Select=0"),
      camera(1, "CameraSimulator_TriggerValve_TriggerValve_Mode=1")}},
    {"trigger input source", 8110, 3, 1, {trigger(1, "TriggerCam1_InputSelect_Select_Value=3")}},
    {"trigger input polarity", 8116, 1, 0, {trigger(0, "TriggerCam0_InputSelect_Polarity_Invert=1")}},
    {"statistics source", 200398, 7, 0, {trigger(0, "TriggerCam0_StatisticsSelect_Select_Value=7")}},
    {"statistics polarity", 200399, 1, 1, {trigger(1, "TriggerCam1_StatisticsSelect_Polarity_Invert=1")}},
    {"pulse count clear", 300208, 1, 0, {trigger(0, "TriggerCam0_InputStatistics_ClearPulses_Mode=2")}},
    {"debounce 0.048", 300204, 0.048, 0, {trigger(0, "TriggerInput_Debounce8_Prescale_Period=2")}},
    {"debounce 0.06", 300204, 0.06, 1, {trigger(1, "TriggerInput_Debounce8_Prescale_Period=3")}},
    {"debounce 1.0", 300204, 1.0, 0, {trigger(0, "TriggerInput_Debounce8_Prescale_Period=42")}},
    {"debounce 1.512", 300204, 1.512, 0, {trigger(0, "TriggerInput_Debounce8_Prescale_Period=63")}},
    {"multiply upwards: downscale first",
     300213,
     4,
     0,
     {trigger(0, "TriggerCam0_Generators_Sequence_Downscale=4"),
      trigger(0, "TriggerCam0_Generators_Sequence_SelectedPulse=4"),
      trigger(0, "TriggerCam0_Generators_ClearDownscale_Mode=2")}},
    {"multiply unchanged: selected pulse first",
     300213,
     1,
     1,
     {trigger(1, "TriggerCam1_Generators_Sequence_SelectedPulse=1"),
      trigger(1, "TriggerCam1_Generators_Sequence_Downscale=1"),
      trigger(1, "TriggerCam1_Generators_ClearDownscale_Mode=2")}},
    {"queue on threshold", 300240, 2047, 0, {trigger(0, "TriggerCam0_Hysteresis_OnLevel_Number=2047")}},
    {"queue off threshold", 300241, 2, 1, {trigger(1, "TriggerCam1_Hysteresis_OffLevel_Number=2")}},
    {"output statistics source", 300236, 3, 0, {trigger(0, "TriggerCam0_OutputStatistics_Select_Select=3")}},
    {"output event", 300242, 2, 1, {trigger(1, "TriggerCam1_OutputEvent_Select_Select=2")}},
    {"camera output: own inverted generator",
     200333,
     6,
     0,
     {trigger(0, "TriggerOutput_CameraControl0_Select3_Select_Select_Value=0"),
      trigger(0, "TriggerOutput_CameraControl0_Select3_Polarity_Invert=1")}},
    {"camera output of camera B: own generator",
     200330,
     0,
     1,
     {trigger(1, "TriggerOutput_CameraControl1_Select0_Select_Select_Value=4"),
      trigger(1, "TriggerOutput_CameraControl1_Select0_Polarity_Invert=0")}},
    {"camera output: VCC",
     200337,
     5,
     1,
     {trigger(1, "TriggerOutput_CameraControl1_Select7_Select_Select_Value=20"),
      trigger(1, "TriggerOutput_CameraControl1_Select7_Polarity_Invert=1")}},
    {"digital output from port B's generator 0",
     200384,
     0,
     1,
     {trigger(1, "TriggerOutput_SelectOutput_Select0_Select_Select_Value=4"),
      trigger(1, "TriggerOutput_SelectOutput_Select0_Polarity_Invert=0")}},
    {"digital output: inverted front input",
     200391,
     41,
     0,
     {trigger(0, "TriggerOutput_SelectOutput_Select7_Select_Select_Value=17"),
      trigger(0, "TriggerOutput_SelectOutput_Select7_Polarity_Invert=1")}},
};

TEST_F(ImagePathTest, SettersWriteTheirValuesInOrder) {
    for (const WriteCase& c : kCases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the applet's start values.
        kelo::sim::reset();
        started.reset();
        start();
        kelo::sim::clearJournal();
        ASSERT_EQ(set(c.id, c.value, c.dma), 0);
        EXPECT_EQ(writes(), c.writes);
    }
}

TEST_F(ImagePathTest, DigitalOutputsAreOneBoardWideState) {
    ASSERT_EQ(set(200384, 0, 1), 0);
    EXPECT_EQ(getInt(200384, 0), 54);
    EXPECT_EQ(getInt(200384, 1), 54);
    ASSERT_EQ(set(200384, 0, 0), 0);
    EXPECT_EQ(getInt(200384, 1), 50);
    // The camera outputs are per port.
    ASSERT_EQ(set(200333, 6, 0), 0);
    EXPECT_EQ(getInt(200333, 0), 6);
    EXPECT_EQ(getInt(200333, 1), 4);
}

struct RefusalCase {
    const char* what;
    int32_t id;
    CallerValue value;
    int32_t code;
};

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInfinity = std::numeric_limits<double>::infinity();

const RefusalCase kRefusals[] = {
    {"width not a multiple of 8", 100, 1001, -7080},
    {"width below 32", 100, 16, FG_ERROR_VALUE_RANGE},
    {"width past the line end", 100, 16392, FG_ERROR_VALUE_RANGE},
    {"negative width", 100, -8, FG_ERROR_VALUE_RANGE},
    {"x offset not a multiple of 8", 300, 12, -7080},
    {"x offset past the line end", 300, 15368, FG_ERROR_VALUE_RANGE},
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

TEST_F(ImagePathTest, RefusedValuesWriteAndChangeNothing) {
    for (const RefusalCase& c : kRefusals) {
        SCOPED_TRACE(c.what);
        for (uint32_t dma : {0u, 1u}) {
            const ProcessCache before = wrapper().camera(static_cast<int32_t>(dma)).state.cache;
            const kelo::applet::DesignDescription design = wrapper().camera(static_cast<int32_t>(dma)).state.design;
            EXPECT_EQ(set(c.id, c.value, dma), c.code);
            EXPECT_TRUE(writes().empty());
            const ProcessCache& after = wrapper().camera(static_cast<int32_t>(dma)).state.cache;
            EXPECT_EQ(after.FG_WIDTH, before.FG_WIDTH);
            EXPECT_EQ(after.FG_CAMERASIMULATOR_PIXEL_FREQUENCY, before.FG_CAMERASIMULATOR_PIXEL_FREQUENCY);
            EXPECT_EQ(after.FG_SCALINGFACTOR_GREEN, before.FG_SCALINGFACTOR_GREEN);
            EXPECT_EQ(wrapper().camera(static_cast<int32_t>(dma)).state.design.simulatorWidth, design.simulatorWidth);
        }
    }
}

TEST_F(ImagePathTest, WindowBoundsFollowTheOtherCachedValues) {
    ASSERT_EQ(set(100, 384, 0), 0);
    ASSERT_EQ(set(300, 16000, 0), 0);
    EXPECT_EQ(set(100, 392, 0), FG_ERROR_VALUE_RANGE);
    EXPECT_EQ(set(100, 384, 0), 0);

    ASSERT_EQ(set(200, 65535, 1), 0);
    EXPECT_EQ(set(400, 1, 1), FG_ERROR_VALUE_RANGE);

    // A mirrored window stays inside the sensor.
    ASSERT_EQ(set(300, 0, 1), 0);
    ASSERT_EQ(set(100, 1024, 1), 0);
    ASSERT_EQ(set(200220, 1000, 1), 0);
    EXPECT_EQ(set(300112, 1, 1), FG_ERROR_VALUE_RANGE);
    EXPECT_EQ(getInt(300112, 1), 0);
    ASSERT_EQ(set(200220, 2048, 1), 0);
    ASSERT_EQ(set(300112, 1, 1), 0);
    EXPECT_EQ(set(300, 1032, 1), FG_ERROR_VALUE_RANGE);
    EXPECT_EQ(set(300, 1024, 1), 0);
}

TEST_F(ImagePathTest, WindowChangesKeepTheMirrorAndItsPhase) {
    ASSERT_EQ(set(200220, 2048, 0), 0);
    ASSERT_EQ(set(100, 1000, 0), 0);
    ASSERT_EQ(set(300112, 1, 0), 0);
    ASSERT_EQ(set(200368, 785, 0), 0); // BayerGR8: pattern code 3
    writes();
    // 2048 - 1000 - 24 is even: GR mirrored is RG, phase 2.
    ASSERT_EQ(set(300, 24, 0), 0);
    const std::vector<std::string> lines = writes();
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], camera(0, "Buffer_0_SensorWidth=2048"));
    EXPECT_EQ(lines[1], camera(0, "Buffer_0_XMirror=1"));
    EXPECT_EQ(lines[7], camera(0, "Bayer_White_BayerInit=2"));
    // An odd remainder moves the phase by one column.
    ASSERT_EQ(set(200220, 2047, 0), 0);
    const std::vector<std::string> odd = writes();
    ASSERT_EQ(odd.size(), 9u);
    EXPECT_EQ(odd[0], camera(0, "Buffer_0_SensorWidth=2047"));
    EXPECT_EQ(odd[7], camera(0, "Bayer_White_BayerInit=3"));
}

TEST_F(ImagePathTest, ChainedShiftAlignmentAndFormatRestoreFromTheInsideOut) {
    ASSERT_EQ(set(700, 7, 0), 0); // Color 36bit: shifts 0 .. 11
    ASSERT_EQ(set(4010, 2, 0), 0);
    EXPECT_EQ(set(200396, 12, 0), FG_ERROR_VALUE_RANGE);
    writes();
    ASSERT_EQ(set(200396, 11, 0), 0);
    EXPECT_EQ(writes()[4], camera(0, "OutputFormat_DynamicShift_Shift_Value=15"));

    kelo::sim::failWrites("Device1_Process0_OutputFormat_FG_FORMAT_SelectSource", -77);
    EXPECT_EQ(set(200396, 3, 0), -77);
    EXPECT_EQ(getInt(200396, 0), 11);
    EXPECT_EQ(getInt(4010, 0), 2);
    EXPECT_EQ(getInt(700, 0), 7);
    // A failing trash switch reports the debug-free conversion code.
    kelo::sim::clearFailWrites("Device1_Process0_OutputFormat_FG_FORMAT_SelectSource");
    kelo::sim::failWrites("Device1_Process0_OutputFormat_Convert1_VirtualTrash_EnableTrash_Value", -77);
    EXPECT_EQ(set(700, 9, 0), FG_ERROR_LIBRARY);
    EXPECT_EQ(getInt(700, 0), 7);
}

TEST_F(ImagePathTest, AFormatWiderThanTheShifterIsRefusedBeforeAnyWrite) {
    // The design's widest input is 16 bits; with a 12-bit maximum a left
    // aligned 48-bit colour would need a negative shift.
    wrapper().camera(0).state.design.outputFormatInputs.maxBits = 12;
    EXPECT_EQ(set(700, 6, 0), FG_ERROR_VALUE_RANGE);
    EXPECT_TRUE(writes().empty());
    EXPECT_EQ(getInt(700, 0), 2);
}

} // namespace
} // namespace kelo::duoareabayer::test
