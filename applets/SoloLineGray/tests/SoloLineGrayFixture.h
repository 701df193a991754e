// SoloLineGray started on the simulated board (without its start-up defaults
// unless a test asks for them), with the calls the tests make through the
// exported interface and the board's journal of internal writes.
#pragma once

#include "OneCameraAppletTest.h"
#include "SoloLineGray.h"

namespace kelo::sololinegray::test {

using namespace kelo::features::test;
using namespace kelo::features::test::ids;

using SoloLineGrayLibrary = OneCameraLibrary<SoloLineGray, "SoloLineGray", KELO_SLG_GOLDEN_DIR>;
using SoloLineGrayTest = OneCameraAppletTest<SoloLineGrayLibrary>;

} // namespace kelo::sololinegray::test
