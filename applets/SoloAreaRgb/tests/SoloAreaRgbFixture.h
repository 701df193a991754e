// SoloAreaRgb started on the simulated board (without its start-up defaults
// unless a test asks for them), with the calls the tests make through the
// exported interface and the board's journal of internal writes.
#pragma once

#include "OneCameraAppletTest.h"
#include "SoloAreaRgb.h"

#include <string>

namespace kelo::soloareargb::test {

using namespace kelo::features::test::ids;
using kelo::features::test::camera;
using kelo::features::test::Lines;

using SoloAreaRgbLibrary =
    kelo::features::test::OneCameraLibrary<kelo::soloareargb::SoloAreaRgb, "SoloAreaRgb", KELO_SAR_GOLDEN_DIR>;

class SoloAreaRgbTest : public kelo::features::test::OneCameraAppletTest<SoloAreaRgbLibrary> {
  protected:
    // Starts on the embedded package with one text replaced, opened by file
    // name from the test's folder.
    void startPatched(const std::string& from, const std::string& to) {
        startWithPackage("Mk2/SoloAreaRgb.hap", packageWith(from, to));
        kelo::sim::clearJournal();
    }
};

} // namespace kelo::soloareargb::test
