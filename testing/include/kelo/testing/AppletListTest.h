// The fixture of the tests that run over a list of applets on the simulated
// board. Header only; a test that uses it links the simulated board and its
// test dispatcher.
#pragma once

#include <kelo/sim/SimControl.h>
#include <kelo/sim/TestDispatcher.h>
#include <kelo/testing/AppletLibrary.h>
#include <kelo/testing/EnvironmentGuard.h>
#include <kelo/testing/GoldenFile.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace kelo::testing {

// The name of the applet a parameterised test runs on; a parameter that
// carries more than the name gives it with an `appletName` of its own.
inline const std::string& appletName(const std::string& name) {
    return name;
}

// A test run over a list of applets: the installation lives as long as the
// suite, an applet that is not built is skipped, and each test finds the
// board reset and the applet's library open.
template <typename Param = std::string> class AppletListTest : public ::testing::TestWithParam<Param> {
  protected:
    static void SetUpTestSuite() {
        installation = new EnvironmentGuard("REZEDUZ5_64", kelo::sim::TestDispatcher::installDirectory().c_str());
    }
    static void TearDownTestSuite() {
        delete installation;
        installation = nullptr;
    }

    void SetUp() override {
        const std::string name = appletName(this->GetParam());
        const std::string path = appletPath(name);
        if (!std::filesystem::exists(path)) {
            GTEST_SKIP() << name << " is not built";
        }
        kelo::sim::reset();
        library = std::make_unique<AppletLibrary>(path);
    }

    // Saves the applet's configuration as `name` in the test's folder; its
    // bytes.
    std::string saveFile(Fg_Struct* fg, const std::string& name = "saved.mcf") {
        const std::string path = folder.file(name);
        EXPECT_EQ(library->Fg_saveConfig(fg, path.c_str()), 0) << name;
        return readBytes(path);
    }
    // Loads `bytes` as the configuration file `name` in the test's folder.
    int32_t loadFile(Fg_Struct* fg, const std::string& bytes, const std::string& name = "loaded.mcf") {
        const std::string path = folder.file(name);
        writeFile(path, bytes);
        return library->Fg_loadConfig(fg, path.c_str());
    }

    static inline EnvironmentGuard* installation = nullptr;
    TemporaryFolder folder;
    std::unique_ptr<AppletLibrary> library;
};

} // namespace kelo::testing
