// DuoAreaRgb started on the simulated board (without its start-up defaults
// unless a test asks for them), with the calls the tests make through the
// exported interface and the board's journal of internal writes.
#pragma once

#include "FgQvWrapperImpl.h"

#include <kelo/sim/SimControl.h>
#include <kelo/testing/AppletLibrary.h>
#include <kelo/testing/EnvironmentGuard.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kelo::duoareargb::test {

class RgbTest : public ::testing::Test {
  protected:
    void SetUp() override { kelo::sim::reset(); }
    void TearDown() override {
        applet.reset();
        if (!homeDirectory.empty()) {
            std::filesystem::current_path(homeDirectory);
        }
    }

    // Starts the applet and forgets the start-up's writes.
    void start(int32_t flags = 1) {
        applet = std::make_unique<kelo::testing::StartedApplet>(library, flags);
        ASSERT_TRUE(applet->started()) << "start result " << applet->startResult();
        kelo::sim::clearJournal();
    }
    // Starts on the embedded package with one text replaced, opened by file
    // name from the test's folder.
    void startPatched(const std::string& from, const std::string& to) {
        uint64_t size = 0;
        const char* bytes = nullptr;
        ASSERT_EQ(library.Info(0x412, 0, 0, &size, &bytes), 0);
        std::string package(bytes, size);
        const size_t at = package.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        package.replace(at, from.size(), to);
        std::filesystem::create_directories(folder.path() + "/Mk2");
        kelo::testing::writeFile(folder.file("Mk2/DuoAreaRgb.hap"), package);
        homeDirectory = std::filesystem::current_path().string();
        std::filesystem::current_path(folder.path());
        external = std::make_unique<kelo::testing::EnvironmentGuard>("__KELO_FORCE_EXTERNAL_HAP", "");
        start();
    }

    int32_t setInt(int32_t id, int32_t value, uint32_t dma) { return applet->set(id, &value, dma, FG_TYPE_INT32); }
    int32_t setReal(int32_t id, double value, uint32_t dma) { return applet->set(id, &value, dma, FG_TYPE_DOUBLE); }
    int32_t getInt(int32_t id, uint32_t dma) {
        int32_t value = -1;
        EXPECT_EQ(applet->get(id, &value, dma, FG_TYPE_INT32), 0) << id;
        return value;
    }
    double getReal(int32_t id, uint32_t dma) {
        double value = -1.0;
        EXPECT_EQ(applet->get(id, &value, dma, FG_TYPE_DOUBLE), 0) << id;
        return value;
    }
    // The writes since the last call.
    std::vector<std::string> writes() {
        std::vector<std::string> lines = kelo::sim::journalLines();
        kelo::sim::clearJournal();
        return lines;
    }

    FgQvWrapperImpl& wrapper() {
        return *static_cast<FgQvWrapperImpl*>(static_cast<kelo::core::FgQvWrapper*>(applet->fg()->applet));
    }
    kelo::features::ProcessCache& cache(int32_t camera) { return wrapper().cameras[camera].cache; }
    ParameterInfoNode* node(int32_t port, int32_t id) { return wrapper().parameterNodeIndex.at(port).at(id); }

    kelo::testing::AppletLibrary library{kelo::testing::appletPath("DuoAreaRgb")};
    std::unique_ptr<kelo::testing::StartedApplet> applet;
    kelo::testing::TemporaryFolder folder;
    std::unique_ptr<kelo::testing::EnvironmentGuard> external;
    std::string homeDirectory;
};

// A QV write of camera `dma` as the journal shows it.
inline std::string qv(uint32_t dma, const std::string& rest) {
    return "Device1_Process" + std::to_string(dma) + "_" + rest + "@" + std::to_string(dma);
}

using Lines = std::vector<std::string>;

inline Lines operator+(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace kelo::duoareargb::test
