// The camera-control output of DuoAreaBayer's two cameras: each selects its
// own pulse-form generators in the trigger block. The trigger block's timing
// is tested in the common module tests.
#include "ImagePathFixture.h"

namespace kelo::duoareabayer::test {
namespace {

constexpr int32_t FG_TRIGGERCAMERA_OUT_SELECT = 200338;

TEST_F(ImagePathTest, CameraControlOutputSelectsAndInverts) {
    const std::string output0 = "TriggerOutput_CameraControl0_SelectTrigger_";
    const std::string output1 = "TriggerOutput_CameraControl1_SelectTrigger_";
    EXPECT_EQ(set(FG_TRIGGERCAMERA_OUT_SELECT, 5, 0), 0);
    EXPECT_EQ(writes(), (std::vector<std::string>{trigger(0, output0 + "Select_Select_Value=20"),
                                                  trigger(0, output0 + "Polarity_Invert=1")}));
    EXPECT_EQ(set(FG_TRIGGERCAMERA_OUT_SELECT, 0, 1), 0);
    EXPECT_EQ(writes(), (std::vector<std::string>{trigger(1, output1 + "Select_Select_Value=4"),
                                                  trigger(1, output1 + "Polarity_Invert=0")}));
    EXPECT_EQ(set(FG_TRIGGERCAMERA_OUT_SELECT, 18, 0), -6000);
    EXPECT_TRUE(writes().empty());
    EXPECT_EQ(wrapper().cameras[0].cache.FG_TRIGGERCAMERA_OUT_SELECT, 5);
}

} // namespace
} // namespace kelo::duoareabayer::test
