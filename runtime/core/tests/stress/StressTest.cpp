// Several threads on one wrapper and on separate wrappers for a bounded time
// (2 s, or $KELO_STRESS_SECONDS): set, get, string hand-out and release,
// save, load, the XML description, the registry lookups and Info, while
// other threads start and free wrappers of their own. Every result must be
// a code of the interface; nothing may crash, leak a string or (under the
// thread sanitizer) race. Runs for each applet of the tree that is built.
#include "kelo/core/AppletWrapper.h"
#include "kelo/sim/SimControl.h"
#include "kelo/testing/AppletLibraryTest.h"
#include "kelo/testing/EnvironmentGuard.h"
#include "kelo/testing/ResultCodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using kelo::testing::AppletLibrary;
using kelo::testing::isKnownResult;
using kelo::testing::StartedApplet;
using Clock = std::chrono::steady_clock;

std::chrono::milliseconds stressTime() {
    const char* text = std::getenv("KELO_STRESS_SECONDS");
    const double seconds = text != nullptr ? std::atof(text) : 2.0;
    return std::chrono::milliseconds(static_cast<int64_t>((seconds > 0.0 ? seconds : 2.0) * 1000.0));
}

// A feature of the parameter-info tree, read once before the threads start
// (the tree's nodes change under the wrapper lock afterwards).
struct Feature {
    int32_t id = 0;
    uint32_t dma = 0;
    int32_t nodeType = 0;
    bool writable = false;
    int32_t elementCount = 0;
};

void collectFeatures(const ParameterInfoNode* node, uint32_t dma, int depth, std::vector<Feature>& out) {
    for (; node != nullptr && depth < 32; node = node->next) {
        if (node->type == PI_NODE_CATEGORY) {
            for (int32_t i = 0; i < node->v.category.childCount; ++i) {
                collectFeatures(node->v.category.children[i], dma, depth + 1, out);
            }
            continue;
        }
        Feature feature{node->id, dma, node->type, node->access != PI_ACCESS_RO, 0};
        if (node->type == PI_NODE_UINT32_FIELD) {
            feature.elementCount = node->v.u32Field.elementCount;
        } else if (node->type == PI_NODE_DOUBLE_FIELD) {
            feature.elementCount = node->v.dblField.elementCount;
        }
        out.push_back(feature);
    }
}

// The value type a consumer of the tree uses for a node type; 0 for none.
int32_t valueTypeOf(int32_t nodeType) {
    switch (nodeType) {
    case PI_NODE_UINT32:
        return FG_TYPE_UINT32;
    case PI_NODE_ENUMERATION:
    case PI_NODE_INT32:
        return FG_TYPE_INT32;
    case PI_NODE_DOUBLE:
        return FG_TYPE_DOUBLE;
    case PI_NODE_UINT64:
        return FG_TYPE_UINT64;
    case PI_NODE_INT64:
        return FG_TYPE_INT64;
    case PI_NODE_STRING:
        return FG_TYPE_CHAR_BUFFER;
    case PI_NODE_UINT32_FIELD:
    case PI_NODE_DOUBLE_FIELD:
        return FG_TYPE_FIELD_ACCESS;
    default:
        return 0;
    }
}

struct RegistryEntry {
    std::string name;
    int32_t id = 0;
};

// What the workers share; failures are recorded, never asserted from a
// worker thread.
struct Shared {
    AppletLibrary* library = nullptr;
    std::vector<Feature> features;
    std::vector<RegistryEntry> registry;
    int32_t ports = 1;
    std::string folder;
    Clock::time_point deadline;
    std::atomic<int> failures{0};
    std::atomic<uint64_t> operations{0};
    std::mutex firstFailureMutex;
    std::string firstFailure;

    void fail(const std::string& what) {
        if (failures.fetch_add(1) == 0) {
            std::lock_guard<std::mutex> lock(firstFailureMutex);
            firstFailure = what;
        }
    }
    void expectKnown(const char* what, int64_t code, int32_t id, uint32_t dma) {
        if (!isKnownResult(code)) {
            fail(std::string(what) + " of " + std::to_string(id) + " on DMA " + std::to_string(dma) + " gave " +
                 std::to_string(code));
        }
    }
};

class Worker {
  public:
    Worker(Shared& shared, StartedApplet& applet, int number)
        : s(shared), applet(applet), random(static_cast<uint32_t>(number) * 7919u + 1u),
          configFile(shared.folder + "/worker" + std::to_string(number) + ".mcf"),
          text(std::make_unique<char[]>(kelo::core::kStringScratchSize)) {}

    void run() {
        while (Clock::now() < s.deadline) {
            switch (pick(8)) {
            case 0:
                saveAndLoad();
                break;
            case 1:
                describe();
                break;
            case 2:
                lookUp();
                break;
            case 3:
                handOutDescription();
                break;
            default:
                getAndSetBack(s.features[pick(s.features.size())]);
                break;
            }
            ++s.operations;
        }
    }

  private:
    size_t pick(size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(random); }

    // Sets a value that was just read, so that the set passes the setter's
    // checks and reaches the hardware, unless another thread has moved a
    // bound in between.
    void getAndSetBack(const Feature& f) {
        const int32_t type = valueTypeOf(f.nodeType);
        if (type == 0) {
            return;
        }
        if (type == FG_TYPE_CHAR_BUFFER) {
            getText(f);
            return;
        }
        if (type == FG_TYPE_FIELD_ACCESS) {
            if (f.elementCount <= 0) {
                return;
            }
            std::vector<uint64_t> elements(static_cast<size_t>(f.elementCount));
            FieldAccess slice{f.nodeType == PI_NODE_DOUBLE_FIELD ? 5 : 2, 0, static_cast<uint32_t>(f.elementCount),
                              elements.data()};
            const int32_t got = applet.get(f.id, &slice, f.dma, type);
            s.expectKnown("slice get", got, f.id, f.dma);
            if (got == 0 && f.writable) {
                s.expectKnown("slice set", applet.set(f.id, &slice, f.dma, type), f.id, f.dma);
            }
            return;
        }
        unsigned char value[16] = {};
        const int32_t got = applet.get(f.id, value, f.dma, type);
        s.expectKnown("get", got, f.id, f.dma);
        if (got == 0 && f.writable) {
            s.expectKnown("set", applet.set(f.id, value, f.dma, type), f.id, f.dma);
        }
    }

    // A text into the caller's buffer, or handed out and given back.
    void getText(const Feature& f) {
        // An applet of the older generation has no string release: a
        // hand-out writes the text into the caller's buffer.
        if (pick(2) == 0 || s.library->Fg_freeParameterStringWithType == nullptr) {
            s.expectKnown("text get", applet.get(f.id, text.get(), f.dma, FG_TYPE_CHAR_BUFFER), f.id, f.dma);
            return;
        }
        char* handedOut = nullptr;
        const int32_t got = applet.get(f.id, &handedOut, f.dma, FG_TYPE_STRING_HANDOUT);
        s.expectKnown("string get", got, f.id, f.dma);
        if (got == 0) {
            release(f.id, handedOut, f.dma);
        }
    }

    void handOutDescription() {
        if (s.registry.empty()) {
            return;
        }
        const uint32_t dma = static_cast<uint32_t>(pick(static_cast<size_t>(s.ports)));
        // The name asked about goes in, the description (or, handed out,
        // the pointer to it) comes back.
        char* cell = text.get();
        const std::string& name = s.registry[pick(s.registry.size())].name;
        std::memcpy(cell, name.c_str(), name.size() + 1);
        const int32_t got = applet.get(kelo::core::FG_PARAM_DESCR_ID, cell, dma, FG_TYPE_STRING_HANDOUT);
        s.expectKnown("description get", got, kelo::core::FG_PARAM_DESCR_ID, dma);
        if (got == 0 && s.library->Fg_freeParameterStringWithType != nullptr) {
            char* handedOut = nullptr;
            std::memcpy(&handedOut, cell, sizeof handedOut);
            release(kelo::core::FG_PARAM_DESCR_ID, handedOut, dma);
        }
    }

    void release(int32_t id, char* handedOut, uint32_t dma) {
        if (handedOut == nullptr) {
            s.fail("a successful hand-out of " + std::to_string(id) + " gave no string");
            return;
        }
        (void)strnlen(handedOut, kelo::core::kStringScratchSize);
        const int32_t released =
            s.library->Fg_freeParameterStringWithType(applet.fg(), id, handedOut, dma, FG_TYPE_STRING_HANDOUT);
        if (released != 0) {
            s.fail("release of " + std::to_string(id) + " gave " + std::to_string(released));
        }
    }

    void saveAndLoad() {
        const int32_t saved = s.library->Fg_saveConfig(applet.fg(), configFile.c_str());
        if (saved != 0) {
            s.fail("save gave " + std::to_string(saved));
            return;
        }
        s.expectKnown("load", s.library->Fg_loadConfig(applet.fg(), configFile.c_str()), 0, 0);
    }

    void describe() {
        const auto port = static_cast<int32_t>(pick(static_cast<size_t>(s.ports)));
        uint64_t size = 0;
        const int32_t measured = s.library->Fg_getParameterInfoXML(applet.fg(), port, nullptr, &size);
        s.expectKnown("XML size", measured, port, 0);
        if (measured != 0 || size == 0) {
            return;
        }
        // Another thread may lengthen the description in between: too short
        // a buffer is then refused, never overrun.
        std::vector<char> xml(static_cast<size_t>(size));
        s.expectKnown("XML", s.library->Fg_getParameterInfoXML(applet.fg(), port, xml.data(), &size), port, 0);
    }

    // The registry is fixed once the wrapper has started.
    void lookUp() {
        if (!s.registry.empty()) {
            const RegistryEntry& entry = s.registry[pick(s.registry.size())];
            const int32_t id = s.library->Fg_getParameterIdByName(applet.fg(), entry.name.c_str());
            if (id != entry.id) {
                s.fail("id of " + entry.name + " read as " + std::to_string(id));
            }
        }
        (void)s.library->Fg_getEventMask(applet.fg(), "FG_NO_SUCH_EVENT");
        (void)s.library->Fg_getLastErrorNumber(applet.fg());
        // The enumeration names of Info are built on first use, by whichever
        // thread comes first.
        (void)s.library->Info(0x1100, 0, 0, const_cast<char*>("FG_NO_SUCH_NAME"), nullptr);
    }

    Shared& s;
    StartedApplet& applet;
    std::mt19937 random;
    std::string configFile;
    std::unique_ptr<char[]> text;
};

constexpr int32_t kMaxPorts = 8;

class StressTest : public kelo::testing::AppletLibraryTest<> {
  protected:
    void SetUp() override {
        AppletLibraryTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        shared.library = library.get();
        shared.folder = folder.path();
    }

    // Reads what the workers need from a started wrapper.
    void learn(StartedApplet& applet) {
        // The applet's ports are those with a tree (one, two or four cameras).
        for (int32_t port = 0; port < kMaxPorts; ++port) {
            const ParameterInfoNode* tree = library->Fg_getParameterInfo(applet.fg(), port);
            if (tree == nullptr) {
                break;
            }
            shared.ports = port + 1;
            collectFeatures(tree, static_cast<uint32_t>(port), 0, shared.features);
        }
        const int32_t count = library->Fg_getNrOfParameter(applet.fg());
        for (int32_t i = 0; i < count; ++i) {
            if (const char* name = library->Fg_getParameterName(applet.fg(), i)) {
                shared.registry.push_back({name, library->Fg_getParameterIdByName(applet.fg(), name)});
            }
        }
        ASSERT_FALSE(shared.features.empty());
    }

    void runWorkers(const std::vector<StartedApplet*>& applets, int threadsPerApplet,
                    const std::function<void()>& alongside = {}) {
        shared.deadline = Clock::now() + stressTime();
        std::vector<std::unique_ptr<Worker>> workers;
        std::vector<std::thread> threads;
        for (StartedApplet* applet : applets) {
            for (int t = 0; t < threadsPerApplet; ++t) {
                workers.push_back(std::make_unique<Worker>(shared, *applet, static_cast<int>(workers.size())));
            }
        }
        for (auto& worker : workers) {
            threads.emplace_back([&worker] { worker->run(); });
        }
        if (alongside) {
            threads.emplace_back(alongside);
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        EXPECT_EQ(shared.failures.load(), 0) << "first: " << shared.firstFailure;
        EXPECT_GT(shared.operations.load(), 0u);
        EXPECT_EQ(kelo::sim::outstandingSdkStrings(), 0u);
    }

    // After the storm the wrapper still saves a file that loads.
    void expectConsistent(StartedApplet& applet) {
        const std::string file = folder.file("after.mcf");
        EXPECT_EQ(library->Fg_saveConfig(applet.fg(), file.c_str()), 0);
        EXPECT_EQ(library->Fg_loadConfig(applet.fg(), file.c_str()), 0);
    }

    kelo::testing::TemporaryFolder folder;
    Shared shared;
};

TEST_P(StressTest, ThreadsShareOneWrapper) {
    StartedApplet applet(*library);
    ASSERT_TRUE(applet.started());
    ASSERT_NO_FATAL_FAILURE(learn(applet));
    runWorkers({&applet}, 6);
    expectConsistent(applet);
}

TEST_P(StressTest, ThreadsOnSeparateWrappers) {
    StartedApplet first(*library);
    StartedApplet second(*library);
    StartedApplet third(*library);
    ASSERT_TRUE(first.started() && second.started() && third.started());
    ASSERT_NO_FATAL_FAILURE(learn(first));
    runWorkers({&first, &second, &third}, 2);
    expectConsistent(first);
    expectConsistent(third);
}

// Start-up and tear-down touch the process-wide cells (last board and
// package, logging, the SDK library's reference count) while other
// wrappers work.
TEST_P(StressTest, WrappersStartAndFreeWhileOthersWork) {
    StartedApplet applet(*library);
    ASSERT_TRUE(applet.started());
    ASSERT_NO_FATAL_FAILURE(learn(applet));
    std::atomic<int> starts{0};
    std::atomic<int> startFailures{0};
    runWorkers({&applet}, 3, [&] {
        while (Clock::now() < shared.deadline) {
            StartedApplet passing(*library);
            if (!passing.started() || passing.free() != 0) {
                ++startFailures;
            }
            ++starts;
        }
    });
    EXPECT_GT(starts.load(), 0);
    EXPECT_EQ(startFailures.load(), 0);
    expectConsistent(applet);
}

INSTANTIATE_TEST_SUITE_P(Applets, StressTest, ::testing::ValuesIn(kelo::testing::appletList(KELO_HARNESS_APPLETS)),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
