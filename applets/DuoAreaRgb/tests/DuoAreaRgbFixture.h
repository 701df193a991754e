// DuoAreaRgb started on the simulated board (without its start-up defaults
// unless a test asks for them), with the calls the tests make through the
// exported interface and the board's journal of internal writes.
#pragma once

#include "DuoAreaRgb.h"
#include "FamilyIds.h"

#include <kelo/testing/AppletTest.h>

#include <string>
#include <vector>

namespace kelo::duoareargb::test {

using namespace kelo::features::test::ids;

struct DuoAreaRgbLibrary {
    static constexpr const char* kName = "DuoAreaRgb";
    using Wrapper = kelo::duoareargb::DuoAreaRgb;
};

class DuoAreaRgbTest : public kelo::testing::AppletTest<DuoAreaRgbLibrary> {
  protected:
    // Starts the applet and forgets the start-up's writes.
    void start(int32_t flags = 1) {
        AppletTest::start(flags);
        kelo::sim::clearJournal();
    }
    // Starts on the embedded package with one text replaced, opened by file
    // name from the test's folder.
    void startPatched(const std::string& from, const std::string& to) {
        startWithPackage("Mk2/DuoAreaRgb.hap", packageWith(from, to));
        kelo::sim::clearJournal();
    }

    kelo::features::ProcessCache& cache(int32_t camera) { return wrapper().cameras[camera].cache; }
    ParameterInfoNode* node(int32_t port, int32_t id) { return wrapper().parameterNodeIndex.at(port).at(id); }
};

// A QV write of camera `dma` as the journal shows it.
inline std::string qv(uint32_t dma, const std::string& rest) {
    return "Device1_Process" + std::to_string(dma) + "_" + rest + "@" + std::to_string(dma);
}

using Lines = std::vector<std::string>;

inline Lines operator+(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace kelo::duoareargb::test
