// A started DuoLineRgb on the simulated board (the shared applet fixture),
// with set and get helpers by parameter name and the port's parameter-info
// nodes.
#pragma once

#include "DuoLineRgb.h"

#include <features/framework/ParameterRanges.h>

#include <kelo/testing/AppletTest.h>
#include <kelo/testing/GoldenFile.h>

#include <string>

namespace kelo::duolinergb::test {

using kelo::features::Param;

inline int32_t id(Param p) {
    return kelo::features::idOf(p);
}

struct DuoLineRgbLibrary {
    static constexpr const char* kName = "DuoLineRgb";
    using Wrapper = DuoLineRgb;
};

class DuoLineRgbTest : public kelo::testing::AppletTest<DuoLineRgbLibrary> {
  protected:
    // Without its start-up defaults unless a test asks for them.
    void start(int32_t flags = 0) { AppletTest::start(flags); }

    // The parameter-info node of a parameter on a port.
    ParameterInfoNode* node(Param p, int32_t port) {
        return kelo::features::findNode(wrapper().parameterNodeIndex, port, id(p));
    }

    int32_t setInt(Param p, int32_t value, uint32_t dma) { return started->set(id(p), &value, dma, FG_TYPE_INT32); }
    int32_t setDouble(Param p, double value, uint32_t dma) { return started->set(id(p), &value, dma, FG_TYPE_DOUBLE); }
    int32_t getInt(Param p, uint32_t dma) {
        int32_t value = -99;
        EXPECT_EQ(started->get(id(p), &value, dma, FG_TYPE_INT32), 0) << id(p);
        return value;
    }
    double getDouble(Param p, uint32_t dma) {
        double value = -99.0;
        EXPECT_EQ(started->get(id(p), &value, dma, FG_TYPE_DOUBLE), 0) << id(p);
        return value;
    }

    std::string save() { return AppletTest::save("saved.mcf"); }
    int32_t load(const std::string& bytes) { return AppletTest::load("loaded.mcf", bytes); }
};

// DuoLineRgb's golden files, in its tests' golden folder.
inline void expectGolden(const std::string& name, const std::string& actual) {
    kelo::testing::expectGoldenIn(KELO_DLR_GOLDEN_DIR, name, actual);
}

} // namespace kelo::duolinergb::test
