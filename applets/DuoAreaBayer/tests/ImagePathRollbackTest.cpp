// A setter whose internal write fails reports the write's code and puts back
// every cell it changed: cached values, the shared output table, the
// simulator state and the access modes of the parameter-info tree.
#include "ImagePathFixture.h"

namespace kelo::duoareabayer::test {
namespace {

constexpr int32_t kInjected = -77;

struct RollbackCase {
    const char* what;
    int32_t id;
    CallerValue value;
    uint32_t dma;
    std::vector<int32_t> readBack; // ids whose value must not change
};

const RollbackCase kCases[] = {
    {"width", 100, 1000, 1, {100, 300, 200220}},
    {"pixel format", 200368, 835, 0, {200368}},
    {"vantage point", 300112, 1, 0, {300112}},
    {"output format", 700, 9, 1, {700}},
    {"white balance", 13010, 2.0, 0, {13010}},
    {"trigger input source", 8110, 5, 1, {8110}},
    {"digital output routing", 200386, 2, 1, {200386}},
    {"camera output", 200335, 20, 0, {200335}},
    {"multiply pulses", 300213, 9, 0, {300213}},
    {"simulator select mode", 200328, 0, 0, {200328, 30102, 30105, 200325, 30106}},
    {"simulator width", 30102, 600, 1, {30102}},
};

std::string nameOf(const std::string& line) {
    return line.substr(0, line.find('='));
}

TEST_F(ImagePathTest, AFailingWriteRestoresEveryChangedCell) {
    for (const RollbackCase& c : kCases) {
        SCOPED_TRACE(c.what);
        kelo::sim::reset();
        started.reset();
        start();
        const int32_t port = static_cast<int32_t>(c.dma);
        // The select-mode case starts in frame-rate mode with a line gap set
        // aside for the pixel-frequency mode.
        wrapper().camera(port).state.cache.FG_CAMERASIMULATOR_LINE_GAP = 24;
        kelo::sim::clearJournal();
        ASSERT_EQ(set(c.id, c.value, c.dma), 0);
        std::vector<std::string> names;
        for (const std::string& line : writes()) {
            names.push_back(nameOf(line));
        }
        ASSERT_FALSE(names.empty());

        for (size_t failing = 0; failing < names.size(); ++failing) {
            SCOPED_TRACE(names[failing]);
            kelo::sim::reset();
            started.reset();
            start();
            wrapper().camera(port).state.cache.FG_CAMERASIMULATOR_LINE_GAP = 24;
            std::vector<std::array<char, 8>> before;
            for (int32_t id : c.readBack) {
                std::array<char, 8> value{};
                ASSERT_EQ(started->get(id, value.data(), c.dma, FG_TYPE_INT32), 0);
                before.push_back(value);
            }
            const CameraState state = wrapper().camera(port).state;
            const auto sources = wrapper().triggerOutputSources;
            std::map<int32_t, int32_t> access;
            for (const auto& [id, node] : wrapper().parameterNodeIndex.at(port)) {
                access[id] = node->access;
            }

            kelo::sim::clearJournal();
            kelo::sim::failWrites(names[failing], kInjected);
            const bool trashSwitch = names[failing].find("VirtualTrash") != std::string::npos;
            EXPECT_EQ(set(c.id, c.value, c.dma), trashSwitch ? FG_ERROR_LIBRARY : kInjected);
            kelo::sim::clearFailWrites(names[failing]);

            for (size_t i = 0; i < c.readBack.size(); ++i) {
                std::array<char, 8> value{};
                ASSERT_EQ(started->get(c.readBack[i], value.data(), c.dma, FG_TYPE_INT32), 0);
                EXPECT_EQ(value, before[i]) << c.readBack[i];
            }
            const CameraState& after = wrapper().camera(port).state;
            EXPECT_EQ(after.design.simulatorWidth, state.design.simulatorWidth);
            EXPECT_EQ(after.design.simulatorLineGap, state.design.simulatorLineGap);
            EXPECT_EQ(after.design.simulatorHeight, state.design.simulatorHeight);
            EXPECT_EQ(after.design.simulatorFrameGap, state.design.simulatorFrameGap);
            EXPECT_EQ(after.design.simulatorFrameRate, state.design.simulatorFrameRate);
            EXPECT_EQ(after.design.bayerPatternCode, state.design.bayerPatternCode);
            EXPECT_EQ(after.cache.FG_CAMERASIMULATOR_PIXEL_FREQUENCY, state.cache.FG_CAMERASIMULATOR_PIXEL_FREQUENCY);
            EXPECT_EQ(after.cache.FG_CAMERASIMULATOR_LINERATE, state.cache.FG_CAMERASIMULATOR_LINERATE);
            EXPECT_EQ(wrapper().triggerOutputSources, sources);
            for (const auto& [id, node] : wrapper().parameterNodeIndex.at(port)) {
                EXPECT_EQ(node->access, access[id]) << id;
            }
        }
    }
}

TEST_F(ImagePathTest, ADefaultOrLoadedValueThatFailsIsDroppedQuietly) {
    // Without the throw flag a refused value changes nothing and reports
    // nothing; the set dispatch always passes the flag.
    ProcessCache& cache = wrapper().camera(0).state.cache;
    kelo::core::ParameterAccess access;
    access.process = 0;
    const int32_t zero = 0;
    access.value = const_cast<int32_t*>(&zero);
    access.throwOnError = false;
    const kelo::core::ParameterRow* multiply = wrapper().findRow(300213);
    ASSERT_NE(multiply, nullptr);
    EXPECT_NO_THROW(multiply->set(access));
    EXPECT_EQ(cache.FG_TRIGGER_MULTIPLY_PULSES, 1);
}

} // namespace
} // namespace kelo::duoareabayer::test
