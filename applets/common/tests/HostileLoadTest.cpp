// Configuration files with one hostile number, on every applet of the
// harness list that is built: each number of a fresh applet's file in turn
// replaced by 0, -1, 4294967295 and the value just above the parameter's
// published maximum (for a real also "nan"). A load that refuses the value
// leaves the applet as it was (it saves the fresh file again); a load that
// takes it leaves a state whose file loads into a fresh applet and saves
// back the same.
#include <kelo/sim/SimControl.h>
#include <kelo/sim/TestDispatcher.h>
#include <kelo/testing/AppletLibrary.h>
#include <kelo/testing/AppletListTest.h>
#include <kelo/testing/EnvironmentGuard.h>
#include <kelo/testing/GoldenFile.h>
#include <kelo/testing/ParameterTree.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// One "name=value;" line of a port section whose value is a number.
struct NumberLine {
    int32_t port;
    std::string name;
    size_t valueBegin;
    size_t valueEnd;
};

std::vector<NumberLine> numberLines(const std::string& file) {
    std::vector<NumberLine> lines;
    int32_t port = -1;
    for (size_t begin = 0; begin < file.size();) {
        const size_t end = std::min(file.find("\r\n", begin), file.size());
        const std::string line = file.substr(begin, end - begin);
        if (line.starts_with("[Port ")) {
            ++port;
        } else if (const size_t equals = line.find('='); port >= 0 && equals != std::string::npos &&
                                                         line.size() > equals + 2 && line[equals + 1] != '\'' &&
                                                         line.back() == ';') {
            lines.push_back({port, line.substr(0, equals), begin + equals + 1, end - 1});
        }
        begin = end + 2;
    }
    return lines;
}

std::vector<std::string> linesOf(const std::string& file) {
    std::vector<std::string> lines;
    for (size_t begin = 0; begin < file.size();) {
        const size_t end = std::min(file.find("\r\n", begin), file.size());
        lines.push_back(file.substr(begin, end - begin));
        begin = end + 2;
    }
    return lines;
}

// The lines where two files differ, as "expected -> actual", for a report
// that names the values instead of printing both files.
std::string differences(const std::string& expected, const std::string& actual) {
    const std::vector<std::string> before = linesOf(expected);
    const std::vector<std::string> after = linesOf(actual);
    std::string report;
    for (size_t i = 0; i < std::max(before.size(), after.size()); ++i) {
        const std::string* was = i < before.size() ? &before[i] : nullptr;
        const std::string* is = i < after.size() ? &after[i] : nullptr;
        if (was == nullptr || is == nullptr || *was != *is) {
            report +=
                "\n  line " + std::to_string(i + 1) + ": " + (was ? *was : "(none)") + " -> " + (is ? *is : "(none)");
        }
    }
    return report;
}

std::string text(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

// The value just above the node's published maximum, empty where its type
// has none.
std::string aboveMaximum(const ParameterInfoNode& node) {
    switch (node.type) {
    case PI_NODE_UINT32:
        return std::to_string(uint64_t{node.v.u32.max} + 1);
    case PI_NODE_INT32:
        return std::to_string(int64_t{node.v.i32.max} + 1);
    case PI_NODE_UINT64:
        return node.v.u64.max == std::numeric_limits<uint64_t>::max() ? "" : std::to_string(node.v.u64.max + 1);
    case PI_NODE_INT64:
        return node.v.i64.max == std::numeric_limits<int64_t>::max() ? "" : std::to_string(node.v.i64.max + 1);
    case PI_NODE_DOUBLE:
        return text(std::nextafter(node.v.dbl.max, std::numeric_limits<double>::infinity()));
    case PI_NODE_ENUMERATION: {
        int32_t largest = std::numeric_limits<int32_t>::min();
        for (int32_t i = 0; i < node.v.enumeration.entryCount; ++i) {
            largest = std::max(largest, node.v.enumeration.entryValues[i]);
        }
        return node.v.enumeration.entryCount > 0 && largest < std::numeric_limits<int32_t>::max()
                   ? std::to_string(largest + 1)
                   : "";
    }
    default:
        return "";
    }
}

class HostileLoadTest : public kelo::testing::AppletListTest<> {
  protected:
    std::unique_ptr<kelo::testing::StartedApplet> start() {
        auto applet = std::make_unique<kelo::testing::StartedApplet>(*library);
        EXPECT_TRUE(applet->started()) << "start result " << applet->startResult();
        return applet;
    }
    std::string save(kelo::testing::StartedApplet& applet) { return saveFile(applet.fg()); }
    int32_t load(kelo::testing::StartedApplet& applet, const std::string& bytes) {
        return loadFile(applet.fg(), bytes);
    }
};

// Whether a value (in the node's value type) lies below the node's minimum,
// is not a number or is none of its entries: what no state of the other
// parameters lets a setter take.
bool belowOrBeside(const ParameterInfoNode& node, uint64_t bits) {
    const auto as = [&](auto value) {
        std::memcpy(&value, &bits, sizeof value);
        return value;
    };
    switch (node.type) {
    case PI_NODE_UINT32:
        return as(uint32_t{}) < node.v.u32.min;
    case PI_NODE_INT32:
        return as(int32_t{}) < node.v.i32.min;
    case PI_NODE_UINT64:
        return as(uint64_t{}) < node.v.u64.min;
    case PI_NODE_INT64:
        return as(int64_t{}) < node.v.i64.min;
    case PI_NODE_DOUBLE:
        return !(as(double{}) >= node.v.dbl.min);
    case PI_NODE_ENUMERATION:
        return std::find(node.v.enumeration.entryValues, node.v.enumeration.entryValues + node.v.enumeration.entryCount,
                         as(int32_t{})) == node.v.enumeration.entryValues + node.v.enumeration.entryCount;
    default:
        return false;
    }
}

TEST_P(HostileLoadTest, ARefusedNumberLeavesTheAppletAndATakenOneLoadsBack) {
    // Two applets serve every case: a refused load leaves the first as it
    // was, and a file that loaded is undone in both by loading the fresh
    // file again (a start costs more than all the loads of a key).
    std::unique_ptr<kelo::testing::StartedApplet> applet = start();
    std::unique_ptr<kelo::testing::StartedApplet> other = start();
    ASSERT_TRUE(applet->started() && other->started());
    const std::string fresh = save(*applet);
    const auto renew = [&](std::unique_ptr<kelo::testing::StartedApplet>& started) {
        if (load(*started, fresh) != 0 || save(*started) != fresh) {
            started = start();
        }
    };
    // Each case alters a key of the first port; the ports after it read
    // their sections with the same code, so each of their keys gets one of
    // the values in turn, in the case that gives the first port's key the
    // same value where there is one (the sections are applied one by one).
    struct Alteration {
        const NumberLine* line;
        int32_t id;
        std::string value;
    };
    std::vector<std::vector<Alteration>> cases;
    std::vector<std::pair<std::string, size_t>> firstPortCases; // "name=value", case
    const std::vector<NumberLine> lines = numberLines(fresh);
    size_t lineIndex = 0;
    for (const NumberLine& line : lines) {
        const std::string current = fresh.substr(line.valueBegin, line.valueEnd - line.valueBegin);
        const int32_t id = library->Fg_getParameterIdByName(applet->fg(), line.name.c_str());
        const ParameterInfoNode* node =
            kelo::testing::nodeOf(library->Fg_getParameterInfo(applet->fg(), line.port), id);
        std::vector<std::string> values = {"0", "-1", "4294967295"};
        if (node != nullptr) {
            values.push_back(aboveMaximum(*node));
            if (node->type == PI_NODE_DOUBLE) {
                values.push_back("nan");
            }
        }
        if (line.port > 0) {
            values = {values[lineIndex % values.size()]};
        }
        ++lineIndex;
        for (const std::string& value : values) {
            if (value.empty() || value == current) {
                continue;
            }
            const std::string key = line.name + "=" + value;
            const auto shared = std::find_if(firstPortCases.begin(), firstPortCases.end(),
                                             [&](const auto& entry) { return entry.first == key; });
            if (line.port > 0 && shared != firstPortCases.end()) {
                cases[shared->second].push_back({&line, id, value});
                continue;
            }
            if (line.port == 0) {
                firstPortCases.emplace_back(key, cases.size());
            }
            cases.push_back({{&line, id, value}});
        }
    }
    int refused = 0;
    int taken = 0;
    for (const std::vector<Alteration>& alterations : cases) {
        // The later lines first, so that the earlier offsets still hold.
        std::string file = fresh;
        std::string label;
        for (auto it = alterations.rbegin(); it != alterations.rend(); ++it) {
            file.replace(it->line->valueBegin, it->line->valueEnd - it->line->valueBegin, it->value);
            label = "port " + std::to_string(it->line->port) + " " + it->line->name + "=" + it->value +
                    (label.empty() ? "" : ", " + label);
        }
        const int32_t result = load(*applet, file);
        if (result != 0) {
            ++refused;
            EXPECT_EQ(result, -5000) << label;
            const std::string after = save(*applet);
            EXPECT_TRUE(after == fresh) << label << ": the refused load changed" << differences(fresh, after);
            if (after != fresh) {
                applet = start();
            }
            continue;
        }
        const std::string saved = save(*applet);
        if (saved == fresh) {
            continue; // keys written for information only
        }
        ++taken;
        // What the load left is a value the parameter's setter takes, or
        // one above a maximum that follows other parameters.
        for (const Alteration& alteration : alterations) {
            const ParameterInfoNode* node =
                kelo::testing::nodeOf(library->Fg_getParameterInfo(applet->fg(), alteration.line->port), alteration.id);
            if (node != nullptr && node->access == PI_ACCESS_RW && kelo::testing::valueTypeOfNode(node->type) != 0) {
                uint64_t inForce = 0;
                const auto dma = static_cast<uint32_t>(alteration.line->port);
                ASSERT_EQ(applet->get(alteration.id, &inForce, dma, kelo::testing::valueTypeOfNode(node->type)), 0)
                    << label;
                if (applet->set(alteration.id, &inForce, dma, kelo::testing::valueTypeOfNode(node->type)) != 0) {
                    EXPECT_FALSE(belowOrBeside(*node, inForce))
                        << label << ": the load left a value no setter takes (port " << alteration.line->port << ")";
                }
            }
        }
        EXPECT_EQ(load(*other, saved), 0) << label << ": a fresh applet refuses the file saved after it";
        const std::string again = save(*other);
        EXPECT_TRUE(again == saved) << label << ": saved back" << differences(saved, again);
        renew(applet);
        renew(other);
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(taken, 0);
}

// The first port's simulator in `file` at a geometry its select mode
// refuses, as the sizes and rates reach the design through the mode, which
// takes them together: a frame of 65536 lines of 8000 pixels is too long for
// 10 frames a second.
std::string withRefusedSimulatorGeometry(std::string file) {
    for (const auto& [key, value] : {std::pair<std::string, std::string>{"FG_CAMERASIMULATOR_WIDTH", "8000"},
                                     {"FG_CAMERASIMULATOR_LINE_GAP", "600"},
                                     {"FG_CAMERASIMULATOR_HEIGHT", "65536"},
                                     {"FG_CAMERASIMULATOR_SELECT_MODE", "2"},
                                     {"FG_CAMERASIMULATOR_FRAMERATE", "10"}}) {
        const size_t begin = file.find(key + "=") + key.size() + 1;
        file.replace(begin, file.find(';', begin) - begin, value);
    }
    return file;
}

// The refused combination leaves every size and rate as it was, also those
// the mode in force does not show (the line gap): switching to the pixel
// frequency afterwards finds the previous ones.
TEST_P(HostileLoadTest, ASimulatorGeometryTheSelectModeRefusesLeavesEverySizeAndRate) {
    std::unique_ptr<kelo::testing::StartedApplet> applet = start();
    ASSERT_TRUE(applet->started());
    const std::string fresh = save(*applet);
    if (fresh.find("FG_CAMERASIMULATOR_SELECT_MODE=") == std::string::npos) {
        GTEST_SKIP() << GetParam() << " has no camera simulator";
    }
    EXPECT_EQ(load(*applet, withRefusedSimulatorGeometry(fresh)), -5000);
    const std::string after = save(*applet);
    EXPECT_TRUE(after == fresh) << differences(fresh, after);
    // The same switch on an applet that never saw the file.
    std::unique_ptr<kelo::testing::StartedApplet> untouched = start();
    const int32_t mode = library->Fg_getParameterIdByName(applet->fg(), "FG_CAMERASIMULATOR_SELECT_MODE");
    const int32_t pixelFrequency = 0;
    ASSERT_EQ(applet->set(mode, &pixelFrequency, 0, FG_TYPE_INT32), 0);
    ASSERT_EQ(untouched->set(mode, &pixelFrequency, 0, FG_TYPE_INT32), 0);
    const std::string switched = save(*applet);
    const std::string expected = save(*untouched);
    EXPECT_TRUE(switched == expected) << differences(expected, switched);
}

// What the refused combination puts back is what the simulator ran with
// when the load began, not what it started with: a width set before the
// load stays.
TEST_P(HostileLoadTest, ARefusedSimulatorGeometryKeepsTheWidthSetBeforeTheLoad) {
    std::unique_ptr<kelo::testing::StartedApplet> applet = start();
    ASSERT_TRUE(applet->started());
    const int32_t width = library->Fg_getParameterIdByName(applet->fg(), "FG_CAMERASIMULATOR_WIDTH");
    if (width < 0) {
        GTEST_SKIP() << GetParam() << " has no camera simulator";
    }
    const uint32_t narrow = 512;
    ASSERT_EQ(applet->set(width, &narrow, 0, FG_TYPE_UINT32), 0);
    const std::string before = save(*applet);
    EXPECT_EQ(load(*applet, withRefusedSimulatorGeometry(before)), -5000);
    const std::string after = save(*applet);
    EXPECT_TRUE(after == before) << differences(before, after);
}

INSTANTIATE_TEST_SUITE_P(Applets, HostileLoadTest, ::testing::ValuesIn(kelo::testing::appletList(KELO_HARNESS_APPLETS)),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
