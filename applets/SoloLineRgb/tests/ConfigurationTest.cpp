// The camera configuration file: one "[Port A]" section with the 109 keys of
// the camera and its trigger I/O block, a round trip into a fresh applet, a
// refused value that keeps the one in force, and the actions a load fires.
#include "SoloLineRgbFixture.h"

#include <OneCameraLineConfiguration.h>

namespace kelo::sololinergb::test {
namespace {

using ConfigurationTest = OneCameraLineConfiguration<SoloLineRgbLibrary>;

const LineConfigurationValues kConfigurationValues{.typeAndVersion = "Typ='SoloLineRgb';\r\nVersion='1.0';",
                                                   .keys = 109,
                                                   .pixelFormat = 1028,
                                                   .format = 9,
                                                   .ownDoubles = {{FG_SCALINGFACTOR_BLUE, 1.5}},
                                                   .refusedWidth = "10920"};

TEST_F(ConfigurationTest, AFreshAppletSavesTheGoldenFile) {
    const std::string file = aFreshAppletSavesTheGoldenFile(kConfigurationValues);
    EXPECT_LT(file.find("FG_SCALINGFACTOR_GREEN=1;"), file.find("FG_LUT_ENABLE=0;"));
    EXPECT_NE(file.find("FG_TRIGGEROUT_GPO_6_SOURCE=5;"), std::string::npos);
}

struct SoloLineRgbConfiguration {
    using Library = SoloLineRgbLibrary;
    static const LineConfigurationValues& values() { return kConfigurationValues; }
};

INSTANTIATE_TYPED_TEST_SUITE_P(SoloLineRgb, OneCameraLineConfigurationTest, SoloLineRgbConfiguration);

} // namespace
} // namespace kelo::sololinergb::test
