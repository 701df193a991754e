// Start-up and tear-down with the complete simulated SDK.
#include "StartupBalance.h"
#include "TestAppletIds.h"
#include "kelo/testing/AppletLibrary.h"
#include "kelo/testing/EnvironmentGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using kelo::core::testing::expectNothingHeld;
using kelo::core::testing::WorkingFolder;
using kelo::testing::AppletLibrary;
using kelo::testing::EnvironmentGuard;
using kelo::testing::StartedApplet;

// Each test constructs its own library from the TestApplet path, and SetUp resets the sim, so the
// balance checks count only that test's opens, loads and releases.
class StdEntryTest : public ::testing::Test {
  protected:
    void SetUp() override { kelo::sim::reset(); }
    AppletLibrary library{kelo::testing::appletPath("TestApplet")};
};

// True when the sim's journal holds the name; the tests use it to tell whether start-up wrote a
// default value to the design.
bool journalNames(const std::string& name) {
    const auto names = kelo::sim::journalNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

TEST_F(StdEntryTest, StartsAndFreesWithBalancedResources) {
    {
        // Flags 0x10 have bit 0 clear, so defaults are written; the same 0x10 must arrive
        // unchanged as the third recorded argument of Fg_InitHandleSlaveAware.
        StartedApplet applet(library, 0x10);
        ASSERT_TRUE(applet.started());
        EXPECT_EQ(applet.startResult(), 0);
        EXPECT_EQ(applet.lastError(), 0);
        EXPECT_EQ(kelo::sim::lastInitPackageName(), "Mk2/TestApplet.hap");
        const auto arguments = kelo::sim::lastArguments("Fg_InitHandleSlaveAware");
        ASSERT_EQ(arguments.size(), 3u);
        EXPECT_EQ(arguments[2], 0x10);
        // The defaults reach the design when flags bit 0 is clear.
        EXPECT_TRUE(journalNames("Device1_Process0_Gain"));
        EXPECT_TRUE(journalNames("Device1_Process1_Gain"));
        EXPECT_EQ(applet.free(), 0);
    }
    // Checked after the applet's scope has ended, so whatever its destruction releases is counted;
    // one start is expected to load the SDK library once.
    expectNothingHeld();
    EXPECT_EQ(kelo::sim::sdkLibraryLoads(), 1u);
}

TEST_F(StdEntryTest, FlagsBitZeroKeepsTheHardwareAsItIs) {
    // With flags 1, no default reaches the journal and the gain reads back as 1.
    StartedApplet applet(library, 1);
    ASSERT_TRUE(applet.started());
    EXPECT_FALSE(journalNames("Device1_Process0_Gain"));
    uint32_t gain = 0;
    ASSERT_EQ(applet.get(kelo::core::testapplet::kGainId, &gain, 0, FG_TYPE_UINT32), 0);
    EXPECT_EQ(gain, 1u);
}

TEST_F(StdEntryTest, NullResultPointerStillStarts) {
    int board = 0;
    // The returned pointer is wrapped in an Fg_Struct by hand, because no StartedApplet is used
    // when the result pointer is null.
    Fg_Struct record{library.Std_entry(&board, nullptr, 0)};
    ASSERT_NE(record.applet, nullptr);
    EXPECT_EQ(library.Fg_FreeGrabber(&record), 0);
    expectNothingHeld();
}

TEST_F(StdEntryTest, NullInnerHandleFailsWithTheSdkErrorNumberOrPackageCode) {
    // An error number of 0 or more is no success without an inner handle.
    const std::pair<int32_t, int32_t> cases[] = {{-77, -77}, {0, FG_ERROR_PACKAGE}, {5, FG_ERROR_PACKAGE}};
    // Each case resets the sim, so packageOpens counts one open per case; for example -77 comes
    // back as -77, while 0 and 5 both become FG_ERROR_PACKAGE.
    for (const auto& [sdkError, expected] : cases) {
        SCOPED_TRACE(sdkError);
        kelo::sim::reset();
        kelo::sim::failInit(sdkError);
        int board = 0;
        // Result starts at 1, so a failure path that never writes it cannot pass as 0.
        int32_t result = 1;
        EXPECT_EQ(library.Std_entry(&board, &result, 0), nullptr);
        EXPECT_EQ(result, expected);
        expectNothingHeld();
        EXPECT_EQ(kelo::sim::packageOpens(), 1u);
    }
}

TEST_F(StdEntryTest, ExternalPackageSwitchActsOnPresence) {
    // The empty temporary folder becomes the working directory, so the relative package name
    // resolves to nothing until the test copies the file in.
    WorkingFolder working;
    // An empty value, "0" and "off" all set the variable; each one forces the external file and so
    // fails, which shows that the switch tests presence, not value.
    for (const char* value : {"", "0", "off"}) {
        SCOPED_TRACE(value);
        EnvironmentGuard force("__KELO_FORCE_EXTERNAL_HAP", value);
        kelo::sim::reset();
        int board = 0;
        int32_t result = 0;
        // No file "Mk2/TestApplet.hap" here: the package cannot be opened.
        EXPECT_EQ(library.Std_entry(&board, &result, 0), nullptr);
        EXPECT_EQ(result, FG_ERROR_PACKAGE);
        expectNothingHeld();
    }
    // Once a copy exists at the relative name, the same forced start succeeds.
    std::filesystem::create_directory("Mk2");
    std::filesystem::copy_file(KELO_TEST_APPLET_PACKAGE, "Mk2/TestApplet.hap");
    EnvironmentGuard force("__KELO_FORCE_EXTERNAL_HAP", "");
    kelo::sim::reset();
    StartedApplet applet(library);
    EXPECT_TRUE(applet.started()) << applet.startResult();
}

} // namespace
