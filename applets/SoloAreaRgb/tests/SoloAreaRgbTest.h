// SoloAreaRgb started on the simulated board (without its start-up defaults
// unless a test asks for them), with the calls the tests make through the
// exported interface and the board's journal of internal writes.
#pragma once

#include "FamilyIds.h"
#include "SoloAreaRgb.h"

#include <kelo/testing/AppletTest.h>

#include <string>
#include <vector>

namespace kelo::soloareargb::test {

using namespace kelo::features::test::ids;

struct SoloAreaRgbLibrary {
    static constexpr const char* kName = "SoloAreaRgb";
    using Wrapper = kelo::soloareargb::SoloAreaRgb;
};

using Lines = std::vector<std::string>;

class SoloAreaRgbTest : public kelo::testing::AppletTest<SoloAreaRgbLibrary> {
  protected:
    // Starts the applet and forgets the start-up's writes.
    void start(int32_t flags = 1) {
        AppletTest::start(flags);
        kelo::sim::clearJournal();
    }
    // Starts on the embedded package with one text replaced, opened by file
    // name from the test's folder.
    void startPatched(const std::string& from, const std::string& to) {
        startWithPackage("Mk2/SoloAreaRgb.hap", packageWith(from, to));
        kelo::sim::clearJournal();
    }

    int32_t set(int32_t id, int32_t value) { return setInt(id, value, 0); }
    int32_t set(int32_t id, double value) { return setDouble(id, value, 0); }
    uint64_t design(const std::string& name) { return kelo::sim::readValue(started->board(), name, 0).unsignedValue; }

    kelo::features::ProcessCache& cache() { return wrapper().cameras[0].cache; }
    ParameterInfoNode* node(int32_t id) { return wrapper().parameterNodeIndex.at(0).at(id); }
};

// A write of the camera pipeline as the journal shows it.
inline std::string camera(const std::string& rest) {
    return "Device1_Process0_" + rest + "@0";
}

inline void expectGolden(const std::string& name, const std::string& actual) {
    kelo::testing::expectGoldenIn(KELO_SAR_GOLDEN_DIR, name, actual);
}

} // namespace kelo::soloareargb::test
