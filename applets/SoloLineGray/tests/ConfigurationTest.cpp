// The camera configuration file: one "[Port A]" section with the 106 keys of
// the camera and its trigger I/O block, a round trip into a fresh applet, a
// refused value that keeps the one in force, and the actions a load fires.
#include "SoloLineGrayFixture.h"

#include <OneCameraLineConfiguration.h>

namespace kelo::sololinegray::test {
namespace {

using ConfigurationTest = OneCameraLineConfiguration<SoloLineGrayLibrary>;

const LineConfigurationValues kConfigurationValues{.typeAndVersion = "Typ='SoloLineGray';\r\nVersion='2.3';",

                                                   .keys = 106,
                                                   .pixelFormat = 260,
                                                   .format = 23,
                                                   .ownDoubles = {},
                                                   .refusedWidth = "32736"};

TEST_F(ConfigurationTest, AFreshAppletSavesTheGoldenFile) {
    const std::string file = aFreshAppletSavesTheGoldenFile(kConfigurationValues);
    EXPECT_NE(file.find("FG_IMG_SELECT=0;\r\nFG_LUT_ENABLE=0;"), std::string::npos);
    EXPECT_EQ(file.find("FG_SCALINGFACTOR"), std::string::npos);
    EXPECT_NE(file.find("FG_TRIGGEROUT_GPO_6_SOURCE=5;"), std::string::npos);
}

struct SoloLineGrayConfiguration {
    using Library = SoloLineGrayLibrary;
    static const LineConfigurationValues& values() { return kConfigurationValues; }
};

INSTANTIATE_TYPED_TEST_SUITE_P(SoloLineGray, OneCameraLineConfigurationTest, SoloLineGrayConfiguration);

} // namespace
} // namespace kelo::sololinegray::test
