// SoloLineRgb started on the simulated board (without its start-up defaults
// unless a test asks for them), with the calls the tests make through the
// exported interface and the board's journal of internal writes.
#pragma once

#include "OneCameraAppletTest.h"
#include "SoloLineRgb.h"

#include <string>

namespace kelo::sololinergb::test {

using namespace kelo::features::test::ids;
using kelo::features::test::block;
using kelo::features::test::camera;
using kelo::features::test::Lines;

struct SoloLineRgbLibrary {
    static constexpr const char* kName = "SoloLineRgb";
    using Wrapper = kelo::sololinergb::SoloLineRgb;
};

using SoloLineRgbTest = kelo::features::test::OneCameraAppletTest<SoloLineRgbLibrary>;

inline void expectGolden(const std::string& name, const std::string& actual) {
    kelo::testing::expectGoldenIn(KELO_SLR_GOLDEN_DIR, name, actual);
}

} // namespace kelo::sololinergb::test
