// The fixture of the tests that run over a list of applets: an applet that
// is not built is skipped, and each test finds the simulated board reset and
// the applet's library open. A test that uses it links the simulated board.
#pragma once

#include <kelo/sim/SimControl.h>
#include <kelo/testing/AppletLibrary.h>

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

template <typename Param = std::string> class AppletLibraryTest : public ::testing::TestWithParam<Param> {
  protected:
    void SetUp() override {
        const std::string name = appletName(this->GetParam());
        const std::string path = appletPath(name);
        if (!std::filesystem::exists(path)) {
            GTEST_SKIP() << name << " is not built";
        }
        kelo::sim::reset();
        library = std::make_unique<AppletLibrary>(path);
    }

    std::unique_ptr<AppletLibrary> library;
};

} // namespace kelo::testing
