// The cost of the runtime's exported interface, measured through a started
// DuoAreaBayer on the simulated board. Every benchmark that reaches the board
// has a "Sdk" twin making the same simulated calls directly on the inner
// handle, so that the runtime's own share is the difference of the two.
//
// Run through scripts/bench.sh; it sets the library path the applet needs to
// find the simulated SDK.
#include <kelo/core/FgQvWrapper.h>
#include <kelo/os/Platform.h>
#include <kelo/platform/imgsdk5.h>
#include <kelo/sim/SimControl.h>
#include <kelo/testing/AppletLibrary.h>
#include <kelo/testing/EnvironmentGuard.h>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using kelo::testing::AppletLibrary;
using kelo::testing::StartedApplet;

// User parameter ids of DuoAreaBayer.
constexpr int32_t kTimeout = 600;
constexpr int32_t kWidth = 100;
constexpr int32_t kHeight = 200;
constexpr int32_t kScalingFactorRed = 13000;

constexpr int kMaxThreads = 8;
// The simulated SDK journals every write; a long loop clears it this often
// so that neither side measures a growing journal.
constexpr int64_t kJournalClearPeriod = 1024;

// The simulated SDK as the applet binds it: loaded by name.
struct SimulatedSdk {
    kelo::os::ModuleHandle module = nullptr;
    Fg_setParameterWithType_fn set = nullptr;
    Fg_getParameterWithType_fn get = nullptr;
    Fg_getParameterIdByName_fn idByName = nullptr;
    Fg_InitHandleSlaveAware_fn init = nullptr;
    Fg_FreeGrabber_fn free = nullptr;

    SimulatedSdk() {
        module = kelo::os::loadLibrary("libimgsdk5.so");
        if (module == nullptr) {
            throw std::runtime_error("libimgsdk5.so not found: run through scripts/bench.sh");
        }
        set = kelo::os::findFunction<Fg_setParameterWithType_fn>(module, "Fg_setParameterWithType");
        get = kelo::os::findFunction<Fg_getParameterWithType_fn>(module, "Fg_getParameterWithType");
        idByName = kelo::os::findFunction<Fg_getParameterIdByName_fn>(module, "Fg_getParameterIdByName");
        init = kelo::os::findFunction<Fg_InitHandleSlaveAware_fn>(module, "Fg_InitHandleSlaveAware");
        free = kelo::os::findFunction<Fg_FreeGrabber_fn>(module, "Fg_FreeGrabber");
        if (set == nullptr || get == nullptr || idByName == nullptr || init == nullptr || free == nullptr) {
            throw std::runtime_error("the simulated SDK lacks an entry");
        }
    }
};

// One journaled write, ready to be made again directly on an inner handle.
// Slices are made again with the same bounds and zero elements.
struct RecordedWrite {
    int32_t id = 0;
    uint32_t dma = 0;
    int32_t valueType = 0;
    std::array<unsigned char, 8> value{};
    std::string text;
    FieldAccess slice{};

    const void* data() const {
        if (valueType == FG_TYPE_CHAR_BUFFER) {
            return text.c_str();
        }
        if (valueType == FG_TYPE_FIELD_ACCESS) {
            return &slice;
        }
        return value.data();
    }
};

struct Bench {
    std::unique_ptr<AppletLibrary> library;
    std::unique_ptr<SimulatedSdk> sdk;
    // [0] serves the single-threaded benchmarks; one per thread for the
    // threaded ones.
    std::vector<std::unique_ptr<StartedApplet>> applets;
    std::string folder;
    // Element source of replayed slices.
    std::vector<uint32_t> zeros;
};

Bench* bench = nullptr;

kelo::core::FgQvWrapper& wrapperOf(Fg_Struct* fg) {
    return *static_cast<kelo::core::FgQvWrapper*>(fg->applet);
}
Fg_Struct* innerOf(StartedApplet& applet) {
    return wrapperOf(applet.fg()).getInnerHandle();
}

template <typename T> void store(RecordedWrite& write, T v) {
    std::memcpy(write.value.data(), &v, sizeof v);
}

// "[first..last]=..." of a slice write.
bool parseSlice(const std::string& value, RecordedWrite& write) {
    unsigned first = 0;
    unsigned last = 0;
    if (std::sscanf(value.c_str(), "[%u..%u]", &first, &last) != 2 || last < first) {
        return false;
    }
    const uint32_t count = last - first + 1;
    if (bench->zeros.size() < count) {
        bench->zeros.resize(count);
    }
    write.slice = FieldAccess{2, first, count, bench->zeros.data()};
    return true;
}

// The writes of the journal since the last clear that the simulated SDK
// takes again as they are made here; `skipped` counts the others.
std::vector<RecordedWrite> recordedWrites(Fg_Struct* inner, size_t* skipped = nullptr) {
    std::vector<RecordedWrite> writes;
    for (const kelo::sim::JournalEntry& entry : kelo::sim::journal()) {
        RecordedWrite write;
        write.dma = entry.dma;
        write.valueType = entry.valueType;
        write.id = entry.name == "FG_TIMEOUT" ? kTimeout : bench->sdk->idByName(inner, entry.name.c_str());
        const char* text = entry.value.c_str();
        bool parsed = write.id > 0;
        switch (entry.valueType) {
        case FG_TYPE_INT32:
            store(write, static_cast<int32_t>(std::strtoll(text, nullptr, 10)));
            break;
        case FG_TYPE_UINT32:
            store(write, static_cast<uint32_t>(std::strtoull(text, nullptr, 10)));
            break;
        case FG_TYPE_INT64:
            store(write, static_cast<int64_t>(std::strtoll(text, nullptr, 10)));
            break;
        case FG_TYPE_UINT64:
            store(write, static_cast<uint64_t>(std::strtoull(text, nullptr, 10)));
            break;
        case FG_TYPE_DOUBLE:
            store(write, std::strtod(text, nullptr));
            break;
        case FG_TYPE_CHAR_BUFFER:
            write.text = entry.value;
            break;
        case FG_TYPE_FIELD_ACCESS:
            parsed = parsed && parseSlice(entry.value, write);
            break;
        default:
            parsed = false;
            break;
        }
        // The check write puts back the value just written (a slice's
        // elements become 0, which only the board sees).
        if (parsed && bench->sdk->set(inner, write.id, write.data(), write.dma, write.valueType) == 0) {
            writes.push_back(std::move(write));
        } else if (skipped != nullptr) {
            ++*skipped;
        }
    }
    kelo::sim::clearJournal();
    return writes;
}

void replay(Fg_Struct* inner, const std::vector<RecordedWrite>& writes) {
    for (const RecordedWrite& write : writes) {
        benchmark::DoNotOptimize(bench->sdk->set(inner, write.id, write.data(), write.dma, write.valueType));
    }
}

void clearJournalNow(int64_t& countdown) {
    if (--countdown <= 0) {
        kelo::sim::clearJournal();
        countdown = kJournalClearPeriod;
    }
}

// ---- resident memory ---------------------------------------------------------
// Registered first: heap freed by the other benchmarks would be reused and
// hide what a wrapper adds.

size_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    size_t total = 0;
    size_t resident = 0;
    statm >> total >> resident;
    return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// Resident memory added by each of `wrappers` started wrappers (with
// defaults), each on its own board. The simulated board's share is measured
// by the twin below.
void BM_ResidentPerWrapper(benchmark::State& state) {
    const auto count = static_cast<size_t>(state.range(0));
    double perWrapper = 0;
    for (auto _ : state) {
        const size_t before = residentBytes();
        std::vector<std::unique_ptr<StartedApplet>> started;
        for (size_t i = 0; i < count; ++i) {
            started.push_back(std::make_unique<StartedApplet>(*bench->library, 0));
            kelo::sim::clearJournal();
        }
        const size_t after = residentBytes();
        perWrapper = static_cast<double>(after > before ? after - before : 0) / static_cast<double>(count);
    }
    state.counters["MiBPerWrapper"] = perWrapper / (1024.0 * 1024.0);
}
BENCHMARK(BM_ResidentPerWrapper)
    ->ArgName("wrappers")
    ->Arg(16)
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond);

// What the simulated board keeps for one started wrapper: the writes of a
// start with defaults made directly on as many fresh boards.
void BM_ResidentPerWrapperSdk(benchmark::State& state) {
    const auto count = static_cast<size_t>(state.range(0));
    int board = 0;
    int32_t result = 0;
    kelo::sim::clearJournal();
    Fg_Struct record{bench->library->Std_entry(&board, &result, 0)};
    if (record.applet == nullptr) {
        state.SkipWithError("Std_entry fails");
        return;
    }
    kelo::core::FgQvWrapper& wrapper = wrapperOf(&record);
    const std::vector<RecordedWrite> writes = recordedWrites(wrapper.getInnerHandle());
    double perBoard = 0;
    for (auto _ : state) {
        std::vector<int> boards(count);
        const size_t before = residentBytes();
        for (int& cell : boards) {
            Fg_Struct* inner = bench->sdk->init("bench", &cell, wrapper.getPackageHandle(), 0);
            if (inner == nullptr) {
                state.SkipWithError("init fails");
                break;
            }
            replay(inner, writes);
            bench->sdk->free(inner);
            kelo::sim::clearJournal();
        }
        const size_t after = residentBytes();
        perBoard = static_cast<double>(after > before ? after - before : 0) / static_cast<double>(count);
    }
    bench->library->Fg_FreeGrabber(&record);
    state.counters["MiBPerWrapper"] = perBoard / (1024.0 * 1024.0);
}
BENCHMARK(BM_ResidentPerWrapperSdk)
    ->ArgName("wrappers")
    ->Arg(16)
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond);

// ---- get of a cached scalar ---------------------------------------------

void BM_GetCachedScalar(benchmark::State& state) {
    StartedApplet& applet = *bench->applets[0];
    uint32_t value = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(applet.get(kHeight, &value, 0, FG_TYPE_UINT32));
    }
}
BENCHMARK(BM_GetCachedScalar);

// The board read the cached get does not make, for scale.
void BM_GetCachedScalarSdk(benchmark::State& state) {
    Fg_Struct* inner = innerOf(*bench->applets[0]);
    const int32_t id = bench->sdk->idByName(inner, "Device1_Process0_Buffer_0_YLength");
    uint32_t value = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench->sdk->get(inner, id, &value, 0, FG_TYPE_UINT32));
    }
}
BENCHMARK(BM_GetCachedScalarSdk);

// ---- set -------------------------------------------------------------------

// A set alternating between two values, next to the simulated writes the two
// sets make.
template <typename T> struct AlternatingSet {
    int32_t id;
    int32_t valueType;
    T values[2];
};

template <typename T> void runSet(benchmark::State& state, const AlternatingSet<T>& set, bool direct) {
    StartedApplet& applet = *bench->applets[0];
    Fg_Struct* inner = innerOf(applet);
    std::vector<RecordedWrite> writes[2];
    for (int i = 0; i < 2; ++i) {
        kelo::sim::clearJournal();
        if (applet.set(set.id, &set.values[i], 0, set.valueType) != 0) {
            state.SkipWithError("the set fails");
            return;
        }
        writes[i] = recordedWrites(inner);
    }
    kelo::sim::clearJournal();
    int64_t countdown = kJournalClearPeriod;
    size_t which = 0;
    for (auto _ : state) {
        if (direct) {
            replay(inner, writes[which]);
        } else {
            benchmark::DoNotOptimize(applet.set(set.id, &set.values[which], 0, set.valueType));
        }
        which ^= 1;
        clearJournalNow(countdown);
    }
    state.counters["writes"] = static_cast<double>(writes[0].size());
}

constexpr AlternatingSet<double> kOneWriteSet{kScalingFactorRed, FG_TYPE_DOUBLE, {0.5, 1.0}};
constexpr AlternatingSet<int32_t> kWidthSet{kWidth, FG_TYPE_INT32, {1000, 1024}};

void BM_SetOneWrite(benchmark::State& state) {
    runSet(state, kOneWriteSet, false);
}
void BM_SetOneWriteSdk(benchmark::State& state) {
    runSet(state, kOneWriteSet, true);
}
void BM_SetWidth(benchmark::State& state) {
    runSet(state, kWidthSet, false);
}
void BM_SetWidthSdk(benchmark::State& state) {
    runSet(state, kWidthSet, true);
}
BENCHMARK(BM_SetOneWrite);
BENCHMARK(BM_SetOneWriteSdk);
BENCHMARK(BM_SetWidth);
BENCHMARK(BM_SetWidthSdk);

// ---- start-up and release --------------------------------------------------

void BM_StartWithDefaultsAndFree(benchmark::State& state) {
    int board = 0;
    for (auto _ : state) {
        int32_t result = 0;
        Fg_Struct record{bench->library->Std_entry(&board, &result, 0)};
        if (record.applet == nullptr) {
            state.SkipWithError("Std_entry fails");
            return;
        }
        benchmark::DoNotOptimize(bench->library->Fg_FreeGrabber(&record));
        kelo::sim::clearJournal();
    }
}
BENCHMARK(BM_StartWithDefaultsAndFree)->Unit(benchmark::kMicrosecond);

// The scalar writes of a start with defaults, made directly.
void BM_StartWithDefaultsAndFreeSdk(benchmark::State& state) {
    int board = 0;
    int32_t result = 0;
    kelo::sim::clearJournal();
    Fg_Struct record{bench->library->Std_entry(&board, &result, 0)};
    if (record.applet == nullptr) {
        state.SkipWithError("Std_entry fails");
        return;
    }
    Fg_Struct* inner = wrapperOf(&record).getInnerHandle();
    size_t skipped = 0;
    const std::vector<RecordedWrite> writes = recordedWrites(inner, &skipped);
    for (auto _ : state) {
        replay(inner, writes);
        kelo::sim::clearJournal();
    }
    bench->library->Fg_FreeGrabber(&record);
    state.counters["writes"] = static_cast<double>(writes.size());
    state.counters["notReplayed"] = static_cast<double>(skipped);
}
BENCHMARK(BM_StartWithDefaultsAndFreeSdk)->Unit(benchmark::kMicrosecond);

// ---- parameter-info XML ------------------------------------------------------

void BM_ParameterInfoXmlOnePort(benchmark::State& state) {
    Fg_Struct* fg = bench->applets[0]->fg();
    std::string xml;
    for (auto _ : state) {
        uint64_t size = 0;
        if (bench->library->Fg_getParameterInfoXML(fg, 0, nullptr, &size) != 0) {
            state.SkipWithError("size query fails");
            return;
        }
        xml.resize(size);
        benchmark::DoNotOptimize(bench->library->Fg_getParameterInfoXML(fg, 0, xml.data(), &size));
    }
    state.counters["bytes"] = static_cast<double>(xml.size());
}
BENCHMARK(BM_ParameterInfoXmlOnePort)->Unit(benchmark::kMicrosecond);

// ---- configuration file ------------------------------------------------------

void BM_SaveAndLoadConfig(benchmark::State& state) {
    Fg_Struct* fg = bench->applets[0]->fg();
    const std::string path = bench->folder + "/bench.mcf";
    for (auto _ : state) {
        if (bench->library->Fg_saveConfig(fg, path.c_str()) != 0 ||
            bench->library->Fg_loadConfig(fg, path.c_str()) != 0) {
            state.SkipWithError("save or load fails");
            return;
        }
        kelo::sim::clearJournal();
    }
}
BENCHMARK(BM_SaveAndLoadConfig)->Unit(benchmark::kMicrosecond);

// The scalar writes of a load, made directly.
void BM_SaveAndLoadConfigSdk(benchmark::State& state) {
    Fg_Struct* fg = bench->applets[0]->fg();
    const std::string path = bench->folder + "/bench.mcf";
    kelo::sim::clearJournal();
    if (bench->library->Fg_saveConfig(fg, path.c_str()) != 0) {
        state.SkipWithError("save fails");
        return;
    }
    kelo::sim::clearJournal();
    if (bench->library->Fg_loadConfig(fg, path.c_str()) != 0) {
        state.SkipWithError("load fails");
        return;
    }
    Fg_Struct* inner = innerOf(*bench->applets[0]);
    size_t skipped = 0;
    const std::vector<RecordedWrite> writes = recordedWrites(inner, &skipped);
    for (auto _ : state) {
        replay(inner, writes);
        kelo::sim::clearJournal();
    }
    state.counters["writes"] = static_cast<double>(writes.size());
    state.counters["notReplayed"] = static_cast<double>(skipped);
}
BENCHMARK(BM_SaveAndLoadConfigSdk)->Unit(benchmark::kMicrosecond);

// ---- threads -----------------------------------------------------------------
// Argument 0: every thread on a wrapper of its own; 1: all on one wrapper.
// items_per_second is the throughput of all threads together.

StartedApplet& threadApplet(const benchmark::State& state) {
    return *bench->applets[state.range(0) == 0 ? static_cast<size_t>(state.thread_index()) : 0];
}

void BM_ThreadsGet(benchmark::State& state) {
    StartedApplet& applet = threadApplet(state);
    uint32_t value = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(applet.get(kHeight, &value, 0, FG_TYPE_UINT32));
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ThreadsSet(benchmark::State& state) {
    StartedApplet& applet = threadApplet(state);
    const double values[2] = {0.5, 1.0};
    size_t which = 0;
    int64_t countdown = kJournalClearPeriod;
    for (auto _ : state) {
        benchmark::DoNotOptimize(applet.set(kScalingFactorRed, &values[which], 0, FG_TYPE_DOUBLE));
        which ^= 1;
        clearJournalNow(countdown);
    }
    state.SetItemsProcessed(state.iterations());
}

// The same write made directly, each thread on its wrapper's inner handle:
// what the simulated SDK alone allows.
void BM_ThreadsSetSdk(benchmark::State& state) {
    Fg_Struct* inner = innerOf(threadApplet(state));
    const int32_t id = bench->sdk->idByName(inner, "Device1_Process0_Bayer_White_RedCoefficient");
    const double values[2] = {0.5, 1.0};
    size_t which = 0;
    int64_t countdown = kJournalClearPeriod;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench->sdk->set(inner, id, &values[which], 0, FG_TYPE_DOUBLE));
        which ^= 1;
        clearJournalNow(countdown);
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_ThreadsGet)->ArgName("oneWrapper")->Arg(0)->Arg(1)->ThreadRange(1, kMaxThreads)->UseRealTime();
BENCHMARK(BM_ThreadsSet)->ArgName("oneWrapper")->Arg(0)->Arg(1)->ThreadRange(1, kMaxThreads)->UseRealTime();
BENCHMARK(BM_ThreadsSetSdk)->ArgName("oneWrapper")->Arg(0)->ThreadRange(1, kMaxThreads)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    // The applet's path is found through this variable, as in the tests.
    kelo::testing::EnvironmentGuard buildDir("KELO_BUILD_DIR", KELO_BENCH_BUILD_DIR);
    kelo::testing::TemporaryFolder folder;
    try {
        Bench state;
        bench = &state;
        state.folder = folder.path();
        state.library = std::make_unique<AppletLibrary>(kelo::testing::appletPath("DuoAreaBayer"));
        state.sdk = std::make_unique<SimulatedSdk>();
        for (int i = 0; i < kMaxThreads; ++i) {
            state.applets.push_back(std::make_unique<StartedApplet>(*state.library, 0));
            if (!state.applets.back()->started()) {
                std::fprintf(stderr, "Std_entry fails: %d\n", state.applets.back()->startResult());
                return 1;
            }
        }
        kelo::sim::clearJournal();
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        state.applets.clear();
        bench = nullptr;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
