// The older start-up against SDK libraries that lack entry points; each
// suite runs only with its variant on the library path (see CMakeLists.txt).
#include <kelo/sim/SimControl.h>
#include <kelo/testing/AppletLibrary.h>

#include <gtest/gtest.h>

namespace {

using kelo::testing::AppletLibrary;

struct QuartetSdkVariant : ::testing::Test {
    void SetUp() override { kelo::sim::reset(); }
    AppletLibrary library{kelo::testing::appletPath("QuartetAreaGray8")};
};

using QuartetSdkVariantNone = QuartetSdkVariant;
using QuartetSdkVariantInitOnly = QuartetSdkVariant;

TEST_F(QuartetSdkVariantNone, NoSdkLibraryIsTheLibraryCode) {
    int board = 0;
    int32_t result = 0;
    EXPECT_EQ(library.Std_entry(&board, &result, 0), nullptr);
    EXPECT_EQ(result, FG_ERROR_LIBRARY);
    EXPECT_EQ(kelo::sim::packageOpens(), 0u);
}

TEST_F(QuartetSdkVariantInitOnly, OnlyTheThreeArgumentInitGetsNoFlags) {
    kelo::testing::StartedApplet applet(library, 1);
    ASSERT_TRUE(applet.started()) << applet.startResult();
    EXPECT_EQ(kelo::sim::lastArguments("Fg_InitHandle").size(), 3u);
    EXPECT_TRUE(kelo::sim::lastArguments("Fg_InitHandleSlaveAware").empty());
    // Flags bit 0 still keeps the defaults away: only the preparation wrote.
    EXPECT_EQ(kelo::sim::journalLines().size(), 4u * 34u);
}

} // namespace
