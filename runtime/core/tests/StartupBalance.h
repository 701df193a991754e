// Checks shared by the start-up tests: after a failed start nothing that was
// acquired stays acquired.
#pragma once

#include "kelo/sim/SimControl.h"

#include <gtest/gtest.h>

namespace kelo::core::testing {

inline void expectNothingHeld() {
    EXPECT_EQ(kelo::sim::packageOpens(), kelo::sim::packageReleases());
    EXPECT_EQ(kelo::sim::openPackageCount(), 0u);
    EXPECT_EQ(kelo::sim::liveInnerHandles(), 0u);
    EXPECT_EQ(kelo::sim::sdkLibraryLoads(), kelo::sim::sdkLibraryUnloads());
}

} // namespace kelo::core::testing
