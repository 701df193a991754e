// Every published limit is a value its setter takes, and no more: on every
// applet of the harness list that is built, each writable number of each
// port is set to the minimum and the maximum its node publishes, and reads
// back within them. The rule: each published end is taken in a state the
// test reaches, and one step beyond is refused. The fresh state reaches most
// ends; the others are taken once their partners moved (the tables below,
// and the trigger's timing in the second test). A setter that takes a value
// beyond a published end on purpose is an exception, listed below with its
// reason.
#include <kelo/sim/SimControl.h>
#include <kelo/sim/TestDispatcher.h>
#include <kelo/testing/AppletLibrary.h>
#include <kelo/testing/AppletListTest.h>
#include <kelo/testing/EnvironmentGuard.h>
#include <kelo/testing/GoldenFile.h>
#include <kelo/testing/ParameterTree.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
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
    double step = 0.0;     // a real's increment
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
        range.step = node.v.dbl.inc;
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

template <typename T> bool integerBeyond(const Range& range, int limit, uint64_t& beyond) {
    const T end = as<T>(range.bits[limit]);
    const T extreme = limit == 0 ? std::numeric_limits<T>::lowest() : std::numeric_limits<T>::max();
    if (end == extreme) {
        return false;
    }
    const T next = limit == 0 ? end - 1 : end + 1;
    beyond = 0;
    std::memcpy(&beyond, &next, sizeof next);
    return true;
}

// The value one step beyond a published end: the next integer, or a real
// one increment further where that increment is more than the rounding a
// setter forgives at its bound (a file's 12 digits); false where there is
// none.
bool stepBeyond(const Range& range, int limit, uint64_t& beyond) {
    switch (range.valueType) {
    case FG_TYPE_UINT32:
        return integerBeyond<uint32_t>(range, limit, beyond);
    case FG_TYPE_INT32:
        return integerBeyond<int32_t>(range, limit, beyond);
    case FG_TYPE_UINT64:
        return integerBeyond<uint64_t>(range, limit, beyond);
    case FG_TYPE_INT64:
        return integerBeyond<int64_t>(range, limit, beyond);
    default: {
        const double end = as<double>(range.bits[limit]);
        constexpr double kForgivenRounding = 1e-11;
        if (!(range.step > std::fabs(end) * kForgivenRounding)) {
            return false;
        }
        const double next = limit == 0 ? end - range.step : end + range.step;
        std::memcpy(&beyond, &next, sizeof next);
        return true;
    }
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

constexpr int kMinimum = 0;
constexpr int kMaximum = 1;

// Published ends a fresh state does not reach: the partner is first set to
// its own end.
struct ReachedThroughPartner {
    const char* name;
    int limit;
    const char* partner;
    int partnerLimit;
};
constexpr ReachedThroughPartner kReachedThroughPartner[] = {
    // A phase stays below its period: 255 needs the period at 256.
    {"FG_IMG_SELECT", kMaximum, "FG_IMG_SELECT_PERIOD", kMaximum},
};

// The exceptions to "one step beyond is refused": ends beyond which a setter
// takes a value all the same, and why. An empty applet means every one.
struct TakenBeyond {
    const char* applet;
    const char* name;
    int limit;
    const char* reason;
};
// The pulse-form width setter's own range is 1 to 68000000 us, taken as far
// as the generator's 32-bit counter of 8 ns ticks holds it (34359738.36 us);
// the node publishes the longest whole microsecond of that.
constexpr const char* kWidthUpToTheCounter = "the width setter takes up to 2^32 - 1 ticks, 34359738.36 us";
constexpr TakenBeyond kTakenBeyond[] = {
    {"", "FG_TRIGGER_PULSEFORMGEN0_WIDTH", kMaximum, kWidthUpToTheCounter},
    {"", "FG_TRIGGER_PULSEFORMGEN1_WIDTH", kMaximum, kWidthUpToTheCounter},
    {"", "FG_TRIGGER_PULSEFORMGEN2_WIDTH", kMaximum, kWidthUpToTheCounter},
    {"", "FG_TRIGGER_PULSEFORMGEN3_WIDTH", kMaximum, kWidthUpToTheCounter},
    // The runtime's own test applet narrows the published gain at start-up
    // only to show that its camera set-up ran; its setter keeps 0..1000.
    {"OlderTestApplet", "FG_GAIN", kMaximum, "the camera set-up narrows the published gain only to be seen"},
};

// Why the setter takes a value one step beyond the end; null where it must
// refuse it.
const char* takenBeyond(const std::string& applet, const std::string& name, int limit) {
    for (const TakenBeyond& exception : kTakenBeyond) {
        if ((exception.applet[0] == '\0' || applet == exception.applet) && name == exception.name &&
            limit == exception.limit) {
            return exception.reason;
        }
    }
    return nullptr;
}

// The trigger's frequency and its generators' delays and widths bound each
// other (the timing check between them): where the fresh state's timing
// refuses one of their limits, the second test sets it in the state that
// timing asks for.
bool boundByTriggerTiming(const std::string& name) {
    return name == "FG_TRIGGER_FRAMESPERSECOND" ||
           (name.starts_with("FG_TRIGGER_PULSEFORMGEN") && (name.ends_with("_DELAY") || name.ends_with("_WIDTH")));
}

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

    // Sets the number to one end of the range its node publishes now; the
    // set's result, none where the port has no writable number of that name.
    // A taken end reads back within the range, and one step beyond it is
    // refused.
    std::optional<int32_t> takeEnd(kelo::testing::StartedApplet& applet, int32_t port, const std::string& name,
                                   int limit) {
        const int32_t id = library->Fg_getParameterIdByName(applet.fg(), name.c_str());
        const ParameterInfoNode* node = kelo::testing::nodeOf(library->Fg_getParameterInfo(applet.fg(), port), id);
        Range range;
        if (node == nullptr || node->access != PI_ACCESS_RW || !rangeOf(*node, range)) {
            return std::nullopt;
        }
        const std::string label = "port " + std::to_string(port) + " " + name + " at its " +
                                  (limit == kMinimum ? "minimum " : "maximum ") +
                                  shown(range.bits[limit], range.valueType);
        const auto dma = static_cast<uint32_t>(port);
        uint64_t value = range.bits[limit];
        const int32_t result = applet.set(id, &value, dma, range.valueType);
        if (result != 0) {
            return result;
        }
        uint64_t readBack = 0;
        if (applet.get(id, &readBack, dma, range.valueType) == 0) {
            EXPECT_TRUE(within(readBack, range))
                << label << " reads back " << shown(readBack, range.valueType) << ", outside "
                << shown(range.bits[0], range.valueType) << ".." << shown(range.bits[1], range.valueType);
        }
        uint64_t beyond = 0;
        if (stepBeyond(range, limit, beyond)) {
            // An exception that no longer holds leaves the list.
            const char* exception = takenBeyond(GetParam(), name, limit);
            const int32_t beyondResult = applet.set(id, &beyond, dma, range.valueType);
            if (exception == nullptr) {
                EXPECT_NE(beyondResult, 0) << label << " takes " << shown(beyond, range.valueType) << " beyond it";
            } else {
                EXPECT_EQ(beyondResult, 0)
                    << label << " refuses " << shown(beyond, range.valueType) << ", listed as taken: " << exception;
                applet.set(id, &value, dma, range.valueType);
            }
        }
        return 0;
    }
};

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
        for (const int limit : {kMinimum, kMaximum}) {
            for (const ReachedThroughPartner& reach : kReachedThroughPartner) {
                if (number.name == reach.name && limit == reach.limit) {
                    EXPECT_EQ(takeEnd(*applet, number.port, reach.partner, reach.partnerLimit),
                              std::optional<int32_t>{0})
                        << "port " << number.port << " " << reach.partner << ", to reach " << number.name;
                }
            }
            const std::optional<int32_t> result = takeEnd(*applet, number.port, number.name, limit);
            if (!result || (*result == FG_ERROR_TIMING && boundByTriggerTiming(number.name))) {
                continue; // the other limit made it read-only, or the timing test below takes it
            }
            EXPECT_EQ(*result, 0) << "port " << number.port << " " << number.name << " at its "
                                  << (limit == kMinimum ? "minimum" : "maximum");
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
        EXPECT_EQ(takeEnd(*applet, port, name, limit), std::optional<int32_t>{0})
            << "port " << port << " " << name << " at its " << (limit == kMinimum ? "minimum" : "maximum");
    };
    const auto generator = [](int32_t g, const char* part) {
        return "FG_TRIGGER_PULSEFORMGEN" + std::to_string(g) + "_" + part;
    };
    const auto hasGenerator = [&](int32_t port, int32_t g) {
        const int32_t id = library->Fg_getParameterIdByName(applet->fg(), generator(g, "WIDTH").c_str());
        return kelo::testing::nodeOf(library->Fg_getParameterInfo(applet->fg(), port), id) != nullptr;
    };
    for (int32_t port = 0;
         fresh.find("[Port " + std::string(1, static_cast<char>('A' + port)) + "]") != std::string::npos; ++port) {
        for (int32_t g = 0; hasGenerator(port, g); ++g) {
            setLimit(port, generator(g, "WIDTH"), kMinimum);
            setLimit(port, generator(g, "DELAY"), kMinimum);
            setLimit(port, generator(g, "DOWNSCALE"), kMaximum);
        }
        setLimit(port, "FG_TRIGGER_FRAMESPERSECOND", kMaximum);
        setLimit(port, "FG_TRIGGER_FRAMESPERSECOND", kMinimum);
        for (int32_t g = 0; hasGenerator(port, g); ++g) {
            setLimit(port, generator(g, "WIDTH"), kMaximum);
            setLimit(port, generator(g, "DELAY"), kMaximum);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Applets, PublishedLimitsTest,
                         ::testing::ValuesIn(kelo::testing::appletList(KELO_HARNESS_APPLETS)),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
