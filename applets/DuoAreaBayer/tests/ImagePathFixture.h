// A started DuoAreaBayer without start-up defaults, with helpers to set and
// get through the exported interface and to read the simulated board's
// journal of internal writes.
#pragma once

#include "DuoAreaBayerFixture.h"

#include <string>
#include <vector>

namespace kelo::duoareabayer::test {

// A value as a caller passes it: a 32-bit integer or a double.
struct CallerValue {
    bool isDouble = false;
    int64_t integer = 0;
    double real = 0.0;

    CallerValue(int64_t v) : integer(v) {}
    CallerValue(int v) : integer(v) {}
    CallerValue(double v) : isDouble(true), real(v) {}
};

class ImagePathTest : public DuoAreaBayerTest {
  protected:
    void SetUp() override {
        DuoAreaBayerTest::SetUp();
        start();
        kelo::sim::clearJournal();
    }

    int32_t set(int32_t id, CallerValue value, uint32_t dma) {
        if (value.isDouble) {
            return started->set(id, &value.real, dma, FG_TYPE_DOUBLE);
        }
        const auto narrow = static_cast<int32_t>(value.integer);
        return started->set(id, &narrow, dma, FG_TYPE_INT32);
    }
    int32_t getInt(int32_t id, uint32_t dma) {
        int32_t value = -1;
        EXPECT_EQ(started->get(id, &value, dma, FG_TYPE_INT32), 0) << id;
        return value;
    }
    double getDouble(int32_t id, uint32_t dma) {
        double value = -1;
        EXPECT_EQ(started->get(id, &value, dma, FG_TYPE_DOUBLE), 0) << id;
        return value;
    }
    // The journal since the last call, then cleared.
    std::vector<std::string> writes() {
        std::vector<std::string> lines = kelo::sim::journalLines();
        kelo::sim::clearJournal();
        return lines;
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
