// A started SoloAreaGray8 on the simulated board, with the temporary
// directory pointed at a folder of the test's own so that coefficient files
// left behind show.
#pragma once

#include "SoloAreaGray8.h"

#include <kelo/sim/PixioControl.h>
#include <kelo/sim/SimControl.h>
#include <kelo/testing/AppletLibrary.h>
#include <kelo/testing/EnvironmentGuard.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kelo::soloareagray8::test {

// Each test gets a freshly reset simulator, a freshly loaded applet library and a temporary folder
// of its own. TearDown then checks that releasing the applet left no images outstanding and no
// files in that folder.
class SoloAreaGray8Test : public ::testing::Test {
  protected:
    // Members are initialised in declaration order, so folder exists before its "tmp" subfolder is
    // made, and TMPDIR is set to a directory that already exists before any applet starts.
    SoloAreaGray8Test()
        : temporaryDirectory(makeFolder(folder.file("tmp"))),
          temporaryDirectoryGuard("TMPDIR", temporaryDirectory.c_str()) {}

    // Both simulators are reset before the library loads, so the journal and call counts a test
    // reads come from its own run.
    void SetUp() override {
        kelo::sim::reset();
        kelo::sim::pixio::reset();
        library = std::make_unique<kelo::testing::AppletLibrary>(kelo::testing::appletPath("SoloAreaGray8"));
    }
    void TearDown() override {
        // The started applet is built from *library, so it is destroyed first. The checks run only
        // after both are gone, so anything the applet releases on shutdown is counted.
        started.reset();
        library.reset();
        EXPECT_EQ(kelo::sim::pixio::outstandingImages(), 0u);
        EXPECT_TRUE(std::filesystem::is_empty(temporaryDirectory)) << "coefficient files left behind";
    }

    // A failed ASSERT here returns only from this helper; the calling test goes on unless it
    // checks for a fatal failure itself.
    void start(int32_t flags = 0) {
        started = std::make_unique<kelo::testing::StartedApplet>(*library, flags);
        ASSERT_TRUE(started->started()) << "start result " << started->startResult();
    }

    // This needs a successful start(). The cast goes through FgQvWrapper because that is the type
    // stored in the board's applet pointer.
    SoloAreaGray8& wrapper() {
        return *static_cast<SoloAreaGray8*>(static_cast<kelo::core::FgQvWrapper*>(started->fg()->applet));
    }

    // The setters return the applet's result code unchanged, so tests can assert on refusals as
    // well as on success.
    int32_t setInt(kelo::features::Param p, int32_t value) {
        return started->set(kelo::features::idOf(p), &value, 0, FG_TYPE_INT32);
    }
    int32_t setDouble(kelo::features::Param p, double value) {
        return started->set(kelo::features::idOf(p), &value, 0, FG_TYPE_DOUBLE);
    }
    int32_t setText(kelo::features::Param p, const std::string& value) {
        return started->set(kelo::features::idOf(p), value.c_str(), 0, FG_TYPE_CHAR_BUFFER);
    }
    int32_t getInt(kelo::features::Param p) {
        // The -1 preset makes a failed get visible. EXPECT is used instead of ASSERT, so the test
        // continues after a failure.
        int32_t value = -1;
        EXPECT_EQ(started->get(kelo::features::idOf(p), &value, 0, FG_TYPE_INT32), 0);
        return value;
    }
    double getDouble(kelo::features::Param p) {
        double value = -1;
        EXPECT_EQ(started->get(kelo::features::idOf(p), &value, 0, FG_TYPE_DOUBLE), 0);
        return value;
    }
    std::string getText(kelo::features::Param p) {
        // The buffer is kStringScratchSize characters long, and the returned string ends at the
        // first NUL the applet wrote.
        std::vector<char> buffer(kelo::core::kStringScratchSize);
        EXPECT_EQ(started->get(kelo::features::idOf(p), buffer.data(), 0, FG_TYPE_CHAR_BUFFER), 0);
        return buffer.data();
    }
    // This reads the named register at index 0 of the started board.
    kelo::sim::Value design(const std::string& name) { return kelo::sim::readValue(started->board(), name, 0); }

    static std::string makeFolder(const std::string& path) {
        // A folder that already exists is not an error for create_directory.
        std::filesystem::create_directory(path);
        return path;
    }

    // Declared first so that it is constructed before the two members that depend on its path.
    kelo::testing::TemporaryFolder folder;
    std::string temporaryDirectory;
    kelo::testing::EnvironmentGuard temporaryDirectoryGuard;
    std::unique_ptr<kelo::testing::AppletLibrary> library;
    std::unique_ptr<kelo::testing::StartedApplet> started;
};

} // namespace kelo::soloareagray8::test
