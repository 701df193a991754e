// A started DuoAreaBayer without start-up defaults, with helpers to set and
// get through the exported interface and to read the simulated board's
// journal of internal writes.
#pragma once

#include "DuoAreaBayerFixture.h"

#include <string>
#include <vector>

namespace kelo::duoareabayer::test {

using kelo::testing::CallerValue;

class ImagePathTest : public DuoAreaBayerTest {
  protected:
    void SetUp() override {
        DuoAreaBayerTest::SetUp();
        start();
        kelo::sim::clearJournal();
    }

    ParameterInfoNode* node(int32_t port, int32_t id) { return wrapper().parameterNodeIndex.at(port).at(id); }
};

// "Device1_Process<camera>_" + rest + "=" + value + "@" + dma.
inline std::string camera(uint32_t dma, const std::string& rest) {
    return "Device1_Process" + std::to_string(dma) + "_" + rest + "@" + std::to_string(dma);
}
inline std::string trigger(uint32_t dma, const std::string& rest) {
    return "Device1_Process2_Trigger_" + rest + "@" + std::to_string(dma);
}

} // namespace kelo::duoareabayer::test
