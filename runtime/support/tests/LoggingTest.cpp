// Logging without a dispatcher, and the search for the installation directory.
#include "kelo/tools/logging/Logging.h"
#include "kelo/os/Platform.h"
#include "kelo/testing/EnvironmentGuard.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

using kelo::testing::EnvironmentGuard;
using namespace kelo::tools::logging;

// The logging singleton lives for the whole process: make sure no installation
// directory from the caller's environment attaches a dispatcher here.
class NoInstallationEnvironment : public ::testing::Environment {
  public:
    // SetUp runs once before any test, and the guards are kept as members rather than locals so
    // that REZEDUZ5_64 and REZEDUZ5 stay unset for the whole run instead of only until SetUp
    // returns.
    void SetUp() override {
        unset64 = std::make_unique<EnvironmentGuard>("REZEDUZ5_64", nullptr);
        unset = std::make_unique<EnvironmentGuard>("REZEDUZ5", nullptr);
    }
    // The guards are released in the reverse order of their creation in SetUp.
    void TearDown() override {
        unset.reset();
        unset64.reset();
    }

  private:
    std::unique_ptr<EnvironmentGuard> unset64;
    std::unique_ptr<EnvironmentGuard> unset;
};
// The call runs during static initialisation, before any test starts; Google Test takes ownership
// of the environment, and the pointer is kept only so that the call has somewhere to go.
[[maybe_unused]] auto* const noInstallation = ::testing::AddGlobalTestEnvironment(new NoInstallationEnvironment);

// Without a dispatcher, every name yields one shared logger, whether the name is passed as a C
// string or as std::string. That logger has id 0 and threshold 7, so a level is enabled exactly
// when it is at least 7, up to 0xFFFFFFFF.
TEST(LoggingWithoutDispatcher, EveryNameGetsTheDefaultLoggerThatPassesFromLevel7) {
    Logger* wrapper = Logging::getLogger("kelo.wrapper.FgQvWrapper");
    Logger* applet = Logging::getLogger(std::string("kelo.wrapper.DuoAreaBayer"));
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper, applet);
    EXPECT_FALSE(Logging::getInstance()->hasDispatcher());
    EXPECT_EQ(wrapper->getId(), 0u);
    EXPECT_EQ(wrapper->getThreshold(), 7);
    for (uint32_t level : {0u, 4u, 5u, 6u}) {
        EXPECT_FALSE(wrapper->isEnabled(level)) << level;
    }
    for (uint32_t level : {7u, 8u, 0xFFFFFFFFu}) {
        EXPECT_TRUE(wrapper->isEnabled(level)) << level;
    }
    // Messages at an enabled level have nowhere to go and are dropped, and a null message text is
    // accepted as well.
    wrapper->log(7, "goes nowhere", 0, nullptr);
    wrapper->log(7, nullptr, 0, nullptr);
}

TEST(Logger, MarkedThreadIsNotEnabled) {
    // The test pins the return values of markLogging in sequence: false gives true and then false,
    // while the thread stays disabled at level 3; true gives false and then true, and level 3 is
    // enabled again.
    std::unique_ptr<Logger> logger(Logger::create(5, 3));
    EXPECT_TRUE(logger->isEnabled(3));
    EXPECT_TRUE(logger->markLogging(false));
    EXPECT_FALSE(logger->markLogging(false));
    EXPECT_FALSE(logger->isEnabled(3));
    EXPECT_FALSE(logger->markLogging(true));
    EXPECT_TRUE(logger->markLogging(true));
    EXPECT_TRUE(logger->isEnabled(3));
}

TEST(Logger, ThreadMessageForm) {
    // The message is prefixed with "thread-id=", the numeric id of the calling thread and a '|'.
    EXPECT_EQ(threadMessage("error opening dll 'x'"),
              "thread-id=" + std::to_string(kelo::os::currentThreadId()) + "|error opening dll 'x'");
}

// A bin, dll, lib or lib64 directory in the library path, matched case-insensitively and at any
// depth, makes its parent the result, and this wins over both variables. A directory named
// "/opt/binary" is not matched, so REZEDUZ5 "/inst//" gives "/inst" with its trailing slashes
// trimmed. REZEDUZ5_64 wins over REZEDUZ5. "/lib/app.so", a bare file name and an empty path all
// fall back to the environment. A relative value, "/" or a value of 1024 characters yields
// nothing.
TEST(InstallDirectory, FoundFromTheLibraryPathOrTheEnvironment) {
    // This value is 1 + 1023 = 1024 characters long.
    const std::string tooLong = "/" + std::string(1023, 'l');
    const struct {
        const char* libraryPath;
        const char* rezeduz64;
        const char* rezeduz;
        std::optional<std::string> expected;
    } cases[] = {
        {"/opt/X/Lib64/Mk2/app.so", nullptr, nullptr, "/opt/X"},
        {"/opt/X/LIB64/app.so", "/env", nullptr, "/opt/X"},
        {"/opt/X/bin/app.so", nullptr, nullptr, "/opt/X"},
        {"/opt/X/dll/app.so", nullptr, nullptr, "/opt/X"},
        {"/opt/X/lib/a/b/app.so", nullptr, nullptr, "/opt/X"},
        {"/opt/Hardware Applets/Mk2/app.so", nullptr, nullptr, "/opt"},
        {"/opt/X//lib64//Mk2//app.so", nullptr, nullptr, "/opt/X"},
        {"/opt/binary/app.so", nullptr, "/inst//", "/inst"},
        {"/opt/y/app.so", "/inst64/", "/inst", "/inst64"},
        {"/opt/y/app.so", nullptr, nullptr, std::nullopt},
        {"/lib/app.so", nullptr, "/from-env", "/from-env"},
        {"app.so", nullptr, "/from-env", "/from-env"},
        {"", nullptr, "/from-env", "/from-env"},
        {"/opt/y/app.so", "relative/inst", nullptr, std::nullopt},
        {"/opt/y/app.so", "/", nullptr, std::nullopt},
        {"/opt/y/app.so", tooLong.c_str(), nullptr, std::nullopt},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.libraryPath);
        // The guards are made anew for each case, so no case's variables leak into the next.
        EnvironmentGuard rezeduz64("REZEDUZ5_64", testCase.rezeduz64);
        EnvironmentGuard rezeduz("REZEDUZ5", testCase.rezeduz);
        EXPECT_EQ(findInstallDirectory(testCase.libraryPath), testCase.expected);
    }
}

TEST(InstallDirectory, DispatcherPathIsBoundedAndAbsolute) {
    // The result is the directory, then "/bin/", then the name, then ".so". A relative or empty
    // directory is refused.
    EXPECT_EQ(dispatcherLibraryPath("/opt/X", "common-logging-dispatcher"), "/opt/X/bin/common-logging-dispatcher.so");
    EXPECT_EQ(dispatcherLibraryPath("opt/X", "common-logging-dispatcher"), std::nullopt);
    EXPECT_EQ(dispatcherLibraryPath("", "common-logging-dispatcher"), std::nullopt);
    // Trace: "/bin/d.so" has 9 characters, so longest has 1 + 1013 = 1014, and the path comes to
    // 1014 + 9 = 1023 characters, the most accepted. One more 'x' makes 1024, which is refused.
    const std::string longest = "/" + std::string(1023 - 1 - std::string("/bin/d.so").size(), 'x');
    EXPECT_EQ(dispatcherLibraryPath(longest, "d")->size(), 1023u);
    EXPECT_EQ(dispatcherLibraryPath(longest + "x", "d"), std::nullopt);
    EXPECT_EQ(loadDispatcherLibrary("common-logging-dispatcher", "/nonexistent"), nullptr);
}

// The nullptr case must come first: it shows that a miss is not remembered, while the later
// "/first" hit is kept even after REZEDUZ5 changes to "/second".
TEST(InstallDirectory, ProcessWideResultIsRememberedOnlyOnceFound) {
    // The address of getInstallDirectory locates the library that contains it, so the skip below
    // can tell whether that library's own path would already find an installation.
    const std::string ownPath = kelo::os::libraryPathOf(reinterpret_cast<const void*>(&getInstallDirectory));
    {
        EnvironmentGuard unset64("REZEDUZ5_64", nullptr);
        EnvironmentGuard unset("REZEDUZ5", nullptr);
        if (findInstallDirectory(ownPath)) {
            GTEST_SKIP() << "the test binary lies below an installation-like directory: " << ownPath;
        }
        EXPECT_EQ(getInstallDirectory(), nullptr);
    }
    {
        EnvironmentGuard set("REZEDUZ5", "/first//");
        ASSERT_NE(getInstallDirectory(), nullptr);
        EXPECT_STREQ(getInstallDirectory(), "/first");
    }
    EnvironmentGuard other("REZEDUZ5", "/second");
    EXPECT_STREQ(getInstallDirectory(), "/first");
}

} // namespace
