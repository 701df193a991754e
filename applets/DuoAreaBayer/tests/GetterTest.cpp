// The getters' constants from DuoAreaBayer's profile: applet version and
// revision, 14-bit pipeline and tables. The getters' behaviour is tested in
// the common module tests.
#include "ImagePathFixture.h"

namespace kelo::duoareabayer::test {
namespace {

TEST_F(ImagePathTest, ConstantsAreTheSameOnBothPorts) {
    for (uint32_t dma : {0u, 1u}) {
        EXPECT_EQ(getInt(24020, dma), 2);
        EXPECT_EQ(getInt(24030, dma), 1);
        EXPECT_EQ(getInt(4000, dma), 14);
        EXPECT_EQ(getInt(300007, dma), 14);
        EXPECT_EQ(getInt(300008, dma), 14);
        EXPECT_EQ(getInt(300006, dma), 0);
        EXPECT_EQ(getInt(2000, dma), 1);
    }
}

} // namespace
} // namespace kelo::duoareabayer::test
