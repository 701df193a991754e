// The camera configuration file: one "[Port A]" section with the 106 keys of
// the camera and its trigger I/O block, a round trip into a fresh applet, a
// refused value that keeps the one in force, and the actions a load fires.
#include "SoloLineGrayTest.h"

#include <OneCameraLineConfiguration.h>

namespace kelo::sololinegray::test {
namespace {

using kelo::features::test::configurationKeyCount;

using ConfigurationTest = kelo::features::test::OneCameraLineConfiguration<SoloLineGrayLibrary>;

const kelo::features::test::LineConfigurationValues kValues{
    .keys = 106, .pixelFormat = 260, .format = 23, .ownDoubles = {}, .refusedWidth = "32736"};

TEST_F(ConfigurationTest, AFreshAppletSavesTheGoldenFile) {
    start(0);
    const std::string file = save("fresh.mcf");
    expectGolden("Fresh.mcf", file);
    EXPECT_NE(file.find("Typ='SoloLineGray';\r\nVersion='2.3';"), std::string::npos);
    EXPECT_EQ(file.find("[Port B]"), std::string::npos);
    EXPECT_EQ(configurationKeyCount(file), 106u);
    EXPECT_NE(file.find("FG_IMG_SELECT=0;\r\nFG_LUT_ENABLE=0;"), std::string::npos);
    EXPECT_EQ(file.find("FG_SCALINGFACTOR"), std::string::npos);
    EXPECT_LT(file.find("FG_LUT_ENABLE=0;"), file.find("FG_LUT_TYPE=3;"));
    EXPECT_NE(file.find("FG_TRIGGEROUT_GPO_6_SOURCE=5;"), std::string::npos);
}

// Every key is written even while the design cannot report it: the getter's
// failure saves what the applet holds.
TEST_F(ConfigurationTest, EveryKeyIsSavedWhileTheDesignFailsAReport) {
    everyKeyIsSavedWhileTheDesignFailsAReport(kValues);
}

TEST_F(ConfigurationTest, ASavedFileLoadsIntoAFreshAppletAndSavesTheSame) {
    aSavedFileLoadsIntoAFreshAppletAndSavesTheSame(kValues);
}

TEST_F(ConfigurationTest, ARefusedValueKeepsTheOneInForceAndTheLoadGoesOn) {
    aRefusedValueKeepsTheOneInForceAndTheLoadGoesOn(kValues);
}

TEST_F(ConfigurationTest, AFileWithoutARequiredKeyAppliesNothing) {
    aFileWithoutARequiredKeyAppliesNothing();
}

} // namespace
} // namespace kelo::sololinegray::test
