// Shared by the start-up tests: after a failed start nothing that was
// acquired stays acquired; a working folder for the package files.
#pragma once

#include "kelo/sim/SimControl.h"
#include "kelo/testing/EnvironmentGuard.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kelo::core::testing {

inline void expectNothingHeld() {
    EXPECT_EQ(kelo::sim::packageOpens(), kelo::sim::packageReleases());
    EXPECT_EQ(kelo::sim::openPackageCount(), 0u);
    EXPECT_EQ(kelo::sim::liveInnerHandles(), 0u);
    EXPECT_EQ(kelo::sim::sdkLibraryLoads(), kelo::sim::sdkLibraryUnloads());
}

// Runs the test body in a fresh folder that becomes the working directory,
// since the package file name is relative.
class WorkingFolder {
  public:
    WorkingFolder() : previous_(std::filesystem::current_path()) { std::filesystem::current_path(folder_.path()); }
    ~WorkingFolder() { std::filesystem::current_path(previous_); }
    const kelo::testing::TemporaryFolder& folder() const { return folder_; }

  private:
    kelo::testing::TemporaryFolder folder_;
    std::filesystem::path previous_;
};

} // namespace kelo::core::testing
