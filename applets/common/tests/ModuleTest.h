// The module tests' fixture: one of the purpose-built area applets (one,
// two or four cameras; camera i is process i on DMA i, the trigger block is
// the process after the cameras), started without start-up defaults, with
// the names its writes go to. A test that checks one camera's writes runs
// it on the first and on the last camera, so a camera beyond the first must
// show its writes reaching its own process's parameters.
#pragma once

#include "FamilyIds.h"

#include <features/families/ComposedApplet.h>

#include <kelo/testing/AppletTest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace kelo::features::test {

using kelo::testing::CallerValue;

// The camera a case runs on: the layout's first or its last.
enum Camera : uint32_t { First, Last };

inline const double kNaN = std::numeric_limits<double>::quiet_NaN();
inline const double kInfinity = std::numeric_limits<double>::infinity();

using namespace ids;

struct Layout {
    const char* applet;
    uint32_t cameras;
};

inline constexpr Layout kLayouts[] = {
    {"OneCameraTestApplet", 1}, {"TwoCamerasTestApplet", 2}, {"FourCamerasTestApplet", 4}};

inline std::string layoutName(const ::testing::TestParamInfo<Layout>& info) {
    return info.param.applet;
}

class ModuleTest : public ::testing::TestWithParam<Layout>, public kelo::testing::AppletSession {
  protected:
    static void SetUpTestSuite() { openSuite(); }
    static void TearDownTestSuite() { closeSuite(); }

    void SetUp() override {
        dispatcher->configureLogger(std::string("kelo.wrapper.") + GetParam().applet, 11, 4);
        open(GetParam().applet);
        start();
        kelo::sim::clearJournal();
    }
    void TearDown() override { close(); }

    Applet& applet() { return wrapperAs<Applet>(); }
    ProcessCache& cache(uint32_t dma = 0) { return applet().cameras.at(dma).cache; }
    ParameterInfoNode* node(uint32_t port, int32_t id) {
        return applet().parameterNodeIndex.at(static_cast<int32_t>(port)).at(id);
    }

    uint32_t cameras() const { return GetParam().cameras; }
    // The last camera: the first one again in the one-camera layout.
    uint32_t last() const { return GetParam().cameras - 1; }
    // The first and the last camera (once when they are the same).
    std::vector<uint32_t> ends() const { return last() == 0 ? std::vector<uint32_t>{0} : std::vector{0u, last()}; }

    // "Device1_Process<dma>_" + rest + "@" + dma: a write to the camera's own process.
    static std::string camera(uint32_t dma, const std::string& rest) {
        return "Device1_Process" + std::to_string(dma) + "_" + rest + "@" + std::to_string(dma);
    }
    // The name in the trigger block, without the DMA.
    std::string triggerName(const std::string& rest) const {
        return "Device1_Process" + std::to_string(cameras()) + "_Trigger_" + rest;
    }
    // A write to the trigger block for the camera on `dma`.
    std::string trigger(uint32_t dma, const std::string& rest) const {
        return triggerName(rest) + "@" + std::to_string(dma);
    }
    // A write to the camera's own part of the trigger block: "TriggerCam<dma>_" + rest.
    std::string triggerCam(uint32_t dma, const std::string& rest) const {
        return trigger(dma, "TriggerCam" + std::to_string(dma) + "_" + rest);
    }
};

} // namespace kelo::features::test

// Runs a ModuleTest suite on each layout.
#define KELO_ON_EVERY_LAYOUT(Suite)                                                                                    \
    INSTANTIATE_TEST_SUITE_P(Layouts, Suite, ::testing::ValuesIn(kelo::features::test::kLayouts),                      \
                             kelo::features::test::layoutName)
