// The camera configuration file: one "[Port A]" section with the 109 keys of
// the camera and its trigger I/O block, a round trip into a fresh applet, a
// refused value that keeps the one in force, and the actions a load fires.
#include "SoloLineRgbTest.h"

#include <OneCameraLineConfiguration.h>

namespace kelo::sololinergb::test {
namespace {

using kelo::features::test::configurationKeyCount;

using ConfigurationTest = kelo::features::test::OneCameraLineConfiguration<SoloLineRgbLibrary>;

const kelo::features::test::LineConfigurationValues kValues{.keys = 109,
                                                            .pixelFormat = 1028,
                                                            .format = 9,
                                                            .ownDoubles = {{FG_SCALINGFACTOR_BLUE, 1.5}},
                                                            .refusedWidth = "10920"};

TEST_F(ConfigurationTest, AFreshAppletSavesTheGoldenFile) {
    start(0);
    const std::string file = save("fresh.mcf");
    expectGolden("Fresh.mcf", file);
    EXPECT_NE(file.find("Typ='SoloLineRgb';\r\nVersion='1.0';"), std::string::npos);
    EXPECT_EQ(file.find("[Port B]"), std::string::npos);
    EXPECT_EQ(configurationKeyCount(file), 109u);
    EXPECT_LT(file.find("FG_SCALINGFACTOR_GREEN=1;"), file.find("FG_LUT_ENABLE=0;"));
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
} // namespace kelo::sololinergb::test
