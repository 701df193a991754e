// Start-up and forwarding against SDK libraries that lack entry points. Each
// suite runs only with its variant on the library path (see CMakeLists.txt).
#include "StartupBalance.h"
#include "TestAppletIds.h"
#include "kelo/testing/AppletLibrary.h"

#include <gtest/gtest.h>

namespace {

using kelo::core::testing::expectNothingHeld;
using kelo::testing::AppletLibrary;
using kelo::testing::StartedApplet;

// Each case runs on both runtime generations: the start-up table is the same.
constexpr const char* kApplets[] = {"TestApplet", "OlderTestApplet"};

struct Fixture : ::testing::Test {
    // The body once per generation, each on a freshly reset board.
    template <typename Body> void forEachGeneration(Body body) {
        for (const char* name : kApplets) {
            SCOPED_TRACE(name);
            kelo::sim::reset();
            AppletLibrary library(kelo::testing::appletPath(name));
            body(library);
        }
    }

    static int32_t failedStart(AppletLibrary& library) {
        int board = 0;
        int32_t result = 0;
        EXPECT_EQ(library.Std_entry(&board, &result, 0), nullptr);
        return result;
    }
};

using SdkVariantNone = Fixture;
using SdkVariantNoInit = Fixture;
using SdkVariantInitOnly = Fixture;
using SdkVariantNoLastError = Fixture;
using SdkVariantBare = Fixture;

TEST_F(SdkVariantNone, NoSdkLibraryFailsWithLibraryCode) {
    forEachGeneration([](AppletLibrary& library) {
        EXPECT_EQ(failedStart(library), FG_ERROR_LIBRARY);
        EXPECT_EQ(kelo::sim::packageOpens(), 0u);
        expectNothingHeld();
    });
    // A refusal of flags bit 0 comes before the library is looked for.
    AppletLibrary strict(kelo::testing::appletPath("OlderStrictTestApplet"));
    int board = 0;
    int32_t result = 0;
    EXPECT_EQ(strict.Std_entry(&board, &result, 1), nullptr);
    EXPECT_EQ(result, FG_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(failedStart(strict), FG_ERROR_LIBRARY);
}

TEST_F(SdkVariantNoInit, NoInitEntryFailsAndReleasesThePackage) {
    forEachGeneration([](AppletLibrary& library) {
        EXPECT_EQ(failedStart(library), FG_ERROR_LIBRARY);
        EXPECT_EQ(kelo::sim::packageOpens(), 1u);
        expectNothingHeld();
    });
}

TEST_F(SdkVariantInitOnly, ThreeArgumentInitGetsNoFlags) {
    forEachGeneration([](AppletLibrary& library) {
        StartedApplet applet(library, 0x10);
        ASSERT_TRUE(applet.started()) << applet.startResult();
        // The sim records (board, package, flags); the three-argument entry has no flags to give.
        const auto arguments = kelo::sim::lastArguments("Fg_InitHandle");
        ASSERT_EQ(arguments.size(), 3u);
        EXPECT_EQ(arguments[2], 0);
        EXPECT_TRUE(kelo::sim::lastArguments("Fg_InitHandleSlaveAware").empty());
    });
}

TEST_F(SdkVariantNoLastError, NullInnerHandleWithoutErrorEntryIsPackageCode) {
    forEachGeneration([](AppletLibrary& library) {
        kelo::sim::failInit(-77);
        EXPECT_EQ(failedStart(library), FG_ERROR_PACKAGE);
        expectNothingHeld();
    });
}

TEST_F(SdkVariantBare, MissingEntriesAreNeverCalled) {
    forEachGeneration([](AppletLibrary& library) {
        StartedApplet applet(library);
        ASSERT_TRUE(applet.started()) << applet.startResult();
        Fg_Struct* fg = applet.fg();
        EXPECT_EQ(library.Fg_getLastPicNumberEx(fg, 0, nullptr), int64_t{-12});
        EXPECT_EQ(applet.lastError(), FG_ERROR_NOT_AVAILABLE);
        EXPECT_EQ(library.Fg_getStatusEx(fg, 1, 2, 0, nullptr), int64_t{-12});
        EXPECT_EQ(library.Fg_getLastPicNumberBlockingEx(fg, 1, 0, 1, nullptr), int64_t{-12});
        EXPECT_EQ(library.Fg_AcquireEx(fg, 0, 1, 0, nullptr), -12);
        EXPECT_EQ(library.Fg_stopAcquireEx(fg, 0, nullptr, 0), -12);
        EXPECT_EQ(library.Fg_getAppletId(fg, nullptr), -12);
        EXPECT_EQ(library.Fg_getParameterInfo(fg, 0), nullptr);
        // Direct QV access has no SDK entry to reach.
        uint32_t value = 1;
        EXPECT_EQ(applet.set(DirectQvIdOffset + 1, &value, 0, FG_TYPE_UINT32), -12);
        // The applet's own parameters need no SDK entry to be read.
        uint32_t status = 0;
        EXPECT_EQ(applet.get(kelo::core::testapplet::kStatusId, &status, 0, FG_TYPE_UINT32), 0);
        // Without an SDK Fg_FreeGrabber the wrapper still goes.
        EXPECT_EQ(applet.free(), 0);
        EXPECT_EQ(applet.fg()->applet, nullptr);
        EXPECT_EQ(kelo::sim::openPackageCount(), 0u);
    });
}

} // namespace
