// Start-up of the older generation with four cameras: what a start writes,
// with and without the defaults.
#include "QuartetFixture.h"

namespace kelo::quartetareagray8::test {
namespace {

TEST_F(QuartetTest, DefaultsAreTheGoldenWriteSequence) {
    start(0);
    expectGolden("StartupWrites.txt", joined(writes()));
    for (int32_t camera = 0; camera < kCameraCount; ++camera) {
        EXPECT_EQ(cache(camera).FG_PIXELFORMAT, 257);
        EXPECT_EQ(cache(camera).FG_TRIGGER_PULSEFORMGEN[0].width, 4000.0);
        EXPECT_EQ(cache(camera).FG_TRIGGER_PULSEFORMGEN[1].width, 4.0);
        EXPECT_EQ(cache(camera).FG_LUT_VALUE_RED[200], 200);
    }
}

} // namespace
} // namespace kelo::quartetareagray8::test
