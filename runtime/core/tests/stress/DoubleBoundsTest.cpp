// Every double parameter of every applet of the harness list set to the
// minimum and the maximum its parameter-info node publishes, on every port:
// the set is taken, the file a save writes loads into a fresh applet, the
// fresh applet reports the value back (within the file's 12 significant
// digits) and saves the same bytes again. A bound that is not a short
// decimal (999.9999999999999) is written rounded outside the range; the
// setter that reads it back must take it as the bound.
//
// Parameters read-only at the start are reached from the states listed
// below (the camera simulator's rate modes), where the applet has them. A
// bound that the state's other values rule out (a generator delay beyond the
// trigger period, a width beyond the generator's counter, a rate beyond what
// the simulator's line allows) is refused by the set; it is listed in the
// test's "refused" property and not round-tripped.
#include "kelo/sim/SimControl.h"
#include "kelo/testing/AppletLibraryTest.h"
#include "kelo/testing/EnvironmentGuard.h"
#include "kelo/testing/ParameterTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using kelo::testing::AppletLibrary;
using kelo::testing::StartedApplet;

constexpr int32_t kMaxPorts = 8;

// A state some double parameters are writable only in: 32-bit sets by name,
// applied on every port. A state whose names the applet lacks is skipped.
struct State {
    const char* what;
    std::vector<std::pair<const char*, int32_t>> settings;
};

const State kStates[] = {
    {"the start", {}},
    {"the simulator in line-rate mode", {{"FG_CAMERASIMULATOR_SELECT_MODE", 1}}},
    {"the simulator in frame-rate mode", {{"FG_CAMERASIMULATOR_SELECT_MODE", 2}}},
};

std::string printable(double v) {
    std::ostringstream out;
    out.precision(17);
    out << v;
    return out.str();
}

class DoubleBoundsTest : public kelo::testing::AppletLibraryTest<> {
  protected:
    // A fresh applet in the state; null (with a failure) when it does not
    // start, and null quietly when the applet lacks the state's parameters.
    std::unique_ptr<StartedApplet> startIn(const State& state) {
        auto applet = std::make_unique<StartedApplet>(*library);
        EXPECT_TRUE(applet->started()) << "start result " << applet->startResult();
        if (!applet->started()) {
            return nullptr;
        }
        for (const auto& [name, value] : state.settings) {
            const int32_t id = library->Fg_getParameterIdByName(applet->fg(), name);
            if (id <= 0) {
                return nullptr;
            }
            for (int32_t port = 0; port < portCount(*applet); ++port) {
                EXPECT_EQ(applet->set(id, &value, static_cast<uint32_t>(port), FG_TYPE_INT32), 0)
                    << name << " = " << value << " on port " << port;
            }
        }
        return applet;
    }

    int32_t portCount(StartedApplet& applet) {
        int32_t ports = 0;
        while (ports < kMaxPorts && library->Fg_getParameterInfo(applet.fg(), ports) != nullptr) {
            ++ports;
        }
        return ports;
    }

    // The writable double features of each port, as (port, id, name).
    std::vector<std::tuple<int32_t, int32_t, std::string>> writableDoubles(StartedApplet& applet) {
        std::vector<std::tuple<int32_t, int32_t, std::string>> out;
        for (int32_t port = 0; port < portCount(applet); ++port) {
            kelo::testing::walk(library->Fg_getParameterInfo(applet.fg(), port), [&](const ParameterInfoNode& node) {
                if (node.type == PI_NODE_DOUBLE && node.access != PI_ACCESS_RO) {
                    out.emplace_back(port, node.id, node.name != nullptr ? node.name : "?");
                }
            });
        }
        return out;
    }

    double get(StartedApplet& applet, int32_t id, int32_t port) {
        double value = NAN;
        EXPECT_EQ(applet.get(id, &value, static_cast<uint32_t>(port), FG_TYPE_DOUBLE), 0);
        return value;
    }

    // One bound of one parameter, from a fresh applet in the state; false
    // when the set refused it.
    bool roundTrip(const State& state, int32_t port, int32_t id, bool maximum) {
        std::unique_ptr<StartedApplet> applet = startIn(state);
        if (applet == nullptr) {
            return true;
        }
        const ParameterInfoNode* node = kelo::testing::nodeOf(library->Fg_getParameterInfo(applet->fg(), port), id);
        EXPECT_NE(node, nullptr);
        if (node == nullptr) {
            return true;
        }
        const double bound = maximum ? node->v.dbl.max : node->v.dbl.min;
        SCOPED_TRACE(std::string(maximum ? "maximum " : "minimum ") + printable(bound));
        const int32_t result = applet->set(id, &bound, static_cast<uint32_t>(port), FG_TYPE_DOUBLE);
        if (result != 0) {
            refused << node->name << "@" << port << (maximum ? " max " : " min ") << printable(bound) << " (" << result
                    << ") ";
            return false;
        }
        const double value = get(*applet, id, port);
        const std::string saved = folder.file("saved.mcf");
        EXPECT_EQ(library->Fg_saveConfig(applet->fg(), saved.c_str()), 0);
        applet.reset();

        StartedApplet fresh(*library);
        EXPECT_TRUE(fresh.started());
        if (!fresh.started()) {
            return true;
        }
        EXPECT_EQ(library->Fg_loadConfig(fresh.fg(), saved.c_str()), 0);
        const double loaded = get(fresh, id, port);
        // The file holds 12 significant digits.
        EXPECT_LE(std::fabs(loaded - value), std::fabs(value) * 1e-11)
            << "set " << printable(value) << ", loaded " << printable(loaded);
        const std::string savedBack = folder.file("saved-back.mcf");
        EXPECT_EQ(library->Fg_saveConfig(fresh.fg(), savedBack.c_str()), 0);
        EXPECT_EQ(kelo::testing::readFile(savedBack), kelo::testing::readFile(saved));
        return true;
    }

    std::ostringstream refused;
    kelo::testing::TemporaryFolder folder;
};

TEST_P(DoubleBoundsTest, EveryDoubleAtItsPublishedBoundsLoadsIntoAFreshApplet) {
    std::set<std::pair<int32_t, int32_t>> done;
    size_t roundTrips = 0;
    for (const State& state : kStates) {
        std::vector<std::tuple<int32_t, int32_t, std::string>> doubles;
        {
            std::unique_ptr<StartedApplet> applet = startIn(state);
            if (applet == nullptr) {
                ASSERT_FALSE(HasFailure()) << state.what;
                continue;
            }
            doubles = writableDoubles(*applet);
        }
        for (const auto& [port, id, name] : doubles) {
            if (!done.insert({port, id}).second) {
                continue;
            }
            SCOPED_TRACE(name + " on port " + std::to_string(port) + " from " + state.what);
            for (const bool maximum : {false, true}) {
                roundTrips += roundTrip(state, port, id, maximum) ? 1 : 0;
            }
        }
    }
    // The applets of the area and line families publish doubles on every
    // port (gains, rates, trigger times); the runtime's test applets none.
    if (GetParam().find("TestApplet") == std::string::npos || GetParam().find("Camera") != std::string::npos) {
        EXPECT_GT(roundTrips, 0u);
    }
    RecordProperty("roundTrips", static_cast<int>(roundTrips));
    RecordProperty("refused", refused.str());
}

// The simulator's pixel frequency and select mode moved with each SDK call
// of the set failing in turn: whatever the set answers, the getter (which
// reads the design) and the saved file show the state from before.
TEST_P(DoubleBoundsTest, ASimulatorSetWhoseLaterCallFailsLeavesGetterAndFileAsBefore) {
    StartedApplet applet(*library);
    ASSERT_TRUE(applet.started());
    const int32_t frequencyId = library->Fg_getParameterIdByName(applet.fg(), "FG_CAMERASIMULATOR_PIXEL_FREQUENCY");
    const int32_t modeId = library->Fg_getParameterIdByName(applet.fg(), "FG_CAMERASIMULATOR_SELECT_MODE");
    if (frequencyId <= 0 || modeId <= 0) {
        GTEST_SKIP() << GetParam() << " has no camera simulator";
    }
    const std::string file = folder.file("state.mcf");
    const auto observed = [&] {
        double frequency = 0;
        int32_t mode = 0;
        EXPECT_EQ(applet.get(frequencyId, &frequency, 0, FG_TYPE_DOUBLE), 0);
        EXPECT_EQ(applet.get(modeId, &mode, 0, FG_TYPE_INT32), 0);
        EXPECT_EQ(library->Fg_saveConfig(applet.fg(), file.c_str()), 0);
        return printable(frequency) + " " + std::to_string(mode) + "\n" + kelo::testing::readFile(file);
    };
    double frequency = 0;
    ASSERT_EQ(applet.get(frequencyId, &frequency, 0, FG_TYPE_DOUBLE), 0);
    frequency /= 2;
    // Another rate mode than the one in force at the start.
    int32_t startMode = 0;
    ASSERT_EQ(applet.get(modeId, &startMode, 0, FG_TYPE_INT32), 0);
    const int32_t otherMode = startMode == 1 ? 2 : 1;
    const struct {
        const char* what;
        int32_t id;
        const void* value;
        int32_t type;
    } moves[] = {{"pixel frequency halved", frequencyId, &frequency, FG_TYPE_DOUBLE},
                 {"another rate mode", modeId, &otherMode, FG_TYPE_INT32}};
    for (const auto& move : moves) {
        SCOPED_TRACE(move.what);
        const std::string before = observed();
        const uint64_t start = kelo::sim::sdkCallCount();
        ASSERT_EQ(applet.set(move.id, move.value, 0, move.type), 0);
        const uint64_t calls = kelo::sim::sdkCallCount() - start;
        ASSERT_NE(observed(), before);
        // Back to the state from before, through a save of it.
        const std::string back = folder.file("before.mcf");
        kelo::testing::writeFile(back, before.substr(before.find('\n') + 1));
        ASSERT_EQ(library->Fg_loadConfig(applet.fg(), back.c_str()), 0);
        ASSERT_EQ(observed(), before);
        for (uint64_t call = 1; call <= calls; ++call) {
            SCOPED_TRACE("failing call " + std::to_string(call) + " of " + std::to_string(calls));
            kelo::sim::failNthSdkCall(kelo::sim::sdkCallCount() + call, -77);
            const int32_t result = applet.set(move.id, move.value, 0, move.type);
            kelo::sim::failNthSdkCall(0, 0);
            if (result == 0) {
                // A read the setter may stand failed: the move was made.
                ASSERT_EQ(library->Fg_loadConfig(applet.fg(), back.c_str()), 0);
            }
            EXPECT_EQ(observed(), before) << "result " << result;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Applets, DoubleBoundsTest,
                         ::testing::ValuesIn(kelo::testing::appletList(KELO_HARNESS_APPLETS)),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
