// A one-camera applet started on the simulated board (without its start-up
// defaults unless a test asks for them), with the calls the tests make
// through the exported interface and the board's journal of internal writes.
// Each applet's fixture is this over its library.
#pragma once

#include "FamilyIds.h"

#include <features/families/CameraCache.h>

#include <kelo/testing/AppletTest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

namespace kelo::features::test {

using Lines = std::vector<std::string>;

inline bool wrote(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A value set on a freshly started applet and the result the set gives.
struct SetCase {
    int32_t id;
    int32_t value;
    int32_t result;
};

inline std::string camera(const std::string& rest);

// A text as a template argument.
template <size_t N> struct FixedText {
    char text[N];
    constexpr FixedText(const char (&from)[N]) { std::copy_n(from, N, text); }
};

// An applet's library as the fixture wants it: its wrapper class, its name
// and the folder of its golden files.
template <class AppletWrapper, FixedText Name, FixedText GoldenDir> struct OneCameraLibrary {
    static constexpr const char* kName = Name.text;
    static constexpr const char* kGoldenDir = GoldenDir.text;
    using Wrapper = AppletWrapper;
};

template <class Library> class OneCameraAppletTest : public kelo::testing::AppletTest<Library> {
  protected:
    static void expectGolden(const std::string& name, const std::string& actual) requires requires {
        Library::kGoldenDir;
    }
    { kelo::testing::expectGoldenIn(Library::kGoldenDir, name, actual); }

    // Starts the applet and forgets the start-up's writes.
    void start(int32_t flags = 1) {
        kelo::testing::AppletTest<Library>::start(flags);
        kelo::sim::clearJournal();
    }

    int32_t set(int32_t id, int32_t value) { return this->setInt(id, value, 0); }
    int32_t set(int32_t id, double value) { return this->setDouble(id, value, 0); }
    uint64_t design(const std::string& name) {
        return kelo::sim::readValue(this->started->board(), name, 0).unsignedValue;
    }

    kelo::features::ProcessCache& cache() { return this->wrapper().cameras[0].cache; }
    ParameterInfoNode* node(int32_t id) { return this->wrapper().parameterNodeIndex.at(0).at(id); }

    // Each case on a freshly started applet: the value taken, or refused
    // with the value in force kept and nothing written.
    void expectEachSetFromAFreshStart(std::span<const SetCase> cases) {
        for (const SetCase& r : cases) {
            start();
            const int32_t before = this->getInt(r.id, 0);
            EXPECT_EQ(set(r.id, r.value), r.result) << r.id << " = " << r.value;
            EXPECT_EQ(this->getInt(r.id, 0), r.result == 0 ? r.value : before) << r.id;
            if (r.result != 0) {
                EXPECT_EQ(this->writes(), Lines{}) << r.id << " = " << r.value;
            }
            this->started.reset();
        }
    }

    // The sensor width is taken only while the link's pixel parallelism
    // reads; a failed read refuses the width with the board's code.
    void expectAFailedParallelismReadRefusesTheSensorWidth() {
        start();
        kelo::sim::failNthSdkCall(kelo::sim::sdkCallCount() + 1, -77);
        EXPECT_EQ(set(ids::FG_SENSORWIDTH, 2048), -77);
        kelo::sim::failNthSdkCall(0, 0);
        EXPECT_EQ(this->writes(), Lines{});
        EXPECT_EQ(this->getInt(ids::FG_SENSORWIDTH, 0), 1024);
    }

    // In line-gap mode a simulator width of 1001 is applied in the
    // simulator's unit: `units` of them, read back as `width`.
    void expectTheSimulatorWidthInItsUnit(int32_t units, int32_t width) {
        start();
        ASSERT_EQ(set(ids::FG_CAMERASIMULATOR_SELECT_MODE, 0), 0);
        this->writes();
        ASSERT_EQ(set(ids::FG_CAMERASIMULATOR_WIDTH, 1001), 0);
        EXPECT_EQ(this->writes(), (Lines{camera("CameraSimulator_Size_ImageWidth=" + std::to_string(units)),
                                         camera("CameraSimulator_LineGap_Number=" + std::to_string(units))}));
        EXPECT_EQ(this->getInt(ids::FG_CAMERASIMULATOR_WIDTH, 0), width);
    }
};

// A write of the camera pipeline, and of the trigger I/O block, as the
// journal shows it.
inline std::string camera(const std::string& rest) {
    return "Device1_Process0_" + rest + "@0";
}
inline std::string block(const std::string& rest) {
    return "Device1_Process1_Trigger_" + rest + "@0";
}

} // namespace kelo::features::test
