// SoloLineGray started on the simulated board (without its start-up defaults
// unless a test asks for them), with the calls the tests make through the
// exported interface and the board's journal of internal writes.
#pragma once

#include "OneCameraAppletTest.h"
#include "SoloLineGray.h"

#include <string>

namespace kelo::sololinegray::test {

using namespace kelo::features::test::ids;
using kelo::features::test::block;
using kelo::features::test::camera;
using kelo::features::test::Lines;

struct SoloLineGrayLibrary {
    static constexpr const char* kName = "SoloLineGray";
    using Wrapper = kelo::sololinegray::SoloLineGray;
};

using SoloLineGrayTest = kelo::features::test::OneCameraAppletTest<SoloLineGrayLibrary>;

inline void expectGolden(const std::string& name, const std::string& actual) {
    kelo::testing::expectGoldenIn(KELO_SLG_GOLDEN_DIR, name, actual);
}

} // namespace kelo::sololinegray::test
