// The image selector's published ranges are fixed: a GenICam client reads a
// port's XML once, when it connects, and must then still offer every phase
// of a period set later. On every applet of the harness list with the image
// selector, every camera port publishes the phase 0..255 and the period
// 1..256 (tree and XML) whatever the other holds, the setters refuse a
// phase not below the period and a period not above the phase, and the
// files of the states they reach load into a fresh applet in either order of
// the two keys.
#include "PortXml.h"

#include <kelo/sim/SimControl.h>
#include <kelo/sim/TestDispatcher.h>
#include <kelo/testing/AppletLibrary.h>
#include <kelo/testing/AppletListTest.h>
#include <kelo/testing/EnvironmentGuard.h>
#include <kelo/testing/GoldenFile.h>
#include <kelo/testing/ParameterTree.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

namespace {

// A selector's published bounds as signed values; the -1 defaults stay in place when a read fails,
// so a failed read never equals kPeriodRange or kPhaseRange. The defaulted == compares both
// bounds.
struct SelectorRange {
    int64_t minimum = -1;
    int64_t maximum = -1;
    bool operator==(const SelectorRange&) const = default;
};

// Lets gtest print a mismatched range as "minimum..maximum", for example "1..256".
std::ostream& operator<<(std::ostream& out, const SelectorRange& range) {
    return out << range.minimum << ".." << range.maximum;
}

// The bounds are the same whatever the other key holds. The rule that the phase stays below the
// period is kept only by the setters, not by these ranges.
constexpr SelectorRange kPeriodRange{1, 256};
constexpr SelectorRange kPhaseRange{0, 255};

// A state of one port's image selector.
struct SelectorState {
    uint32_t period;
    uint32_t phase;
};

// The file with each port's phase line before its period line; empty when
// a section lacks the pair.
std::string phaseBeforePeriod(const std::string& file, int32_t ports) {
    // Works on a copy. Each section must hold a period line followed directly by a phase line,
    // both ending in CRLF. For example, "FG_IMG_SELECT_PERIOD=10\r\nFG_IMG_SELECT=5\r\n" becomes
    // "FG_IMG_SELECT=5\r\nFG_IMG_SELECT_PERIOD=10\r\n".
    std::string swapped = file;
    int32_t pairs = 0;
    for (size_t at = swapped.find("FG_IMG_SELECT_PERIOD="); at != std::string::npos;
         at = swapped.find("FG_IMG_SELECT_PERIOD=", at + 1)) {
        const size_t periodEnd = swapped.find("\r\n", at);
        // A period line without CRLF leaves both ends at npos, so periodEnd + 2 is never used to
        // search.
        const size_t phaseEnd = periodEnd == std::string::npos ? periodEnd : swapped.find("\r\n", periodEnd + 2);
        // The "FG_IMG_SELECT=" prefix cannot match a period line, because "_" follows SELECT
        // there. The check therefore demands the phase line immediately after the period line.
        if (phaseEnd == std::string::npos || swapped.compare(periodEnd + 2, 14, "FG_IMG_SELECT=") != 0) {
            return "";
        }
        const std::string period = swapped.substr(at, periodEnd + 2 - at);
        const std::string phase = swapped.substr(periodEnd + 2, phaseEnd - periodEnd);
        // Both substrings keep their CRLF, so the replacement has the same length as the span it
        // replaces and later offsets stay valid.
        swapped.replace(at, phaseEnd + 2 - at, phase + period);
        // The next search starts at phaseEnd + 2, past the period line that was just moved.
        // Without this skip, the same pair would be found again and swapped back.
        at = phaseEnd + 1;
        ++pairs;
    }
    // A pair count that differs from the port count also yields "". The caller's
    // ASSERT_FALSE(empty) then fails.
    return pairs == ports ? swapped : "";
}

class ImageSelectorRangesTest : public kelo::testing::AppletListTest<> {
  protected:
    void SetUp() override {
        AppletListTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        applet = start();
        ASSERT_NE(applet, nullptr);
        period = library->Fg_getParameterIdByName(applet->fg(), "FG_IMG_SELECT_PERIOD");
        phase = library->Fg_getParameterIdByName(applet->fg(), "FG_IMG_SELECT");
        // Fg_getParameterIdByName returns an id of 0 or below when the applet lacks the parameter.
        // Such applets are skipped, not failed.
        if (period <= 0 || phase <= 0) {
            GTEST_SKIP() << GetParam() << " has no image selector";
        }
        // Counts the sections "[Port A]", "[Port B]", and so on, in a freshly saved file. The
        // count stops at the first missing letter.
        const std::string fresh = saveFile(applet->fg(), "fresh.mcf");
        while (fresh.find("[Port " + std::string(1, static_cast<char>('A' + ports)) + "]") != std::string::npos) {
            ++ports;
        }
        ASSERT_GT(ports, 0);
    }

    // Returns null after recording a failure when the start fails, so callers must check it with
    // ASSERT_NE.
    std::unique_ptr<kelo::testing::StartedApplet> start() {
        auto started = std::make_unique<kelo::testing::StartedApplet>(*library);
        EXPECT_TRUE(started->started()) << "start result " << started->startResult();
        return started->started() ? std::move(started) : nullptr;
    }

    // The value is passed by address as FG_TYPE_UINT32 on the given port.
    int32_t set(kelo::testing::StartedApplet& on, int32_t id, uint32_t value, int32_t port) {
        return on.set(id, &value, static_cast<uint32_t>(port), FG_TYPE_UINT32);
    }

    // Each field stays 0 when its get fails, and the failure is recorded.
    SelectorState state(kelo::testing::StartedApplet& on, int32_t port) {
        SelectorState read{0, 0};
        EXPECT_EQ(on.get(period, &read.period, static_cast<uint32_t>(port), FG_TYPE_UINT32), 0);
        EXPECT_EQ(on.get(phase, &read.phase, static_cast<uint32_t>(port), FG_TYPE_UINT32), 0);
        return read;
    }

    SelectorRange treeRange(kelo::testing::StartedApplet& on, int32_t id, int32_t port) {
        // Reads the port's parameter-info tree. A missing node, or one of another type, yields the
        // default -1..-1 range.
        const ParameterInfoNode* node = kelo::testing::nodeOf(library->Fg_getParameterInfo(on.fg(), port), id);
        if (node == nullptr || node->type != PI_NODE_UINT32) {
            ADD_FAILURE() << "port " << port << ": no unsigned node " << id;
            return {};
        }
        return {node->v.u32.min, node->v.u32.max};
    }

    // The ranges as the port's tree publishes them and as a GenICam client
    // reads them from the port's XML.
    void expectFixedRanges(kelo::testing::StartedApplet& on, int32_t port, const std::string& when) {
        SCOPED_TRACE("port " + std::to_string(port) + " " + when);
        EXPECT_EQ(treeRange(on, period, port), kPeriodRange);
        EXPECT_EQ(treeRange(on, phase, port), kPhaseRange);
#ifdef KELO_HAVE_ARAVIS
        std::string xml = kelo::features::test::portXml(*library, on.fg(), port);
        // Parses the port's XML as a GenICam client would.
        ArvGc* genicam = arv_gc_new(nullptr, xml.data(), xml.size());
        // On a failed parse, ASSERT_NE returns from this void method before the unref.
        ASSERT_NE(genicam, nullptr);
        EXPECT_EQ(genicamRange(genicam, "FG_IMG_SELECT_PERIOD"), kPeriodRange);
        EXPECT_EQ(genicamRange(genicam, "FG_IMG_SELECT"), kPhaseRange);
        g_object_unref(genicam);
#endif
    }

#ifdef KELO_HAVE_ARAVIS
    // The maximum is read only if the minimum was read without error. Any error is recorded,
    // cleared, and leaves the unread bound at -1.
    static SelectorRange genicamRange(ArvGc* genicam, const char* name) {
        ArvGcNode* node = arv_gc_get_node(genicam, name);
        if (node == nullptr || !ARV_IS_GC_INTEGER(node)) {
            ADD_FAILURE() << name << " is no integer node of the XML";
            return {};
        }
        GError* error = nullptr;
        SelectorRange range;
        range.minimum = arv_gc_integer_get_min(ARV_GC_INTEGER(node), &error);
        if (error == nullptr) {
            range.maximum = arv_gc_integer_get_max(ARV_GC_INTEGER(node), &error);
        }
        if (error != nullptr) {
            ADD_FAILURE() << name << ": " << error->message;
            g_clear_error(&error);
        }
        return range;
    }
#endif

    // Started in SetUp. The two parameter ids and the port count are also found there and are
    // shared by both tests.
    std::unique_ptr<kelo::testing::StartedApplet> applet;
    int32_t period = 0;
    int32_t phase = 0;
    int32_t ports = 0;
};

// The period is set before the phase at each step because the setters check the pair. Phase 10
// against period 10, and period 5 against phase 5, are both equal values and are refused. Setting
// the period to 256 first makes room for phase 255.
TEST_P(ImageSelectorRangesTest, EveryCameraPortPublishesFixedRangesWhileTheSettersCheckThePair) {
    for (int32_t port = 0; port < ports; ++port) {
        expectFixedRanges(*applet, port, "fresh");
        EXPECT_EQ(set(*applet, period, 10, port), 0);
        EXPECT_EQ(set(*applet, phase, 5, port), 0);
        // A phase not below the period, and a period not above the phase,
        // change nothing.
        EXPECT_EQ(set(*applet, phase, 10, port), FG_ERROR_VALUE_RANGE);
        EXPECT_EQ(set(*applet, period, 5, port), FG_ERROR_VALUE_RANGE);
        const SelectorState read = state(*applet, port);
        EXPECT_EQ(read.period, 10u);
        EXPECT_EQ(read.phase, 5u);
        expectFixedRanges(*applet, port, "at period 10, phase 5");
        EXPECT_EQ(set(*applet, period, 256, port), 0);
        EXPECT_EQ(set(*applet, phase, 255, port), 0);
        expectFixedRanges(*applet, port, "at period 256, phase 255");
    }
}

// Each state is reached on its own freshly started applet, setting the period and then the phase
// on every port.
TEST_P(ImageSelectorRangesTest, FilesOfReachedStatesLoadIntoAFreshAppletWhateverTheKeyOrder) {
    for (const SelectorState reached : {SelectorState{1, 0}, SelectorState{2, 1}, SelectorState{10, 5},
                                        SelectorState{256, 0}, SelectorState{256, 255}}) {
        const std::string label =
            "period " + std::to_string(reached.period) + ", phase " + std::to_string(reached.phase);
        SCOPED_TRACE(label);
        auto source = start();
        ASSERT_NE(source, nullptr);
        for (int32_t port = 0; port < ports; ++port) {
            ASSERT_EQ(set(*source, period, reached.period, port), 0);
            ASSERT_EQ(set(*source, phase, reached.phase, port), 0);
        }
        const std::string saved = saveFile(source->fg());
        // The same file with every port's phase line moved before its period line.
        const std::string swapped = phaseBeforePeriod(saved, ports);
        ASSERT_FALSE(swapped.empty()) << "every section holds the period, then the phase";
        for (const std::string* file : {&saved, &swapped}) {
            auto fresh = start();
            ASSERT_NE(fresh, nullptr);
            EXPECT_EQ(loadFile(fresh->fg(), *file), 0) << (file == &saved ? "as saved" : "phase first");
            // Re-saving after either load must reproduce the saved file exactly, so the key order
            // read from the file never changes what is written back.
            EXPECT_EQ(saveFile(fresh->fg(), "again.mcf"), saved);
            for (int32_t port = 0; port < ports; ++port) {
                const SelectorState read = state(*fresh, port);
                EXPECT_EQ(read.period, reached.period) << "port " << port;
                EXPECT_EQ(read.phase, reached.phase) << "port " << port;
                expectFixedRanges(*fresh, port, "loaded");
            }
        }
    }
}

// Each instance is named after its applet, taken from the harness list.
INSTANTIATE_TEST_SUITE_P(Applets, ImageSelectorRangesTest,
                         ::testing::ValuesIn(kelo::testing::appletList(KELO_HARNESS_APPLETS)),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
