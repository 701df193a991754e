// A started DuoAreaBayer on the simulated board, with its level-4 messages
// recorded and, when a test asks for it, a package of the test's own.
#pragma once

#include "FgQvWrapperImpl.h"

#include <kelo/sim/SimControl.h>
#include <kelo/sim/TestDispatcher.h>
#include <kelo/testing/AppletLibrary.h>
#include <kelo/testing/EnvironmentGuard.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelo::duoareabayer::test {

class DuoAreaBayerTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        installation =
            new kelo::testing::EnvironmentGuard("REZEDUZ5_64", kelo::sim::TestDispatcher::installDirectory().c_str());
        dispatcher = new kelo::sim::TestDispatcher();
        dispatcher->configureLogger("kelo.wrapper.DuoAreaBayer", 11, 4);
    }
    static void TearDownTestSuite() {
        delete dispatcher;
        delete installation;
    }

    void SetUp() override {
        kelo::sim::reset();
        dispatcher->clear();
        library = std::make_unique<kelo::testing::AppletLibrary>(applet);
    }
    void TearDown() override {
        started.reset();
        library.reset();
        if (!savedDirectory.empty()) {
            std::filesystem::current_path(savedDirectory);
        }
    }

    void start(int32_t flags = 1) {
        started = std::make_unique<kelo::testing::StartedApplet>(*library, flags);
        ASSERT_TRUE(started->started()) << "start result " << started->startResult();
    }

    // The embedded package, as Info hands it out.
    std::string embeddedPackage() {
        uint64_t size = 0;
        const char* bytes = nullptr;
        EXPECT_EQ(library->Info(0x412, 0, 0, &size, &bytes), 0);
        return std::string(bytes, size);
    }

    // Starts on a package of the test's own, opened by file name from a
    // folder of the test's own.
    void startWithPackage(const std::string& package, int32_t flags = 1) {
        savedDirectory = std::filesystem::current_path().string();
        std::filesystem::create_directories(folder.path() + "/Mk2");
        kelo::testing::writeFile(folder.file("Mk2/DuoAreaBayer.hap"), package);
        std::filesystem::current_path(folder.path());
        external = std::make_unique<kelo::testing::EnvironmentGuard>("__KELO_FORCE_EXTERNAL_HAP", "");
        start(flags);
    }

    // The embedded package with one text replaced (the text must be there).
    std::string packageWith(const std::string& from, const std::string& to) {
        std::string package = embeddedPackage();
        const size_t at = package.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) {
            package.replace(at, from.size(), to);
        }
        return package;
    }

    FgQvWrapperImpl& wrapper() {
        return *static_cast<FgQvWrapperImpl*>(static_cast<kelo::core::FgQvWrapper*>(started->fg()->applet));
    }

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

    static inline kelo::testing::EnvironmentGuard* installation = nullptr;
    static inline kelo::sim::TestDispatcher* dispatcher = nullptr;

    const std::string applet = kelo::testing::appletPath("DuoAreaBayer");
    std::unique_ptr<kelo::testing::AppletLibrary> library;
    std::unique_ptr<kelo::testing::StartedApplet> started;
    kelo::testing::TemporaryFolder folder;
    std::unique_ptr<kelo::testing::EnvironmentGuard> external;
    std::string savedDirectory;
};

} // namespace kelo::duoareabayer::test
