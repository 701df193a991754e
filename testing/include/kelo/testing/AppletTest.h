// A started applet on the simulated board, with the applet logger's level-4
// messages recorded: the fixture of the tests that drive one applet through
// its exported interface. Header only;
// a test that uses it links the simulated board and its test dispatcher.
//
// Applet names the applet type: `static constexpr const char* kName` (the
// library's and the logger's name) and `using Wrapper` (its wrapper class).
#pragma once

#include <kelo/sim/SimControl.h>
#include <kelo/sim/TestDispatcher.h>
#include <kelo/testing/AppletLibrary.h>
#include <kelo/testing/EnvironmentGuard.h>
#include <kelo/testing/GoldenFile.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kelo::testing {

template <typename Applet> class AppletTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        installation = new EnvironmentGuard("REZEDUZ5_64", kelo::sim::TestDispatcher::installDirectory().c_str());
        dispatcher = new kelo::sim::TestDispatcher();
        dispatcher->configureLogger(std::string("kelo.wrapper.") + Applet::kName, 11, 4);
    }
    static void TearDownTestSuite() {
        delete dispatcher;
        delete installation;
    }

    void SetUp() override {
        kelo::sim::reset();
        dispatcher->clear();
        library = std::make_unique<AppletLibrary>(appletPath(Applet::kName));
    }
    void TearDown() override {
        started.reset();
        library.reset();
    }

    void start(int32_t flags = 1) {
        started = std::make_unique<StartedApplet>(*library, flags);
        ASSERT_TRUE(started->started()) << "start result " << started->startResult();
    }

    typename Applet::Wrapper& wrapper() {
        return *static_cast<typename Applet::Wrapper*>(static_cast<kelo::core::FgQvWrapper*>(started->fg()->applet));
    }

    // The texts after "thread-id=...|" of the level-4 messages.
    std::vector<std::string> warnings() const {
        std::vector<std::string> texts;
        for (const kelo::sim::DispatchedMessage& message : dispatcher->messages()) {
            if (message.level == 4) {
                const size_t bar = message.text.find('|');
                texts.push_back(bar == std::string::npos ? message.text : message.text.substr(bar + 1));
            }
        }
        return texts;
    }

    static inline EnvironmentGuard* installation = nullptr;
    static inline kelo::sim::TestDispatcher* dispatcher = nullptr;

    std::unique_ptr<AppletLibrary> library;
    std::unique_ptr<StartedApplet> started;
};

} // namespace kelo::testing
