// A started SoloAreaBayer on the simulated board.
#pragma once

#include "SoloAreaBayer.h"

#include <kelo/testing/AppletTest.h>

#include <string>

namespace kelo::soloareabayer::test {

// Gives AppletTest the library name to load and the wrapper type to cast the started applet to.
struct SoloAreaBayerLibrary {
    static constexpr const char* kName = "SoloAreaBayer";
    using Wrapper = kelo::soloareabayer::SoloAreaBayer;
};

using SoloAreaBayerTest = kelo::testing::AppletTest<SoloAreaBayerLibrary>;

// Compares the text with the golden file of that name under KELO_SAB_GOLDEN_DIR.
inline void expectGolden(const std::string& name, const std::string& actual) {
    kelo::testing::expectGoldenIn(KELO_SAB_GOLDEN_DIR, name, actual);
}

} // namespace kelo::soloareabayer::test
