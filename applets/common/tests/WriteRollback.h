// The roll-back sweep of a setter: it runs once to learn the internal
// writes it makes, then once with each of them failing, and checks that the
// setter reported the write's code and put back every cell it changed
// (cached values, the design state, the shared output table and the access
// modes of the parameter-info tree). Shared by the module tests and the
// applets' own tests.
#pragma once

#include <features/families/ComposedApplet.h>

#include <kelo/sim/SimControl.h>
#include <kelo/testing/AppletTest.h>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kelo::features::test {

struct RollbackCase {
    const char* what;
    int32_t id;
    kelo::testing::CallerValue value;
    uint32_t dma;
    std::vector<int32_t> readBack; // ids whose value must not change
};

// How the sweep reaches the applet: a fresh start (returning its wrapper),
// a set and a get through the exported interface.
struct RollbackAccess {
    std::function<Applet&()> restart;
    std::function<int32_t(int32_t id, kelo::testing::CallerValue value, uint32_t dma)> set;
    std::function<int32_t(int32_t id, void* value, uint32_t dma)> getInt;
};

inline void expectEveryFailingWriteRollsBack(const RollbackCase& c, const RollbackAccess& applet) {
    constexpr int32_t kInjected = -77;
    SCOPED_TRACE(c.what);
    const int32_t port = static_cast<int32_t>(c.dma);
    // The select-mode case starts in frame-rate mode with a line gap set
    // aside for the pixel-frequency mode.
    applet.restart().camera(port).state.cache.cameraSimulator().FG_CAMERASIMULATOR_LINE_GAP = 24;
    kelo::sim::clearJournal();
    ASSERT_EQ(applet.set(c.id, c.value, c.dma), 0);
    std::vector<std::string> names;
    for (const std::string& line : kelo::sim::journalLines()) {
        names.push_back(line.substr(0, line.find('=')));
    }
    ASSERT_FALSE(names.empty());

    for (size_t failing = 0; failing < names.size(); ++failing) {
        SCOPED_TRACE(names[failing]);
        Applet& wrapper = applet.restart();
        wrapper.camera(port).state.cache.cameraSimulator().FG_CAMERASIMULATOR_LINE_GAP = 24;
        std::vector<std::array<char, 8>> before;
        for (int32_t id : c.readBack) {
            std::array<char, 8> value{};
            ASSERT_EQ(applet.getInt(id, value.data(), c.dma), 0);
            before.push_back(value);
        }
        const CameraState state = wrapper.camera(port).state;
        const auto sources = wrapper.board().triggerOutputSources;
        std::map<int32_t, int32_t> access;
        for (const auto& [id, node] : wrapper.parameterNodeIndex.at(port)) {
            access[id] = node->access;
        }

        kelo::sim::clearJournal();
        kelo::sim::failWrites(names[failing], kInjected);
        const bool trashSwitch = names[failing].find("VirtualTrash") != std::string::npos;
        EXPECT_EQ(applet.set(c.id, c.value, c.dma), trashSwitch ? FG_ERROR_LIBRARY : kInjected);
        kelo::sim::clearFailWrites(names[failing]);

        for (size_t i = 0; i < c.readBack.size(); ++i) {
            std::array<char, 8> value{};
            ASSERT_EQ(applet.getInt(c.readBack[i], value.data(), c.dma), 0);
            EXPECT_EQ(value, before[i]) << c.readBack[i];
        }
        const CameraState& after = wrapper.camera(port).state;
        EXPECT_EQ(after.cache.cameraSimulator().running.width, state.cache.cameraSimulator().running.width);
        EXPECT_EQ(after.cache.cameraSimulator().running.lineGap, state.cache.cameraSimulator().running.lineGap);
        EXPECT_EQ(after.cache.cameraSimulator().running.height, state.cache.cameraSimulator().running.height);
        EXPECT_EQ(after.cache.cameraSimulator().running.frameGap, state.cache.cameraSimulator().running.frameGap);
        EXPECT_EQ(after.cache.cameraSimulator().running.frameRate, state.cache.cameraSimulator().running.frameRate);
        EXPECT_EQ(after.cache.whiteBalance().bayerPatternCode, state.cache.whiteBalance().bayerPatternCode);
        EXPECT_EQ(after.cache.cameraSimulator().FG_CAMERASIMULATOR_PIXEL_FREQUENCY,
                  state.cache.cameraSimulator().FG_CAMERASIMULATOR_PIXEL_FREQUENCY);
        EXPECT_EQ(after.cache.cameraSimulator().FG_CAMERASIMULATOR_LINERATE,
                  state.cache.cameraSimulator().FG_CAMERASIMULATOR_LINERATE);
        EXPECT_EQ(wrapper.board().triggerOutputSources, sources);
        for (const auto& [id, node] : wrapper.parameterNodeIndex.at(port)) {
            EXPECT_EQ(node->access, access[id]) << id;
        }
    }
}

} // namespace kelo::features::test
