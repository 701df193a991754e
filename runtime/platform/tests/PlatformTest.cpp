/*
 * Checks the platform functions against fixed cases: path splitting, refusal of null or missing
 * libraries, the owning file of an address, thread ids, TMPDIR handling and sleeping on the
 * monotonic clock. The own-path test expects the executable's path to contain
 * "runtime_platform_tests".
 */
#include "kelo/os/Platform.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(Platform, PathPartsAndLibraryNames) {
    EXPECT_EQ(kelo::os::sharedLibraryFileName("imgsdk5"), "libimgsdk5.so");
    EXPECT_EQ(kelo::os::fileStem("/opt/x/DuoAreaBayer.so"), "DuoAreaBayer");
    EXPECT_EQ(kelo::os::fileStem("Plain"), "Plain");
    EXPECT_EQ(kelo::os::directoryOf("/opt/x/DuoAreaBayer.so"), "/opt/x/");
    EXPECT_EQ(kelo::os::directoryOf("DuoAreaBayer.so"), "");
}

TEST(Platform, LibraryLoadingRefusesWhatIsMissing) {
    EXPECT_EQ(kelo::os::loadLibrary(nullptr), nullptr);
    EXPECT_EQ(kelo::os::loadLibrary("libdoes-not-exist-anywhere.so"), nullptr);
    EXPECT_EQ(kelo::os::unloadLibrary(nullptr), -1);
    EXPECT_EQ(kelo::os::findSymbol(nullptr, "x"), nullptr);
}

TEST(Platform, OwnPathOfAnAddressInThisExecutable) {
    // fileStem is linked into this test executable, so dladdr resolves the address to the
    // executable's own path.
    const std::string path = kelo::os::libraryPathOf(reinterpret_cast<const void*>(&kelo::os::fileStem));
    EXPECT_NE(path.find("runtime_platform_tests"), std::string::npos) << path;
}

TEST(Platform, ThreadIdsDifferBetweenThreads) {
    const uint32_t mine = kelo::os::currentThreadId();
    uint32_t other = mine;
    // join() finishes before the check, so the worker's write to other is seen.
    std::thread([&] { other = kelo::os::currentThreadId(); }).join();
    EXPECT_NE(mine, other);
}

TEST(Platform, TemporaryDirectoryFollowsTmpdir) {
    const char* old = std::getenv("TMPDIR");
    // TMPDIR is saved so it can be restored. EXPECT failures do not stop the test, so the restore
    // at the end always runs.
    std::string saved = old ? old : "";
    setenv("TMPDIR", "/", 1);
    EXPECT_EQ(kelo::os::temporaryDirectory(), "/");
    setenv("TMPDIR", "relative/dir", 1);
    EXPECT_EQ(kelo::os::temporaryDirectory(), "/tmp/");
    unsetenv("TMPDIR");
    EXPECT_EQ(kelo::os::temporaryDirectory(), "/tmp/");
    if (old) setenv("TMPDIR", saved.c_str(), 1);
}

TEST(Platform, MonotonicClockAndSleep) {
    const uint64_t before = kelo::os::monotonicNanoseconds();
    kelo::os::sleepMilliseconds(2);
    // 2 ms is 2000000 ns. nanosleep resumes after a signal, so the sleep can run long but not
    // short.
    EXPECT_GE(kelo::os::monotonicNanoseconds() - before, 2000000u);
}

} // namespace
