// DuoAreaBayer's own writes: the Bayer phase that follows the window and
// the pixel format, its white-balance coefficients, and the trigger and
// digital outputs of its two cameras. The image path's and the trigger's
// writes are tested in the common module tests.
#include "ImagePathFixture.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace kelo::duoareabayer::test {
namespace {

// One setter call and the journal lines it must produce, in order. The what field labels the case
// in the trace.
struct WriteCase {
    const char* what;
    int32_t id;
    CallerValue value;
    uint32_t dma;
    std::vector<std::string> writes;
};

// The seven Buffer_0 writes of one camera, in the order the setters emit them: sensor width,
// mirror, pixel bits, then x length and offset, then y length and offset.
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
// The phase code goes twice, first to the white-balance stage and then to the Bayer stage, with
// the same value.
std::vector<std::string> bayer(uint32_t dma, int phase) {
    return {camera(dma, "Bayer_White_BayerInit=" + std::to_string(phase)),
            camera(dma, "Bayer_Bayer_BayerInit=" + std::to_string(phase))};
}
// Appends b to a copy of a, so a case reads as buffer writes followed by phase writes, or the
// other way round as in the BayerBG12 case.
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
    {"green coefficient", 13030, 3.9990234375, 0, {camera(0, "Bayer_White_GreenCoefficient=3.9990234375")}},
    {"red coefficient", 13000, 0.5, 1, {camera(1, "Bayer_White_RedCoefficient=0.5")}},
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
        // started is dropped before start(), so the applet is built again on the freshly reset
        // board.
        started.reset();
        start();
        // The journal is cleared after start-up, so writes() compares only the lines this one
        // setter produces.
        kelo::sim::clearJournal();
        ASSERT_EQ(set(c.id, c.value, c.dma), 0);
        EXPECT_EQ(writes(), c.writes);
    }
}

TEST_F(ImagePathTest, DigitalOutputsAreOneBoardWideState) {
    // 200384 is board wide. Setting it from port 1 reads 54 on both ports, and setting the same
    // value from port 0 then reads 50 on port 1.
    ASSERT_EQ(set(200384, 0, 1), 0);
    EXPECT_EQ(getInt(200384, 0), 54);
    EXPECT_EQ(getInt(200384, 1), 54);
    ASSERT_EQ(set(200384, 0, 0), 0);
    EXPECT_EQ(getInt(200384, 1), 50);
    // The camera outputs are per port.
    ASSERT_EQ(set(200333, 6, 0), 0);
    EXPECT_EQ(getInt(200333, 0), 6);
    // Port 1 keeps its 4 after port 0 is set to 6.
    EXPECT_EQ(getInt(200333, 1), 4);
}

TEST_F(ImagePathTest, WindowChangesKeepTheMirrorAndItsPhase) {
    // Sets up sensor 2048, width 1000, mirror on and BayerGR8 before the offset change is
    // measured.
    ASSERT_EQ(set(200220, 2048, 0), 0);
    ASSERT_EQ(set(100, 1000, 0), 0);
    ASSERT_EQ(set(300112, 1, 0), 0);
    ASSERT_EQ(set(200368, 785, 0), 0); // BayerGR8: pattern code 3
    // Reading the journal drains it, so the next writes() holds only the x-offset change.
    writes();
    // 2048 - 1000 - 24 is even: GR mirrored is RG, phase 2.
    ASSERT_EQ(set(300, 24, 0), 0);
    const std::vector<std::string> lines = writes();
    // Nine lines are the seven buffer writes plus the two phase writes, which puts the
    // white-balance phase at index 7.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], camera(0, "Buffer_0_SensorWidth=2048"));
    EXPECT_EQ(lines[1], camera(0, "Buffer_0_XMirror=1"));
    EXPECT_EQ(lines[7], camera(0, "Bayer_White_BayerInit=2"));
    // An odd remainder moves the phase by one column.
    ASSERT_EQ(set(200220, 2047, 0), 0);
    const std::vector<std::string> odd = writes();
    ASSERT_EQ(odd.size(), 9u);
    EXPECT_EQ(odd[0], camera(0, "Buffer_0_SensorWidth=2047"));
    // 2047 - 1000 - 24 = 1023 is odd, so the phase moves from 2 to 3.
    EXPECT_EQ(odd[7], camera(0, "Bayer_White_BayerInit=3"));
}

TEST_F(ImagePathTest, CameraControlOutputSelectsAndInverts) {
    const std::string output0 = "TriggerOutput_CameraControl0_SelectTrigger_";
    const std::string output1 = "TriggerOutput_CameraControl1_SelectTrigger_";
    // On each port 200338 writes that port's own CameraControl select and polarity. Value 5 gives
    // select 20 with invert 1, and value 0 gives select 4 with invert 0.
    EXPECT_EQ(set(200338, 5, 0), 0);
    EXPECT_EQ(writes(), (std::vector<std::string>{trigger(0, output0 + "Select_Select_Value=20"),
                                                  trigger(0, output0 + "Polarity_Invert=1")}));
    EXPECT_EQ(set(200338, 0, 1), 0);
    EXPECT_EQ(writes(), (std::vector<std::string>{trigger(1, output1 + "Select_Select_Value=4"),
                                                  trigger(1, output1 + "Polarity_Invert=0")}));
    // Value 18 is refused with -6000. Nothing is written, and the cached selection keeps the 5 set
    // before.
    EXPECT_EQ(set(200338, 18, 0), -6000);
    EXPECT_TRUE(writes().empty());
    EXPECT_EQ(wrapper().cameras[0].cache.areaTrigger().FG_TRIGGERCAMERA_OUT_SELECT, 5);
}

} // namespace
} // namespace kelo::duoareabayer::test
