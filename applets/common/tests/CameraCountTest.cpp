// One feature module serving a one-, a two- and a four-camera applet: each
// camera's writes go to that camera's own internal parameters (its process,
// its index in the trigger block, its DMA), as the simulated board's journal
// shows.
#include "ModuleTest.h"

namespace kelo::features::test {
namespace {

class CameraCountTest : public ModuleTest {
  protected:
    int32_t setUInt(int32_t id, uint32_t value, uint32_t dma) { return started->set(id, &value, dma, FG_TYPE_UINT32); }
    static std::string buffer(uint32_t dma, const char* part) {
        return "Device1_Process" + std::to_string(dma) + "_Buffer_0_" + part;
    }
    static std::string camera(uint32_t dma) { return std::to_string(dma); }
};

TEST_P(CameraCountTest, EachCamerasGeometryWritesGoToItsOwnProcess) {
    const uint32_t cameras = GetParam().cameras;
    for (uint32_t dma = 0; dma < cameras; ++dma) {
        kelo::sim::clearJournal();
        ASSERT_EQ(setUInt(FG_WIDTH, 512, dma), 0) << "DMA " << dma;
        const std::string at = "@" + camera(dma);
        // The sensor width is the line end without a mirror.
        const std::vector<std::string> expected = {
            buffer(dma, "SensorWidth") + "=512" + at, buffer(dma, "XMirror") + "=0" + at,
            buffer(dma, "PixelFormat") + "=8" + at,   buffer(dma, "XLength") + "=512" + at,
            buffer(dma, "XOffset") + "=0" + at,       buffer(dma, "YLength") + "=1024" + at,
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
    // Started in SetUp without the defaults; start once more with them.
    started.reset();
    kelo::sim::reset();
    start(0);
    const uint32_t cameras = GetParam().cameras;
    std::vector<size_t> writesPerCamera(cameras, 0);
    for (const kelo::sim::JournalEntry& entry : kelo::sim::journal()) {
        ASSERT_LT(entry.dma, cameras) << entry.name;
        // Besides its own, a camera writes the board's shared state: the
        // timeout, the trigger inputs and the digital outputs.
        const std::string own[] = {
            "Device1_Process" + camera(entry.dma) + "_",
            triggerName("TriggerCam" + camera(entry.dma) + "_"),
            triggerName("TriggerOutput_CameraControl" + camera(entry.dma) + "_"),
            triggerName("Monitoring_CheckForMissingFrame_Cam" + camera(entry.dma) + "_"),
        };
        const std::string shared[] = {"FG_TIMEOUT", triggerName("TriggerInput_"),
                                      triggerName("TriggerOutput_SelectOutput_")};
        const auto startsWithAny = [&entry](const auto& prefixes) {
            return std::any_of(std::begin(prefixes), std::end(prefixes),
                               [&entry](const std::string& prefix) { return entry.name.starts_with(prefix); });
        };
        EXPECT_TRUE(startsWithAny(own) || startsWithAny(shared)) << entry.name << "@" << entry.dma;
        writesPerCamera[entry.dma] += startsWithAny(own) ? 1 : 0;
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

KELO_ON_EVERY_LAYOUT(CameraCountTest);

} // namespace
} // namespace kelo::features::test
