// Logging through the test dispatcher, attached through the installation
// directory named by "REZEDUZ5_64". The logging singleton lives for the whole
// process, so these tests run apart from those without a dispatcher.
#include "kelo/os/Platform.h"
#include "kelo/sim/TestDispatcher.h"
#include "kelo/templates/platform/CriticalSection.h"
#include "kelo/testing/EnvironmentGuard.h"
#include "kelo/tools/logging/Logging.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using kelo::sim::DispatchedMessage;
using kelo::sim::TestDispatcher;
using kelo::testing::EnvironmentGuard;
using namespace kelo::tools::logging;

// These ids are handed to the test dispatcher in SetUpTestSuite. AppletLoggerId is also given to
// "kelo.wrapper.Alias".
constexpr uint64_t AppletLoggerId = 11;
constexpr uint64_t BaseLoggerId = 12;
constexpr uint64_t LockLoggerId = 13;

class LoggingWithDispatcher : public ::testing::Test {
  protected:
    // The loggers must be configured before the first request reaches the
    // dispatcher, that is before the singleton exists.
    static void SetUpTestSuite() {
        // The installation-directory search falls back to this variable, which points it at the
        // directory whose bin holds the test dispatcher.
        installation = new EnvironmentGuard("REZEDUZ5_64", TestDispatcher::installDirectory().c_str());
        dispatcher = new TestDispatcher();
        ASSERT_TRUE(dispatcher->isLoaded()) << TestDispatcher::libraryPath();
        // Names not configured below get threshold 0, so every level is enabled for them.
        dispatcher->setDefaultThreshold(0);
        dispatcher->configureLogger("kelo.wrapper.DuoAreaBayer", AppletLoggerId, 4);
        dispatcher->configureLogger("kelo.wrapper.FgQvWrapper", BaseLoggerId, 6);
        // The same id with another threshold shows that a second name for one id returns the
        // existing logger unchanged.
        dispatcher->configureLogger("kelo.wrapper.Alias", AppletLoggerId, 1);
        // The logger for lock misuse is set to level 4, which lets the held-lock destruction
        // message through.
        dispatcher->configureLogger("kelo.templates.GenericLock", LockLoggerId, 4);
    }
    static void TearDownTestSuite() {
        // Deleted in the reverse order of creation.
        delete dispatcher;
        delete installation;
    }
    void SetUp() override {
        ASSERT_NE(dispatcher, nullptr);
        // Only the recorded messages are cleared. The singleton and its loggers stay, so
        // thresholds changed by one test remain for the tests after it.
        dispatcher->clear();
    }

    // Builds the same "thread-id=<id>|" form as threadMessage, for comparing received text.
    static std::string fromThisThread(const std::string& text) {
        return "thread-id=" + std::to_string(kelo::os::currentThreadId()) + "|" + text;
    }

    static inline EnvironmentGuard* installation = nullptr;
    static inline TestDispatcher* dispatcher = nullptr;
};

TEST_F(LoggingWithDispatcher, LoggersByNameGetTheDispatchersIdsAndThresholds) {
    Logger* applet = Logging::getLogger("kelo.wrapper.DuoAreaBayer");
    Logger* base = Logging::getLogger("kelo.wrapper.FgQvWrapper");
    Logger* unconfigured = Logging::getLogger("kelo.other");
    EXPECT_TRUE(Logging::getInstance()->hasDispatcher());
    // Several getLogger calls still lead to just one registration with the dispatcher.
    EXPECT_EQ(dispatcher->registrationCount(), 1u);

    EXPECT_EQ(applet->getId(), AppletLoggerId);
    EXPECT_EQ(applet->getThreshold(), 4);
    EXPECT_EQ(base->getId(), BaseLoggerId);
    EXPECT_EQ(base->getThreshold(), 6);
    // A name the dispatcher was not told about still gets an id from it, expected here to be at
    // least 1000.
    EXPECT_GE(unconfigured->getId(), 1000u);
    EXPECT_EQ(unconfigured->getThreshold(), 0);
    EXPECT_EQ(Logging::getLogger("kelo.wrapper.DuoAreaBayer"), applet);
    // The same id for another name is the same logger, its threshold unchanged.
    EXPECT_EQ(Logging::getLogger("kelo.wrapper.Alias"), applet);
    EXPECT_EQ(applet->getThreshold(), 4);
}

TEST_F(LoggingWithDispatcher, EnabledMessagesArriveWithIdLevelAndThreadPrefix) {
    Logger* applet = Logging::getLogger("kelo.wrapper.DuoAreaBayer");
    for (int32_t level = 2; level <= 6; ++level) {
        if (applet->isEnabled(static_cast<uint32_t>(level))) {
            applet->log(level, threadMessage("level " + std::to_string(level)));
        }
    }
    const auto messages = dispatcher->messages();
    ASSERT_EQ(messages.size(), 3u);
    for (size_t i = 0; i < messages.size(); ++i) {
        // With threshold 4, only levels 4, 5 and 6 of the loop pass, so message i has level i + 4.
        const int32_t level = static_cast<int32_t>(i) + 4;
        EXPECT_EQ(messages[i].id, AppletLoggerId);
        EXPECT_EQ(messages[i].level, level);
        EXPECT_EQ(messages[i].text, fromThisThread("level " + std::to_string(level)));
    }
}

TEST_F(LoggingWithDispatcher, LevelCallbackChangesOnlyAKnownLogger) {
    Logger* applet = Logging::getLogger("kelo.wrapper.DuoAreaBayer");
    Logger* base = Logging::getLogger("kelo.wrapper.FgQvWrapper");
    // The dispatcher's level callback reaches the logger with this id: threshold 6 disables level
    // 5.
    dispatcher->setLevel(AppletLoggerId, 6);
    EXPECT_FALSE(applet->isEnabled(5));
    EXPECT_TRUE(applet->isEnabled(6));
    // An unknown id is ignored, and neither existing logger changes.
    dispatcher->setLevel(424242, 1);
    EXPECT_EQ(applet->getThreshold(), 6);
    EXPECT_EQ(base->getThreshold(), 6);
}

TEST_F(LoggingWithDispatcher, LoggersAreSharedSafelyBetweenThreads) {
    constexpr int Threads = 4;
    constexpr int MessagesPerThread = 50;
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < MessagesPerThread; ++i) {
                // Four threads ask for the same five names (i % 5) at the same time, which creates
                // and shares the five loggers between them.
                Logger* logger = Logging::getLogger("kelo.threads." + std::to_string(i % 5));
                if (logger->isEnabled(4)) {
                    logger->log(4, threadMessage(std::to_string(t)));
                }
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    const auto messages = dispatcher->messages();
    // At the default threshold 0 every level-4 message is enabled, so all 4 × 50 must arrive.
    EXPECT_EQ(messages.size(), static_cast<size_t>(Threads * MessagesPerThread));
    std::set<uint64_t> ids;
    for (const auto& message : messages) {
        ids.insert(message.id);
    }
    EXPECT_EQ(ids.size(), 5u);
}

TEST_F(LoggingWithDispatcher, LockDestroyedWhileHeldIsLoggedNotThrown) {
    // Destroying the lock while it is still held sends a level-4 message to the
    // "kelo.templates.GenericLock" logger instead of throwing.
    auto lock = std::make_unique<kelo::templates::platform::CriticalSection>();
    lock->enter();
    EXPECT_NO_THROW(lock.reset());
    const auto messages = dispatcher->messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].id, LockLoggerId);
    EXPECT_EQ(messages[0].level, 4);
    EXPECT_EQ(messages[0].text, fromThisThread("GenericLock object destroyed with lock still held"));
}

// Last: the dispatcher stays detached for the rest of the process.
TEST_F(LoggingWithDispatcher, AfterUnloadNothingIsPassedOnAndNewNamesGetTheDefaultLogger) {
    Logger* applet = Logging::getLogger("kelo.wrapper.DuoAreaBayer");
    // Read rather than assumed: an earlier test set this logger's threshold to 6.
    const int32_t threshold = applet->getThreshold();
    // After unload, loggers keep their thresholds, so isEnabled still passes, but log passes
    // nothing on.
    dispatcher->unload();
    EXPECT_FALSE(Logging::getInstance()->hasDispatcher());
    EXPECT_FALSE(applet->isEnabled(static_cast<uint32_t>(threshold - 1)));
    EXPECT_TRUE(applet->isEnabled(static_cast<uint32_t>(threshold)));
    applet->log(threshold, threadMessage("dropped"));
    EXPECT_TRUE(dispatcher->messages().empty());
    Logger* later = Logging::getLogger("kelo.wrapper.Later");
    // New names now get the shared default logger: id 0 and threshold 7.
    EXPECT_EQ(later->getId(), 0u);
    EXPECT_EQ(later->getThreshold(), DefaultThreshold);
}

} // namespace
