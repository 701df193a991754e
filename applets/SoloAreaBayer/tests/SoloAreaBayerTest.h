// A started SoloAreaBayer on the simulated board.
#pragma once

#include "FgQvWrapperImpl.h"

#include <kelo/testing/AppletTest.h>

#include <string>

namespace kelo::soloareabayer::test {

// Same library name as the fixture header, but the wrapper here is FgQvWrapperImpl.
struct SoloAreaBayer {
    static constexpr const char* kName = "SoloAreaBayer";
    using Wrapper = FgQvWrapperImpl;
};

using SoloAreaBayerTest = kelo::testing::AppletTest<SoloAreaBayer>;

// Only builds the path of a golden file; it compares nothing.
inline std::string golden(const std::string& name) {
    return std::string(KELO_SAB_GOLDEN_DIR) + "/" + name;
}

} // namespace kelo::soloareabayer::test
