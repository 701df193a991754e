// The set path of every applet of the harness list, parameter by parameter on
// every port, against the simulated SDK's journal and counters:
//  - a set that succeeds calls the SDK's write once per design write and
//    reads nothing unless its own behaviour reads (the sets listed below); a
//    read of a design value it writes (the applet wrote it before) can fail
//    without refusing the set: the applet knows what it wrote;
//  - a set whose design write fails writes back each value it changed once,
//    newest first, and never a value that sends a pulse.
#include "kelo/sim/SimControl.h"
#include "kelo/testing/AppletLibraryTest.h"
#include "kelo/testing/ParameterTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using kelo::testing::AppletLibrary;
using kelo::testing::StartedApplet;

constexpr int32_t kInjected = -77;
constexpr int32_t kMaxPorts = 8;

// The sets whose own behaviour reads design values (not for a roll-back):
// every other set calls the SDK for its writes only.
const std::map<std::string, std::string> kReadingSets = {
    {"FG_CAMERASIMULATOR_WIDTH", "the simulator's rates read its line period back"},
    {"FG_CAMERASIMULATOR_HEIGHT", "the simulator's rates read its line period back"},
    {"FG_CAMERASIMULATOR_SELECT_MODE", "the simulator's rates read its line period back"},
    {"FG_CAMERASIMULATOR_FRAMERATE", "the simulator's rates read its line period back"},
    {"FG_CAMERASIMULATOR_LINERATE", "the simulator's rates read its line period back"},
    {"FG_CAMERASIMULATOR_PIXEL_FREQUENCY", "the simulator's rates read its active pixels back"},
    {"FG_SENSORWIDTH", "the link's pixel parallelism is read where the profile says so"},
    {"FG_TRIGGER_FRAMESPERSECOND", "the timing check reads the generators' delays and widths"},
    {"FG_TRIGGER_PULSEFORMGEN0_DELAY", "the timing check reads the generator's width"},
    {"FG_TRIGGER_PULSEFORMGEN1_DELAY", "the timing check reads the generator's width"},
    {"FG_TRIGGER_PULSEFORMGEN2_DELAY", "the timing check reads the generator's width"},
    {"FG_TRIGGER_PULSEFORMGEN3_DELAY", "the timing check reads the generator's width"},
    {"FG_TRIGGER_PULSEFORMGEN0_WIDTH", "the timing check reads the generator's delay"},
    {"FG_TRIGGER_PULSEFORMGEN1_WIDTH", "the timing check reads the generator's delay"},
    {"FG_TRIGGER_PULSEFORMGEN2_WIDTH", "the timing check reads the generator's delay"},
    {"FG_TRIGGER_PULSEFORMGEN3_WIDTH", "the timing check reads the generator's delay"},
    {"FG_TRIGGER_PULSEFORMGEN0_DOWNSCALE", "the timing check reads the generator's delay and width"},
    {"FG_TRIGGER_PULSEFORMGEN1_DOWNSCALE", "the timing check reads the generator's delay and width"},
    {"FG_TRIGGER_PULSEFORMGEN2_DOWNSCALE", "the timing check reads the generator's delay and width"},
    {"FG_TRIGGER_PULSEFORMGEN3_DOWNSCALE", "the timing check reads the generator's delay and width"},
    {"FG_TRIGGERIN_STATS_MINMAXFREQUENCY_CLEAR", "the clear flips the level it reads"},
    {"FG_DEBUGINENABLE", "the mode word keeps the output enable it reads"},
    {"FG_DEBUGOUTENABLE", "the mode word keeps the input enable it reads"},
};
// Of those, the sets whose own read is of a value they write: a failing
// read refuses them.
const std::set<std::string> kReadingWhatTheyWrite = {
    "FG_CAMERASIMULATOR_HEIGHT",
    "FG_CAMERASIMULATOR_SELECT_MODE",
    "FG_CAMERASIMULATOR_FRAMERATE",
    "FG_CAMERASIMULATOR_LINERATE",
    "FG_CAMERASIMULATOR_PIXEL_FREQUENCY",
    "FG_TRIGGERIN_STATS_MINMAXFREQUENCY_CLEAR",
    "FG_DEBUGINENABLE",
    "FG_DEBUGOUTENABLE",
};

// A writable number of one port as its parameter-info node describes it.
struct Row {
    int32_t port = 0;
    int32_t id = 0;
    std::string name;
    int32_t nodeType = 0;
};

bool isNumber(int32_t valueType) {
    return valueType == FG_TYPE_INT32 || valueType == FG_TYPE_UINT32 || valueType == FG_TYPE_INT64 ||
           valueType == FG_TYPE_UINT64 || valueType == FG_TYPE_DOUBLE;
}

using Bytes = std::array<unsigned char, 8>;

template <typename T> Bytes bytesOf(T v) {
    Bytes bytes{};
    std::memcpy(bytes.data(), &v, sizeof v);
    return bytes;
}

// Other values than `current` the node offers: the other enumeration
// entries, or the bounds, the middle and a step either way.
std::vector<Bytes> otherValues(const ParameterInfoNode& node, const Bytes& current) {
    std::vector<Bytes> out;
    const auto add = [&](const Bytes& candidate) {
        if (candidate != current && std::find(out.begin(), out.end(), candidate) == out.end()) {
            out.push_back(candidate);
        }
    };
    const auto integers = [&](auto min, auto max, auto inc) {
        using T = decltype(min);
        T now{};
        std::memcpy(&now, current.data(), sizeof now);
        const T step = inc > 0 ? inc : T{1};
        for (const T v : {static_cast<T>(now + step), static_cast<T>(now - step), min, max,
                          static_cast<T>(min + (max - min) / 2 / step * step)}) {
            if (v >= min && v <= max) {
                add(bytesOf(v));
            }
        }
    };
    switch (node.type) {
    case PI_NODE_ENUMERATION:
        for (int32_t i = 0; i < node.v.enumeration.entryCount; ++i) {
            add(bytesOf(node.v.enumeration.entryValues[i]));
        }
        break;
    case PI_NODE_UINT32:
        integers(node.v.u32.min, node.v.u32.max, node.v.u32.inc);
        break;
    case PI_NODE_INT32:
        integers(node.v.i32.min, node.v.i32.max, node.v.i32.inc);
        break;
    case PI_NODE_UINT64:
        integers(node.v.u64.min, node.v.u64.max, node.v.u64.inc);
        break;
    case PI_NODE_INT64:
        integers(node.v.i64.min, node.v.i64.max, node.v.i64.inc);
        break;
    case PI_NODE_DOUBLE: {
        double now = 0;
        std::memcpy(&now, current.data(), sizeof now);
        for (const double v : {node.v.dbl.min, node.v.dbl.max, (node.v.dbl.min + node.v.dbl.max) / 2, now / 2}) {
            if (std::isfinite(v) && v >= node.v.dbl.min && v <= node.v.dbl.max) {
                add(bytesOf(v));
            }
        }
        break;
    }
    default:
        break;
    }
    return out;
}

// A write that sends a pulse, as the families declare their pulse
// registers: the area and 8-bit gray trigger blocks' clears, resets and
// software trigger pulse on 2 (0 and 1 are levels); the line scan's software
// trigger, the min/max clear (a flip of a level), the shading coefficient
// loads and the debug points' insert and injected pixel act on every write
// (the debug points write past the frame); the analysers' clear is raised
// with 1.
bool sendsPulse(const kelo::sim::JournalEntry& write) {
    const auto endsWith = [&](std::string_view tail) { return write.name.ends_with(tail); };
    if (endsWith("_SoftwareTrgPulse") || endsWith("_ClearMinMax_Value") || endsWith("_LoadCoefficients") ||
        endsWith("_Insert") || endsWith("_Inject_WritePixel")) {
        return true;
    }
    if (endsWith("_Mode") && (write.name.find("Clear") != std::string::npos ||
                              write.name.find("Reset") != std::string::npos || endsWith("_SoftwareTrigger_Mode"))) {
        return write.value == "2";
    }
    return endsWith("_Analyzer_Clear_Value") && write.value == "1";
}

class SetPathTest : public kelo::testing::AppletLibraryTest<> {
  protected:
    void SetUp() override {
        AppletLibraryTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        applet = std::make_unique<StartedApplet>(*library);
        ASSERT_TRUE(applet->started()) << "start result " << applet->startResult();
    }

    std::vector<Row> writableNumbers() {
        std::vector<Row> rows;
        for (int32_t port = 0; port < kMaxPorts; ++port) {
            const ParameterInfoNode* first = library->Fg_getParameterInfo(applet->fg(), port);
            if (first == nullptr) {
                break;
            }
            kelo::testing::walk(first, [&](const ParameterInfoNode& node) {
                if (kelo::testing::valueTypeOfNode(node.type) != 0 && node.access != PI_ACCESS_RO &&
                    node.id < 1000000) {
                    rows.push_back({port, node.id, node.name != nullptr ? node.name : "?", node.type});
                }
            });
        }
        return rows;
    }

    const ParameterInfoNode* nodeOf(const Row& row) {
        return kelo::testing::nodeOf(library->Fg_getParameterInfo(applet->fg(), row.port), row.id);
    }
    bool get(const Row& row, Bytes& value) {
        value = {};
        return applet->get(row.id, value.data(), static_cast<uint32_t>(row.port),
                           kelo::testing::valueTypeOfNode(row.nodeType)) == 0;
    }
    int32_t set(const Row& row, const Bytes& value) {
        return applet->set(row.id, value.data(), static_cast<uint32_t>(row.port),
                           kelo::testing::valueTypeOfNode(row.nodeType));
    }

    std::unique_ptr<StartedApplet> applet;
};

// Every writable number of every port set to the value it reads, once to
// let the applet write it, then again with every read of what the first
// set wrote failing: the set is taken and calls the SDK once per write.
TEST_P(SetPathTest, ASetCallsTheSdkForItsWritesAndNeedsNoReadOfWhatItWrote) {
    size_t sets = 0;
    for (const Row& row : writableNumbers()) {
        SCOPED_TRACE(row.name + " on port " + std::to_string(row.port));
        Bytes value;
        kelo::sim::clearJournal();
        if (!get(row, value) || set(row, value) != 0) {
            continue; // a setter the start-up state refuses its own value
        }
        std::set<std::string> written;
        for (const kelo::sim::JournalEntry& entry : kelo::sim::journal()) {
            written.insert(entry.name);
        }
        for (const std::string& name : written) {
            kelo::sim::failReads(name, kInjected);
        }
        kelo::sim::clearJournal();
        const uint64_t callsBefore = kelo::sim::sdkCallCount();
        const uint64_t writesBefore = kelo::sim::sdkCallCount("Fg_setParameterWithType");
        const uint64_t readsBefore = kelo::sim::sdkCallCount("Fg_getParameterWithType");
        const int32_t result = set(row, value);
        const uint64_t calls = kelo::sim::sdkCallCount() - callsBefore;
        const uint64_t writes = kelo::sim::sdkCallCount("Fg_setParameterWithType") - writesBefore;
        const uint64_t reads = kelo::sim::sdkCallCount("Fg_getParameterWithType") - readsBefore;
        for (const std::string& name : written) {
            kelo::sim::clearFailReads(name);
        }
        if (kReadingWhatTheyWrite.contains(row.name)) {
            continue;
        }
        ++sets;
        EXPECT_EQ(result, 0) << "a read of a value the set wrote before failed it";
        EXPECT_EQ(writes, kelo::sim::journal().size());
        if (!kReadingSets.contains(row.name)) {
            EXPECT_EQ(reads, 0u);
        }
        // The debug points look their parameters up by name at every call.
        if (!row.name.starts_with("FG_DEBUG")) {
            EXPECT_EQ(calls, writes + reads);
        }
    }
    EXPECT_GT(sets, 0u);
    RecordProperty("sets", static_cast<int>(sets));
}

// Every writable number of every port moved to another value its node
// offers, with each design parameter the move writes failing in turn: what
// the set writes after the failure (its write backs) names each value once,
// in the reverse order of their first changes, and sends no pulse.
TEST_P(SetPathTest, AFailedSetWritesEachChangedValueBackOnceAndNeverAPulse) {
    size_t failures = 0;
    size_t writtenBack = 0;
    for (const Row& row : writableNumbers()) {
        SCOPED_TRACE(row.name + " on port " + std::to_string(row.port));
        Bytes current;
        const ParameterInfoNode* node = nodeOf(row);
        if (node == nullptr || !get(row, current)) {
            continue;
        }
        // The first other value the set takes, and the design values it writes.
        std::vector<kelo::sim::JournalEntry> learnt;
        Bytes moved{};
        for (const Bytes& candidate : otherValues(*node, current)) {
            kelo::sim::clearJournal();
            if (set(row, candidate) == 0) {
                learnt = kelo::sim::journal();
                moved = candidate;
                break;
            }
        }
        if (learnt.empty()) {
            continue;
        }
        std::vector<std::string> names;
        for (const kelo::sim::JournalEntry& entry : learnt) {
            if (std::find(names.begin(), names.end(), entry.name) == names.end()) {
                names.push_back(entry.name);
            }
        }
        for (const std::string& failing : names) {
            SCOPED_TRACE("failing " + failing);
            set(row, current);
            kelo::sim::clearJournal();
            kelo::sim::failWrites(failing, kInjected);
            const int32_t result = set(row, moved);
            kelo::sim::clearFailWrites(failing);
            const std::vector<kelo::sim::JournalEntry> made = kelo::sim::journal();
            const auto failed =
                std::find_if(made.begin(), made.end(), [&](const kelo::sim::JournalEntry& e) { return e.result != 0; });
            if (failed == made.end()) {
                continue; // not written from this state
            }
            ++failures;
            EXPECT_NE(result, 0);
            std::set<std::pair<std::string, uint32_t>> back;
            // Newest first: each number written back was first changed
            // before the one written back ahead of it.
            auto lastFirstChange = failed;
            for (auto entry = failed + 1; entry != made.end(); ++entry) {
                ++writtenBack;
                EXPECT_TRUE(back.emplace(entry->name, entry->dma).second)
                    << entry->name << "@" << entry->dma << " written back twice";
                EXPECT_FALSE(sendsPulse(*entry)) << entry->name << "=" << entry->value << " written back";
                if (!isNumber(entry->valueType)) {
                    continue; // tables go back whole, as their module keeps them
                }
                const auto firstChange = std::find_if(made.begin(), failed, [&](const kelo::sim::JournalEntry& e) {
                    return e.name == entry->name && e.dma == entry->dma;
                });
                EXPECT_LT(firstChange, lastFirstChange)
                    << entry->name << "@" << entry->dma << " written back out of order";
                lastFirstChange = firstChange;
            }
        }
        set(row, current);
    }
    RecordProperty("failures", static_cast<int>(failures));
    RecordProperty("writtenBack", static_cast<int>(writtenBack));
}

INSTANTIATE_TEST_SUITE_P(Applets, SetPathTest, ::testing::ValuesIn(kelo::testing::appletList(KELO_HARNESS_APPLETS)),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
