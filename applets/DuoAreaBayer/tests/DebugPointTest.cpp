// The debug points of DuoAreaBayer's design as it describes them: a camera
// whose design lists no point takes no index. The module's behaviour is
// tested in the common module tests.
#include "ImagePathFixture.h"

namespace kelo::duoareabayer::test {
namespace {

constexpr int32_t FG_DEBUGSOURCE = 900001;

using DebugPointTest = ImagePathTest;

TEST_F(DebugPointTest, ADesignWithoutPointsTakesNoIndex) {
    startWithPackage(packageWith("param Device1_Process1_Debug_Entries text \"2\"",
                                 "param Device1_Process1_Debug_Entries text \"0\""));
    EXPECT_EQ(set(FG_DEBUGSOURCE, 0, 1), -6000);
    EXPECT_EQ(set(FG_DEBUGSOURCE, 1, 0), 0);
}

} // namespace
} // namespace kelo::duoareabayer::test
