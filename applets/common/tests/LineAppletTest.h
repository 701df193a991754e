// The line scan family's tests run on the line applets themselves (the
// purpose-built test applets are area applets): one of them started on the
// simulated board, the calls by parameter, its cells and nodes through the
// applet base, and the names its writes go to. Camera i is process i on DMA
// i; the shared trigger I/O block is the process after the cameras.
#pragma once

#include <features/families/ComposedApplet.h>
#include <features/framework/ParameterRanges.h>

#include <kelo/testing/AppletTest.h>

#include <cstdint>
#include <ostream>
#include <string>

namespace kelo::features::test {

struct LineApplet {
    const char* name;
    uint32_t cameras;
};

inline std::string lineAppletName(const ::testing::TestParamInfo<LineApplet>& info) {
    return info.param.name;
}

inline void PrintTo(const LineApplet& applet, std::ostream* out) {
    *out << applet.name;
}

// What the fixtures share once the applet is open.
class LineAppletSession : public kelo::testing::AppletSession {
  protected:
    void openLineApplet(const char* name) {
        dispatcher->configureLogger(std::string("kelo.wrapper.") + name, 11, 4);
        open(name);
    }

    Applet& applet() { return wrapperAs<Applet>(); }
    ProcessCache& cache(uint32_t dma) { return applet().cameras.at(dma).cache; }
    // The parameter-info node of a parameter on a port.
    ParameterInfoNode* node(Param p, int32_t port) { return findNode(applet().parameterNodeIndex, port, idOf(p)); }

    using AppletSession::getDouble;
    using AppletSession::getInt;
    using AppletSession::setDouble;
    using AppletSession::setInt;
    int32_t setInt(Param p, int32_t value, uint32_t dma) { return setInt(idOf(p), value, dma); }
    int32_t setDouble(Param p, double value, uint32_t dma) { return setDouble(idOf(p), value, dma); }
    int32_t getInt(Param p, uint32_t dma) { return getInt(idOf(p), dma); }
    double getDouble(Param p, uint32_t dma) { return getDouble(idOf(p), dma); }
};

// A test run on each line applet of a list.
class EveryLineAppletTest : public ::testing::TestWithParam<LineApplet>, public LineAppletSession {
  protected:
    static void SetUpTestSuite() { openSuite(); }
    static void TearDownTestSuite() { closeSuite(); }
    void SetUp() override { openLineApplet(GetParam().name); }
    void TearDown() override { close(); }

    // The last camera's DMA: the first one's again in a one-camera applet.
    uint32_t last() const { return GetParam().cameras - 1; }
    // "Device1_Process<dma>_" + rest + "@" + dma: a write of the camera's own.
    static std::string camera(uint32_t dma, const std::string& rest) {
        return "Device1_Process" + std::to_string(dma) + "_" + rest + "@" + std::to_string(dma);
    }
    // The trigger I/O block's name, without the DMA.
    std::string blockName(const std::string& rest) const {
        return "Device1_Process" + std::to_string(GetParam().cameras) + "_Trigger_" + rest;
    }
    // A write to the trigger I/O block through `dma`.
    std::string block(uint32_t dma, const std::string& rest) const {
        return blockName(rest) + "@" + std::to_string(dma);
    }
};

} // namespace kelo::features::test

// Runs an EveryLineAppletTest suite on each applet of the list.
#define KELO_ON_LINE_APPLETS(Suite, ...)                                                                               \
    INSTANTIATE_TEST_SUITE_P(LineApplets, Suite, ::testing::Values(__VA_ARGS__), kelo::features::test::lineAppletName)
