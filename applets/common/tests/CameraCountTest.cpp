// One feature module serving a one-, a two- and a four-camera applet: each
// camera's writes go to that camera's own internal parameters (its process,
// its index in the trigger block, its DMA), as the simulated board's journal
// shows.
#include <kelo/sim/SimControl.h>
#include <kelo/sim/TestDispatcher.h>
#include <kelo/testing/AppletLibrary.h>
#include <kelo/testing/EnvironmentGuard.h>

#include <kelo/fg_applet.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kelo::features::test {
namespace {

constexpr int32_t FG_WIDTH = 100;
constexpr int32_t FG_TRIGGERIN_SRC = 8110;

struct Layout {
    const char* applet;
    uint32_t cameras; // processes 0 .. cameras-1, trigger block in process `cameras`
};

constexpr Layout kLayouts[] = {{"OneCameraTestApplet", 1}, {"TwoCamerasTestApplet", 2}, {"FourCamerasTestApplet", 4}};

class CameraCountTest : public ::testing::TestWithParam<Layout> {
  protected:
    static void SetUpTestSuite() {
        installation =
            new kelo::testing::EnvironmentGuard("REZEDUZ5_64", kelo::sim::TestDispatcher::installDirectory().c_str());
    }
    static void TearDownTestSuite() { delete installation; }

    void SetUp() override {
        kelo::sim::reset();
        library = std::make_unique<kelo::testing::AppletLibrary>(kelo::testing::appletPath(GetParam().applet));
        started = std::make_unique<kelo::testing::StartedApplet>(*library, 0);
        ASSERT_TRUE(started->started()) << "start result " << started->startResult();
    }
    void TearDown() override {
        started.reset();
        library.reset();
    }

    int32_t setUInt(int32_t id, uint32_t value, uint32_t dma) { return started->set(id, &value, dma, FG_TYPE_UINT32); }

    static std::string camera(uint32_t dma) { return std::to_string(dma); }
    static std::string buffer(uint32_t dma, const char* part) {
        return "Device1_Process" + camera(dma) + "_Buffer_0_" + part;
    }

    static inline kelo::testing::EnvironmentGuard* installation = nullptr;
    std::unique_ptr<kelo::testing::AppletLibrary> library;
    std::unique_ptr<kelo::testing::StartedApplet> started;
};

TEST_P(CameraCountTest, EachCamerasGeometryWritesGoToItsOwnProcess) {
    const uint32_t cameras = GetParam().cameras;
    for (uint32_t dma = 0; dma < cameras; ++dma) {
        kelo::sim::clearJournal();
        ASSERT_EQ(setUInt(FG_WIDTH, 512, dma), 0) << "DMA " << dma;
        const std::string at = "@" + camera(dma);
        // The sensor width (2048 by default) is the line end without a mirror.
        const std::vector<std::string> expected = {
            buffer(dma, "SensorWidth") + "=512" + at, buffer(dma, "XMirror") + "=0" + at,
            buffer(dma, "PixelFormat") + "=8" + at,   buffer(dma, "XLength") + "=512" + at,
            buffer(dma, "XOffset") + "=0" + at,       buffer(dma, "YLength") + "=768" + at,
            buffer(dma, "YOffset") + "=0" + at,
        };
        EXPECT_EQ(kelo::sim::journalLines(), expected) << "DMA " << dma;
    }
}

TEST_P(CameraCountTest, EachCamerasTriggerWritesGoToItsPlaceInTheTriggerBlock) {
    const uint32_t cameras = GetParam().cameras;
    const std::string trigger = "Device1_Process" + std::to_string(cameras) + "_Trigger_TriggerCam";
    for (uint32_t dma = 0; dma < cameras; ++dma) {
        kelo::sim::clearJournal();
        int32_t source = static_cast<int32_t>(dma) + 1;
        ASSERT_EQ(started->set(FG_TRIGGERIN_SRC, &source, dma, FG_TYPE_INT32), 0) << "DMA " << dma;
        EXPECT_EQ(kelo::sim::journalLines(),
                  std::vector<std::string>{trigger + camera(dma) +
                                           "_InputSelect_Select_Value=" + std::to_string(source) + "@" + camera(dma)});
    }
}

TEST_P(CameraCountTest, StartUpWritesEachCamerasDefaultsToItsOwnParameters) {
    // Started in SetUp with the defaults; start once more to read the journal
    // from the beginning.
    started.reset();
    kelo::sim::reset();
    started = std::make_unique<kelo::testing::StartedApplet>(*library, 0);
    ASSERT_TRUE(started->started());
    const uint32_t cameras = GetParam().cameras;
    std::vector<size_t> writesPerCamera(cameras, 0);
    for (const kelo::sim::JournalEntry& entry : kelo::sim::journal()) {
        ASSERT_LT(entry.dma, cameras) << entry.name;
        const std::string own = "Device1_Process" + camera(entry.dma) + "_";
        const std::string trigger =
            "Device1_Process" + std::to_string(cameras) + "_Trigger_TriggerCam" + camera(entry.dma) + "_";
        EXPECT_TRUE(entry.name.starts_with(own) || entry.name.starts_with(trigger)) << entry.name << "@" << entry.dma;
        ++writesPerCamera[entry.dma];
    }
    for (uint32_t dma = 1; dma < cameras; ++dma) {
        EXPECT_EQ(writesPerCamera[dma], writesPerCamera[0]) << "DMA " << dma;
    }
    EXPECT_GT(writesPerCamera[0], 0u);
}

TEST_P(CameraCountTest, ADmaBeyondTheLayoutWritesNothing) {
    kelo::sim::clearJournal();
    EXPECT_NE(setUInt(FG_WIDTH, 512, GetParam().cameras), 0);
    EXPECT_EQ(kelo::sim::journalLines(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Layouts, CameraCountTest, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<Layout>& info) { return std::string(info.param.applet); });

} // namespace
} // namespace kelo::features::test
