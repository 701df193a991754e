// A started DuoLineGray on the simulated board, its level-4 messages
// recorded.
#pragma once

#include "DuoLineGray.h"
#include "FamilyIds.h"

#include <kelo/testing/AppletTest.h>

#include <string>

namespace kelo::duolinegray::test {

using namespace kelo::features::test::ids;

// Gives the generic applet fixture this applet's name and wrapper type.
struct DuoLineGrayApplet {
    static constexpr const char* kName = "DuoLineGray";
    using Wrapper = DuoLineGray;
};

class DuoLineGrayTest : public kelo::testing::AppletTest<DuoLineGrayApplet> {
  protected:
    // The cache of one camera as the wrapper holds it, for checks beyond what get can read.
    kelo::features::ProcessCache& cache(int32_t camera) { return wrapper().cameras[camera].cache; }
    // Reads a design parameter by its full name from the simulated board through the given DMA, as
    // an unsigned value.
    uint64_t design(const std::string& name, uint32_t dma) {
        return kelo::sim::readValue(started->board(), name, dma).unsignedValue;
    }
};

inline void expectGolden(const std::string& name, const std::string& actual) {
    kelo::testing::expectGoldenIn(KELO_DLG_GOLDEN_DIR, name, actual);
}

} // namespace kelo::duolinegray::test
