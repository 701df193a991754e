// SoloLineRgb started on the simulated board (without its start-up defaults
// unless a test asks for them), with the calls the tests make through the
// exported interface and the board's journal of internal writes.
#pragma once

#include "OneCameraAppletTest.h"
#include "SoloLineRgb.h"

namespace kelo::sololinergb::test {

using namespace kelo::features::test;
using namespace kelo::features::test::ids;

using SoloLineRgbLibrary = OneCameraLibrary<SoloLineRgb, "SoloLineRgb", KELO_SLR_GOLDEN_DIR>;
using SoloLineRgbTest = OneCameraAppletTest<SoloLineRgbLibrary>;

} // namespace kelo::sololinergb::test
