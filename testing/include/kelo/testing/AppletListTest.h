// The fixture of the tests that run over a list of applets on the simulated
// board through the SDK's dispatcher. Header only; a test that uses it links
// the simulated board and its test dispatcher.
#pragma once

#include <kelo/sim/TestDispatcher.h>
#include <kelo/testing/AppletLibraryTest.h>
#include <kelo/testing/EnvironmentGuard.h>
#include <kelo/testing/GoldenFile.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace kelo::testing {

// A test run over a list of applets with the dispatcher installed for as
// long as the suite runs.
template <typename Param = std::string> class AppletListTest : public AppletLibraryTest<Param> {
  protected:
    static void SetUpTestSuite() {
        installation = new EnvironmentGuard("REZEDUZ5_64", kelo::sim::TestDispatcher::installDirectory().c_str());
    }
    static void TearDownTestSuite() {
        delete installation;
        installation = nullptr;
    }

    // Saves the applet's configuration as `name` in the test's folder; its
    // bytes.
    std::string saveFile(Fg_Struct* fg, const std::string& name = "saved.mcf") {
        const std::string path = folder.file(name);
        EXPECT_EQ(this->library->Fg_saveConfig(fg, path.c_str()), 0) << name;
        return readBytes(path);
    }
    // Loads `bytes` as the configuration file `name` in the test's folder.
    int32_t loadFile(Fg_Struct* fg, const std::string& bytes, const std::string& name = "loaded.mcf") {
        const std::string path = folder.file(name);
        writeFile(path, bytes);
        return this->library->Fg_loadConfig(fg, path.c_str());
    }

    static inline EnvironmentGuard* installation = nullptr;
    TemporaryFolder folder;
};

} // namespace kelo::testing
