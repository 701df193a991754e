// A started DuoAreaBayer on the simulated board, with its level-4 messages
// recorded and, when a test asks for it, a package of the test's own.
#pragma once

#include "FgQvWrapperImpl.h"

#include <kelo/testing/AppletTest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace kelo::duoareabayer::test {

struct DuoAreaBayer {
    static constexpr const char* kName = "DuoAreaBayer";
    using Wrapper = FgQvWrapperImpl;
};

class DuoAreaBayerTest : public kelo::testing::AppletTest<DuoAreaBayer> {
  protected:
    void TearDown() override {
        AppletTest::TearDown();
        if (!savedDirectory.empty()) {
            std::filesystem::current_path(savedDirectory);
        }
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

    const std::string applet = kelo::testing::appletPath("DuoAreaBayer");
    kelo::testing::TemporaryFolder folder;
    std::unique_ptr<kelo::testing::EnvironmentGuard> external;
    std::string savedDirectory;
};

} // namespace kelo::duoareabayer::test
