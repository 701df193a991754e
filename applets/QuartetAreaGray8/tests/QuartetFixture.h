// A started QuartetAreaGray8 on the simulated board, with a package of the
// test's own when a test asks for one, and the journal as text.
#pragma once

#include "FgQvWrapperImpl.h"

#include <kelo/sim/SimControl.h>
#include <kelo/testing/AppletLibrary.h>
#include <kelo/testing/EnvironmentGuard.h>
#include <kelo/testing/GoldenFile.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kelo::quartetareagray8::test {

using kelo::features::idOf;
using kelo::features::Param;
using kelo::features::ProcessCache;

// Each test gets a fresh simulator and a freshly loaded applet library in SetUp; TearDown undoes
// this in reverse order and restores the working directory if a test changed it.
class QuartetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The simulator is reset before the library loads, so the journal and the simulator's
        // counters hold only what this test causes.
        kelo::sim::reset();
        library = std::make_unique<kelo::testing::AppletLibrary>(applet);
    }
    void TearDown() override {
        // The started applet was made from *library, so it is destroyed before the library.
        started.reset();
        library.reset();
        // savedDirectory is set only by a test that changes the working directory; empty means
        // there is nothing to restore.
        if (!savedDirectory.empty()) {
            std::filesystem::current_path(savedDirectory);
        }
    }

    // A failed ASSERT_TRUE returns only from this helper, not from the calling test, so a test
    // that must stop after a failed start needs its own check.
    void start(int32_t flags = 0) {
        started = std::make_unique<kelo::testing::StartedApplet>(*library, flags);
        ASSERT_TRUE(started->started()) << "start result " << started->startResult();
    }

    // Starts on the embedded package with one text replaced, opened by file
    // name from a folder of the test's own.
    void startWithPackageChange(const std::string& from, const std::string& to, int32_t flags = 0) {
        // Info fills size and bytes with the package embedded in the library, and the call must
        // return 0.
        uint64_t size = 0;
        const char* bytes = nullptr;
        ASSERT_EQ(library->Info(0x412, 0, 0, &size, &bytes), 0);
        std::string package(bytes, size);
        // Only the first occurrence of from is replaced, and the test fails here if from does not
        // occur at all.
        const size_t at = package.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        package.replace(at, from.size(), to);
        // The directory is saved before it is changed, so TearDown can switch back to it.
        savedDirectory = std::filesystem::current_path().string();
        // The changed package is written under the embedded package's file name, the working
        // directory moves to that folder, and the environment variable is set to an empty value;
        // start then opens the package by file name from there. The guard is kept in a member, so
        // the variable stays set until the fixture is destroyed.
        kelo::testing::writeFile(folder.file("QuartetAreaGray8.hap"), package);
        std::filesystem::current_path(folder.path());
        external = std::make_unique<kelo::testing::EnvironmentGuard>("__KELO_FORCE_EXTERNAL_HAP", "");
        start(flags);
    }

    FgQvWrapperImpl& wrapper() {
        // This needs a successful start. The applet pointer is cast first to the FgQvWrapper base
        // and then down to the implementation.
        return *static_cast<FgQvWrapperImpl*>(static_cast<kelo::core::FgQvWrapper*>(started->fg()->applet));
    }
    ProcessCache& cache(int32_t camera) { return wrapper().cameras[static_cast<size_t>(camera)].cache; }

    int32_t setInt(int32_t id, int32_t value, uint32_t dma) { return started->set(id, &value, dma, FG_TYPE_INT32); }
    int32_t setDouble(int32_t id, double value, uint32_t dma) { return started->set(id, &value, dma, FG_TYPE_DOUBLE); }
    // The value starts at -1, so a get that fails without writing returns -1, and the EXPECT
    // records the failure.
    int32_t getInt(int32_t id, uint32_t dma) {
        int32_t value = -1;
        EXPECT_EQ(started->get(id, &value, dma, FG_TYPE_INT32), 0) << id;
        return value;
    }
    double getDouble(int32_t id, uint32_t dma) {
        double value = -1;
        EXPECT_EQ(started->get(id, &value, dma, FG_TYPE_DOUBLE), 0) << id;
        return value;
    }

    // The journal since the last clear, one "name=value@dma" line each.
    static std::vector<std::string> writes() { return kelo::sim::journalLines(); }
    // Every line ends in a newline, including the last; an empty list gives an empty string.
    static std::string joined(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) {
            text += line + "\n";
        }
        return text;
    }

    static void expectGolden(const std::string& name, const std::string& actual) {
        kelo::testing::expectGoldenIn(KELO_QUARTET_GOLDEN_DIR, name, actual);
    }

    // The applet path is resolved when the fixture is constructed, so it is ready before SetUp
    // loads the library.
    const std::string applet = kelo::testing::appletPath("QuartetAreaGray8");
    std::unique_ptr<kelo::testing::AppletLibrary> library;
    std::unique_ptr<kelo::testing::StartedApplet> started;
    kelo::testing::TemporaryFolder folder;
    std::unique_ptr<kelo::testing::EnvironmentGuard> external;
    std::string savedDirectory;
};

} // namespace kelo::quartetareagray8::test
