// Every published limit is a value its setter takes: on every applet of the
// harness list that is built, each writable number of each port is set to
// the minimum and the maximum its node publishes in a fresh applet, and
// reads back within them.
#include <kelo/sim/SimControl.h>
#include <kelo/sim/TestDispatcher.h>
#include <kelo/testing/AppletLibrary.h>
#include <kelo/testing/AppletListTest.h>
#include <kelo/testing/EnvironmentGuard.h>
#include <kelo/testing/GoldenFile.h>
#include <kelo/testing/ParameterTree.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Ids from here on are direct register and QV access, not the applet's own.
constexpr int32_t kFirstDirectAccessId = 1000001;

// A number node's range and the value type it is set and got with.
struct Range {
    int32_t valueType = 0;
    uint64_t bits[2] = {}; // minimum, maximum, in the value type's width
};

// The node's published range; false for a node that is no number.
bool rangeOf(const ParameterInfoNode& node, Range& range) {
    const auto put = [&](int32_t type, auto minimum, auto maximum) {
        range.valueType = type;
        static_assert(sizeof minimum <= sizeof range.bits[0]);
        range.bits[0] = 0;
        range.bits[1] = 0;
        std::memcpy(&range.bits[0], &minimum, sizeof minimum);
        std::memcpy(&range.bits[1], &maximum, sizeof maximum);
        return true;
    };
    switch (node.type) {
    case PI_NODE_UINT32:
        return put(FG_TYPE_UINT32, node.v.u32.min, node.v.u32.max);
    case PI_NODE_INT32:
        return put(FG_TYPE_INT32, node.v.i32.min, node.v.i32.max);
    case PI_NODE_UINT64:
        return put(FG_TYPE_UINT64, node.v.u64.min, node.v.u64.max);
    case PI_NODE_INT64:
        return put(FG_TYPE_INT64, node.v.i64.min, node.v.i64.max);
    case PI_NODE_DOUBLE:
        return put(FG_TYPE_DOUBLE, node.v.dbl.min, node.v.dbl.max);
    default:
        return false;
    }
}

template <typename T> T as(uint64_t bits) {
    T value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

template <typename T> bool within(uint64_t value, const Range& range) {
    return as<T>(range.bits[0]) <= as<T>(value) && as<T>(value) <= as<T>(range.bits[1]);
}

bool within(uint64_t value, const Range& range) {
    switch (range.valueType) {
    case FG_TYPE_UINT32:
        return within<uint32_t>(value, range);
    case FG_TYPE_INT32:
        return within<int32_t>(value, range);
    case FG_TYPE_UINT64:
        return within<uint64_t>(value, range);
    case FG_TYPE_INT64:
        return within<int64_t>(value, range);
    default:
        return within<double>(value, range);
    }
}

std::string shown(uint64_t value, int32_t valueType) {
    std::ostringstream text;
    text.precision(17);
    switch (valueType) {
    case FG_TYPE_UINT32:
        text << as<uint32_t>(value);
        break;
    case FG_TYPE_INT32:
        text << as<int32_t>(value);
        break;
    case FG_TYPE_UINT64:
        text << as<uint64_t>(value);
        break;
    case FG_TYPE_INT64:
        text << as<int64_t>(value);
        break;
    default:
        text << as<double>(value);
        break;
    }
    return text.str();
}

// A writable number of a port.
struct Number {
    int32_t port;
    int32_t id;
    std::string name;
};

class PublishedLimitsTest : public kelo::testing::AppletListTest<> {
  protected:
    std::string save(kelo::testing::StartedApplet& applet) { return saveFile(applet.fg()); }

    // The numbers each port's tree offers for writing whose setters take the
    // value they read: a parameter that refuses even that (a software
    // trigger outside the software mode) is not writable in this state.
    std::vector<Number> writableNumbers(kelo::testing::StartedApplet& applet, const std::string& saved) {
        std::vector<Number> numbers;
        for (int32_t port = 0;
             saved.find("[Port " + std::string(1, static_cast<char>('A' + port)) + "]") != std::string::npos; ++port) {
            kelo::testing::walk(library->Fg_getParameterInfo(applet.fg(), port), [&](const ParameterInfoNode& node) {
                Range range;
                if (node.id > 0 && node.id < kFirstDirectAccessId && node.access == PI_ACCESS_RW &&
                    rangeOf(node, range)) {
                    numbers.push_back({port, node.id, node.name != nullptr ? node.name : ""});
                }
            });
        }
        std::erase_if(numbers, [&](const Number& number) {
            Range range;
            rangeOf(*kelo::testing::nodeOf(library->Fg_getParameterInfo(applet.fg(), number.port), number.id), range);
            uint64_t current = 0;
            const auto dma = static_cast<uint32_t>(number.port);
            return applet.get(number.id, &current, dma, range.valueType) != 0 ||
                   applet.set(number.id, &current, dma, range.valueType) != 0;
        });
        return numbers;
    }
};

// The trigger's frequency and its generators' delays and widths bound each
// other (the timing check between them): where the fresh state's timing
// refuses one of their limits, the test below sets it in the state that
// timing asks for.
bool boundByTriggerTiming(const std::string& name) {
    return name == "FG_TRIGGER_FRAMESPERSECOND" ||
           (name.starts_with("FG_TRIGGER_PULSEFORMGEN") && (name.ends_with("_DELAY") || name.ends_with("_WIDTH")));
}

TEST_P(PublishedLimitsTest, EveryWritableNumberTakesItsLimitsAndReadsBackWithinThem) {
    auto applet = std::make_unique<kelo::testing::StartedApplet>(*library);
    ASSERT_TRUE(applet->started()) << "start result " << applet->startResult();
    const std::string fresh = save(*applet);
    // The writable numbers of each port, as a fresh applet publishes them.
    std::vector<Number> numbers = writableNumbers(*applet, fresh);
    ASSERT_FALSE(numbers.empty());
    // Each number starts from the fresh state: a set that changed what the
    // applet saves is undone by loading the fresh file.
    for (const Number& number : numbers) {
        const auto dma = static_cast<uint32_t>(number.port);
        for (const int limit : {0, 1}) {
            const ParameterInfoNode* node =
                kelo::testing::nodeOf(library->Fg_getParameterInfo(applet->fg(), number.port), number.id);
            Range range;
            ASSERT_TRUE(node != nullptr && rangeOf(*node, range)) << number.name;
            if (node->access != PI_ACCESS_RW) {
                continue; // the other limit made it read-only
            }
            const std::string label = "port " + std::to_string(number.port) + " " + number.name + " at its " +
                                      (limit == 0 ? "minimum " : "maximum ") +
                                      shown(range.bits[limit], range.valueType);
            uint64_t value = range.bits[limit];
            const int32_t result = applet->set(number.id, &value, dma, range.valueType);
            if (result == FG_ERROR_TIMING && boundByTriggerTiming(number.name)) {
                continue;
            }
            EXPECT_EQ(result, 0) << label;
            uint64_t readBack = 0;
            if (applet->get(number.id, &readBack, dma, range.valueType) == 0) {
                EXPECT_TRUE(within(readBack, range))
                    << label << " reads back " << shown(readBack, range.valueType) << ", outside "
                    << shown(range.bits[0], range.valueType) << ".." << shown(range.bits[1], range.valueType);
            }
        }
        if (save(*applet) != fresh) {
            const std::string path = folder.file("fresh.mcf");
            kelo::testing::writeFile(path, fresh);
            if (library->Fg_loadConfig(applet->fg(), path.c_str()) != 0 || save(*applet) != fresh) {
                applet = std::make_unique<kelo::testing::StartedApplet>(*library);
            }
        }
    }
}

// The trigger's limits where its timing lets them be: the fastest frequency
// with every generator's narrowest pulse, no delay and its largest downscale;
// the longest delay and the widest pulse at the slowest frequency.
TEST_P(PublishedLimitsTest, TheTriggerTimingTakesItsLimitsWhereTheOthersAllowThem) {
    auto applet = std::make_unique<kelo::testing::StartedApplet>(*library);
    ASSERT_TRUE(applet->started()) << "start result " << applet->startResult();
    const int32_t frequency = library->Fg_getParameterIdByName(applet->fg(), "FG_TRIGGER_FRAMESPERSECOND");
    if (frequency <= 0) {
        GTEST_SKIP() << GetParam() << " has no area trigger";
    }
    const std::string fresh = save(*applet);
    const auto setLimit = [&](int32_t port, const std::string& name, int limit) {
        const int32_t id = library->Fg_getParameterIdByName(applet->fg(), name.c_str());
        const ParameterInfoNode* node = kelo::testing::nodeOf(library->Fg_getParameterInfo(applet->fg(), port), id);
        Range range;
        if (node == nullptr || !rangeOf(*node, range)) {
            return false; // a generator the port does not have
        }
        const std::string label = "port " + std::to_string(port) + " " + name + " at its " +
                                  (limit == 0 ? "minimum " : "maximum ") + shown(range.bits[limit], range.valueType);
        const auto dma = static_cast<uint32_t>(port);
        uint64_t value = range.bits[limit];
        EXPECT_EQ(applet->set(id, &value, dma, range.valueType), 0) << label;
        uint64_t readBack = 0;
        EXPECT_EQ(applet->get(id, &readBack, dma, range.valueType), 0) << label;
        EXPECT_TRUE(within(readBack, range)) << label << " reads back " << shown(readBack, range.valueType);
        return true;
    };
    const auto generator = [](int32_t g, const char* part) {
        return "FG_TRIGGER_PULSEFORMGEN" + std::to_string(g) + "_" + part;
    };
    for (int32_t port = 0;
         fresh.find("[Port " + std::string(1, static_cast<char>('A' + port)) + "]") != std::string::npos; ++port) {
        for (int32_t g = 0; setLimit(port, generator(g, "WIDTH"), 0); ++g) {
            setLimit(port, generator(g, "DELAY"), 0);
            setLimit(port, generator(g, "DOWNSCALE"), 1);
        }
        setLimit(port, "FG_TRIGGER_FRAMESPERSECOND", 1);
        setLimit(port, "FG_TRIGGER_FRAMESPERSECOND", 0);
        for (int32_t g = 0; setLimit(port, generator(g, "WIDTH"), 1); ++g) {
            setLimit(port, generator(g, "DELAY"), 1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Applets, PublishedLimitsTest,
                         ::testing::ValuesIn(kelo::testing::appletList(KELO_HARNESS_APPLETS)),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
