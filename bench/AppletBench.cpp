// The cost of the runtime's exported interface, measured through each
// applet of the table below started on the simulated board. Every benchmark
// that reaches the board has a "Sdk" twin making the same simulated calls
// directly on the inner handle, so that the runtime's own share is the
// difference of the two. `Floor` measures, in the same run, what any
// locked table-driven store costs (an uncontended mutex, a lookup, a range
// check and a store); the applet benchmarks report their time as a multiple
// of it (`xFloor`).
//
// Run through scripts/bench.sh; it sets the library path the applet needs to
// find the simulated SDK.
#include <kelo/core/FgQvWrapper.h>
#include <kelo/os/Platform.h>
#include <kelo/platform/imgsdk5.h>
#include <kelo/sim/SimControl.h>
#include <kelo/testing/AppletLibrary.h>
#include <kelo/testing/EnvironmentGuard.h>

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

namespace kelo::bench {

using kelo::testing::AppletLibrary;
using kelo::testing::StartedApplet;

// A set alternating between two values, next to the simulated writes the two
// sets make. The values are converted to the value type.
struct SetCase {
    int32_t id = 0; // 0: the applet has no such set
    int32_t valueType = FG_TYPE_INT32;
    double values[2] = {0, 0};
};

// One applet under measurement by the get, set and thread benchmarks:
// adding an applet to them is one row here. Every applet directory that is
// built joins the other benchmarks without a row.
struct AppletRow {
    const char* library;     // <build>/applets/<library>.so
    int32_t cachedGetId;     // a scalar a get answers from the cache (type UInt32)
    const char* boardReadQv; // a design parameter read directly, for scale
    SetCase oneWrite;        // a set that makes one simulated write ...
    const char* oneWriteQv;  // ... of this design parameter (type of the set)
    SetCase severalWrites;   // a set that makes several (id 0: none)
};

namespace {

constexpr AppletRow kApplets[] = {
    {"DuoAreaBayer",
     200 /* FG_HEIGHT */,
     "Device1_Process0_Buffer_0_YLength",
     {13000 /* FG_SCALINGFACTOR_RED */, FG_TYPE_DOUBLE, {0.5, 1.0}},
     "Device1_Process0_Bayer_White_RedCoefficient",
     {100 /* FG_WIDTH */, FG_TYPE_INT32, {1000, 1024}}},
    {"DuoAreaRgb",
     200,
     "Device1_Process0_Buffer_0_YLength",
     {13000, FG_TYPE_DOUBLE, {0.5, 1.0}},
     "Device1_Process0_WhiteBalance_White_RedCoefficient",
     {100, FG_TYPE_INT32, {1000, 1024}}},
    {"QuartetAreaGray8",
     200 /* FG_HEIGHT */,
     "Device1_Process0_Buffer_0_DRAM_A_0_YLength",
     {300243 /* FG_TRIGGERIN_BYPASS_SRC */, FG_TYPE_INT32, {1, 2}},
     "Device1_Process4_Trigger_TriggerCam0_InputSelect_BypassSelect_Select",
     {200330 /* FG_TRIGGERCAMERA_GPO0 */, FG_TYPE_INT32, {5, 4}}},
    {"SoloAreaBayer",
     200 /* FG_HEIGHT */,
     "Device1_Process0_Buffer_0_YLength",
     {13000 /* FG_SCALINGFACTOR_RED */, FG_TYPE_DOUBLE, {0.5, 1.0}},
     "Device1_Process0_Bayer_White_RedCoefficient",
     {100 /* FG_WIDTH */, FG_TYPE_INT32, {992, 1024}}},
    {"DuoAreaGray",
     200 /* FG_HEIGHT */,
     "Device1_Process0_Buffer_0_YLength",
     {12030 /* FG_LUT_ENABLE */, FG_TYPE_INT32, {1, 0}},
     "Device1_Process0_LookupTable_EnableLUT_Value",
     {100 /* FG_WIDTH */, FG_TYPE_INT32, {1008, 1024}}},
    {"SoloAreaGray",
     200 /* FG_HEIGHT */,
     "Device1_Process0_Buffer_0_YLength",
     {12030 /* FG_LUT_ENABLE */, FG_TYPE_INT32, {1, 0}},
     "Device1_Process0_LookupTable_EnableLUT_Value",
     {100 /* FG_WIDTH */, FG_TYPE_INT32, {992, 1024}}},
    {"SoloAreaRgb",
     200 /* FG_HEIGHT */,
     "Device1_Process0_Buffer_0_YLength",
     {13000 /* FG_SCALINGFACTOR_RED */, FG_TYPE_DOUBLE, {0.5, 1.0}},
     "Device1_Process0_WhiteBalance_White_RedCoefficient",
     {100 /* FG_WIDTH */, FG_TYPE_INT32, {1016, 1024}}},
    {"SoloAreaGray8",
     200 /* FG_HEIGHT */,
     "Device1_Process0_Buffer_0_DRAM_A_0_YLength",
     {110016 /* FG_NOISEFILTER */, FG_TYPE_INT32, {0, 1}},
     "Device1_Process0_NoiseFilter_Select_Value",
     {100 /* FG_WIDTH */, FG_TYPE_INT32, {992, 1024}}},
    {"SoloLineGray8",
     200 /* FG_HEIGHT */,
     "Device1_Process0_Buffer_0_DRAM_A_0_YLength",
     {300110 /* FG_REVERSE_X */, FG_TYPE_INT32, {1, 0}},
     "Device1_Process0_LineMirrorX_Enable_SelectSource",
     {100 /* FG_WIDTH */, FG_TYPE_INT32, {992, 1024}}},
    {"DuoLineRgb",
     200 /* FG_HEIGHT */,
     "Device1_Process0_Buffer_0_YLength",
     {13000 /* FG_SCALINGFACTOR_RED */, FG_TYPE_DOUBLE, {0.5, 1.0}},
     "Device1_Process0_WhiteBalance_White_RedCoefficient",
     {200 /* FG_HEIGHT */, FG_TYPE_INT32, {1000, 1024}}},
    {"DuoLineGray",
     200 /* FG_HEIGHT */,
     "Device1_Process0_Buffer_0_YLength",
     {12030 /* FG_LUT_ENABLE */, FG_TYPE_INT32, {1, 0}},
     "Device1_Process0_LookupTable_EnableLUT_Value",
     {200 /* FG_HEIGHT */, FG_TYPE_INT32, {1000, 1024}}},
    {"SoloLineRgb",
     200 /* FG_HEIGHT */,
     "Device1_Process0_Buffer_0_YLength",
     {13000 /* FG_SCALINGFACTOR_RED */, FG_TYPE_DOUBLE, {0.5, 1.0}},
     "Device1_Process0_WhiteBalance_White_RedCoefficient",
     {100 /* FG_WIDTH */, FG_TYPE_INT32, {1016, 1024}}},
    {"SoloLineGray",
     200 /* FG_HEIGHT */,
     "Device1_Process0_Buffer_0_YLength",
     {12030 /* FG_LUT_ENABLE */, FG_TYPE_INT32, {1, 0}},
     "Device1_Process0_LookupTable_EnableLUT_Value",
     {100 /* FG_WIDTH */, FG_TYPE_INT32, {992, 1024}}},
    {"TestApplet",
     1200 /* FG_STATUS */,
     "Device1_Process0_Gain",
     {1100 /* FG_GAIN */, FG_TYPE_UINT32, {1, 2}},
     "Device1_Process0_Gain",
     {}},
};

constexpr int32_t kTimeout = 600;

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
    std::unique_ptr<SimulatedSdk> sdk;
    std::vector<std::unique_ptr<Subject>> subjects;
    std::string folder;
    // Element source of replayed slices.
    std::vector<uint32_t> zeros;
    // Nanoseconds per iteration of each repetition of the floor.
    std::vector<double> floorSamples;
};

Bench* session = nullptr;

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
    if (session->zeros.size() < count) {
        session->zeros.resize(count);
    }
    write.slice = FieldAccess{2, first, count, session->zeros.data()};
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
        write.id = entry.name == "FG_TIMEOUT" ? kTimeout : session->sdk->idByName(inner, entry.name.c_str());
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
        if (parsed && session->sdk->set(inner, write.id, write.data(), write.dma, write.valueType) == 0) {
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
        benchmark::DoNotOptimize(session->sdk->set(inner, write.id, write.data(), write.dma, write.valueType));
    }
}

void clearJournalNow(int64_t& countdown) {
    if (--countdown <= 0) {
        kelo::sim::clearJournal();
        countdown = kJournalClearPeriod;
    }
}

} // namespace

double nanosecondsPer(int64_t iterations, const std::function<void()>& loop) {
    const auto start = std::chrono::steady_clock::now();
    loop();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(end - start).count() / static_cast<double>(iterations);
}

double floorNanoseconds() {
    std::vector<double> samples = session->floorSamples;
    if (samples.empty()) {
        return 0;
    }
    std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
    return samples[samples.size() / 2];
}

// The counter that relates a benchmark to the floor of this run.
void reportAgainstFloor(benchmark::State& state, double nanoseconds) {
    const double floor = floorNanoseconds();
    if (floor > 0) {
        state.counters["xFloor"] = nanoseconds / floor;
    }
}

const std::string& benchFolder() {
    return session->folder;
}

namespace {

// ---- the floor -----------------------------------------------------------------
// What a parameter store costs at least: an uncontended mutex, the row of an
// id in an open-addressed table of 155 ids, a range check and a store.

void BM_Floor(benchmark::State& state) {
    FloorTable table;
    int32_t id = 77007;
    uint32_t value = 0;
    benchmark::DoNotOptimize(&id);
    const double nanoseconds = nanosecondsPer(state.max_iterations, [&] {
        for (auto _ : state) {
            benchmark::DoNotOptimize(table.store(id, value));
            value ^= 1;
        }
    });
    // Only runs long enough to time: the library's first runs, which find
    // the number of iterations, are too short to say anything.
    if (state.max_iterations >= kFloorSampleIterations) {
        session->floorSamples.push_back(nanoseconds);
    }
}

// Starts a wrapper with defaults on `board` after clearing the journal, so
// that the journal then holds the writes of the start; false, with the
// benchmark skipped, when the start fails.
bool startRecorded(benchmark::State& state, Subject& subject, int& board, Fg_Struct& record) {
    int32_t result = 0;
    kelo::sim::clearJournal();
    record.applet = subject.library->Std_entry(&board, &result, 0);
    if (record.applet == nullptr) {
        state.SkipWithError("Std_entry fails");
        return false;
    }
    return true;
}

// ---- resident memory ---------------------------------------------------------
// Registered before the rest: heap freed by the other benchmarks would be
// reused and hide what a wrapper adds.

size_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    size_t total = 0;
    size_t resident = 0;
    statm >> total >> resident;
    return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

constexpr int kResidentWrappers = 16;

// Resident memory added by each of 16 started wrappers (with defaults), each
// on its own board. The simulated board's share is measured by the twin
// below.
void residentPerWrapper(benchmark::State& state, Subject& subject) {
    double perWrapper = 0;
    for (auto _ : state) {
        const size_t before = residentBytes();
        std::vector<std::unique_ptr<StartedApplet>> started;
        for (int i = 0; i < kResidentWrappers; ++i) {
            started.push_back(std::make_unique<StartedApplet>(*subject.library, 0));
            kelo::sim::clearJournal();
        }
        const size_t after = residentBytes();
        perWrapper = static_cast<double>(after > before ? after - before : 0) / kResidentWrappers;
    }
    state.counters["MiBPerWrapper"] = perWrapper / (1024.0 * 1024.0);
}

// What the simulated board keeps for one started wrapper: the writes of a
// start with defaults made directly on as many fresh boards.
void residentPerWrapperSdk(benchmark::State& state, Subject& subject) {
    int board = 0;
    Fg_Struct record{nullptr};
    if (!startRecorded(state, subject, board, record)) {
        return;
    }
    kelo::core::FgQvWrapper& wrapper = wrapperOf(&record);
    const std::vector<RecordedWrite> writes = recordedWrites(wrapper.getInnerHandle());
    double perBoard = 0;
    for (auto _ : state) {
        std::vector<int> boards(kResidentWrappers);
        const size_t before = residentBytes();
        for (int& cell : boards) {
            Fg_Struct* inner = session->sdk->init("bench", &cell, wrapper.getPackageHandle(), 0);
            if (inner == nullptr) {
                state.SkipWithError("init fails");
                break;
            }
            replay(inner, writes);
            session->sdk->free(inner);
            kelo::sim::clearJournal();
        }
        const size_t after = residentBytes();
        perBoard = static_cast<double>(after > before ? after - before : 0) / kResidentWrappers;
    }
    subject.library->Fg_FreeGrabber(&record);
    state.counters["MiBPerWrapper"] = perBoard / (1024.0 * 1024.0);
}

// ---- get of a cached scalar ---------------------------------------------

void getCachedScalar(benchmark::State& state, Subject& subject) {
    StartedApplet& applet = *subject.applets[0];
    uint32_t value = 0;
    const double nanoseconds = nanosecondsPer(state.max_iterations, [&] {
        for (auto _ : state) {
            benchmark::DoNotOptimize(applet.get(subject.row->cachedGetId, &value, 0, FG_TYPE_UINT32));
        }
    });
    reportAgainstFloor(state, nanoseconds);
}

// The board read the cached get does not make, for scale.
void getCachedScalarSdk(benchmark::State& state, Subject& subject) {
    Fg_Struct* inner = innerOf(*subject.applets[0]);
    const int32_t id = session->sdk->idByName(inner, subject.row->boardReadQv);
    uint32_t value = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(session->sdk->get(inner, id, &value, 0, FG_TYPE_UINT32));
    }
}

// ---- set -------------------------------------------------------------------

// The caller's bytes of a value at a value type.
std::array<unsigned char, 8> valueBytes(int32_t valueType, double value) {
    RecordedWrite write;
    switch (valueType) {
    case FG_TYPE_DOUBLE:
        store(write, value);
        break;
    case FG_TYPE_INT64:
    case FG_TYPE_UINT64:
        store(write, static_cast<int64_t>(value));
        break;
    default:
        store(write, static_cast<int32_t>(value));
        break;
    }
    return write.value;
}

// Without `direct`: the set through the exported interface; after every
// chunk of sets, with the benchmark's clock paused, as many of their
// simulated writes made directly. Both sides are timed chunk by chunk, one
// right after the other, so that a loaded machine slows both alike; the
// difference is the set's own cost (`ownNs`). With `direct`: only the
// simulated writes, as a benchmark of their own.
void runSet(benchmark::State& state, Subject& subject, const SetCase& set, bool direct) {
    constexpr int64_t kChunk = 256;
    using Clock = std::chrono::steady_clock;
    StartedApplet& applet = *subject.applets[0];
    Fg_Struct* inner = innerOf(applet);
    const std::array<unsigned char, 8> values[2] = {valueBytes(set.valueType, set.values[0]),
                                                    valueBytes(set.valueType, set.values[1])};
    std::vector<RecordedWrite> writes[2];
    for (int i = 0; i < 2; ++i) {
        kelo::sim::clearJournal();
        if (applet.set(set.id, values[i].data(), 0, set.valueType) != 0) {
            state.SkipWithError("the set fails");
            return;
        }
        writes[i] = recordedWrites(inner);
    }
    // The SDK calls of one set as the loop makes it (each value set once
    // before), against its design writes.
    kelo::sim::clearJournal();
    const uint64_t callsBefore = kelo::sim::sdkCallCount();
    if (applet.set(set.id, values[0].data(), 0, set.valueType) != 0) {
        state.SkipWithError("the set fails");
        return;
    }
    const auto callsPerSet = static_cast<double>(kelo::sim::sdkCallCount() - callsBefore);
    const auto designWrites = static_cast<double>(kelo::sim::journal().size());
    kelo::sim::clearJournal();
    int64_t countdown = kJournalClearPeriod;
    size_t which = 0;
    Clock::duration setTime{};
    Clock::duration replayTime{};
    int64_t chunks = 0;
    int64_t inChunk = 0;
    Clock::time_point chunkStart = Clock::now();
    for (auto _ : state) {
        if (direct) {
            replay(inner, writes[which]);
        } else {
            benchmark::DoNotOptimize(applet.set(set.id, values[which].data(), 0, set.valueType));
        }
        which ^= 1;
        clearJournalNow(countdown);
        if (!direct && ++inChunk == kChunk) {
            const Clock::time_point setEnd = Clock::now();
            setTime += setEnd - chunkStart;
            state.PauseTiming();
            const Clock::time_point replayStart = Clock::now();
            for (int64_t i = 0; i < kChunk; ++i) {
                replay(inner, writes[which]);
                which ^= 1;
                clearJournalNow(countdown);
            }
            replayTime += Clock::now() - replayStart;
            state.ResumeTiming();
            ++chunks;
            inChunk = 0;
            chunkStart = Clock::now();
        }
    }
    if (chunks > 0) {
        const auto perSet = [&](Clock::duration total) {
            return std::chrono::duration<double, std::nano>(total).count() / static_cast<double>(chunks * kChunk);
        };
        const double own = perSet(setTime) - perSet(replayTime);
        state.counters["ownNs"] = own;
        reportAgainstFloor(state, perSet(setTime));
        if (const double floor = floorNanoseconds(); floor > 0) {
            state.counters["ownXFloor"] = own / floor;
        }
    }
    state.counters["writes"] = static_cast<double>(writes[0].size());
    if (!direct) {
        state.counters["sdkCalls"] = callsPerSet;
        state.counters["designWrites"] = designWrites;
    }
}

// ---- start-up and release --------------------------------------------------

void startWithDefaultsAndFree(benchmark::State& state, Subject& subject) {
    int board = 0;
    for (auto _ : state) {
        int32_t result = 0;
        Fg_Struct record{subject.library->Std_entry(&board, &result, 0)};
        if (record.applet == nullptr) {
            state.SkipWithError("Std_entry fails");
            return;
        }
        benchmark::DoNotOptimize(subject.library->Fg_FreeGrabber(&record));
        kelo::sim::clearJournal();
    }
}

// The scalar writes of a start with defaults, made directly.
void startWithDefaultsAndFreeSdk(benchmark::State& state, Subject& subject) {
    int board = 0;
    Fg_Struct record{nullptr};
    if (!startRecorded(state, subject, board, record)) {
        return;
    }
    Fg_Struct* inner = wrapperOf(&record).getInnerHandle();
    size_t skipped = 0;
    const std::vector<RecordedWrite> writes = recordedWrites(inner, &skipped);
    for (auto _ : state) {
        replay(inner, writes);
        kelo::sim::clearJournal();
    }
    subject.library->Fg_FreeGrabber(&record);
    state.counters["writes"] = static_cast<double>(writes.size());
    state.counters["notReplayed"] = static_cast<double>(skipped);
}

// ---- parameter-info XML ------------------------------------------------------

void parameterInfoXmlOnePort(benchmark::State& state, Subject& subject) {
    Fg_Struct* fg = subject.applets[0]->fg();
    std::string xml;
    bool failed = false;
    const double nanoseconds = nanosecondsPer(state.max_iterations, [&] {
        for (auto _ : state) {
            uint64_t size = 0;
            if (subject.library->Fg_getParameterInfoXML(fg, 0, nullptr, &size) != 0) {
                state.SkipWithError("size query fails");
                failed = true;
                break;
            }
            xml.resize(size);
            benchmark::DoNotOptimize(subject.library->Fg_getParameterInfoXML(fg, 0, xml.data(), &size));
        }
    });
    if (failed) {
        return;
    }
    state.counters["bytes"] = static_cast<double>(xml.size());
    // Per byte of the document (the size counts its terminating zero).
    if (xml.size() > 1) {
        state.counters["nsPerByte"] = nanoseconds / static_cast<double>(xml.size() - 1);
    }
}

// ---- configuration file ------------------------------------------------------

double threadCpuMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// Save + load of every applet of the board in turn, each iteration, so that
// a loaded machine slows them alike: per applet its CPU time (`<name>Us`) and
// its ratio to the median of the others (`<name>X`), and the largest ratio
// (`worstX`). With `warm` set, each applet's turn is an untimed save + load
// and then kWarmRounds timed ones, so that its code and data are in the
// caches as in a loop over one applet; otherwise the turn is one timed save
// + load right after the other applets' turns.
constexpr int kWarmRounds = 4;
void saveAndLoadAgainstOthers(benchmark::State& state, bool warm) {
    std::vector<Subject*> applets;
    for (auto& owned : session->subjects) {
        // The runtime's test applet is no applet of the board.
        if (owned->row != nullptr && !owned->applets.empty() && owned->name != "TestApplet") {
            applets.push_back(owned.get());
        }
    }
    const std::string path = session->folder + "/others.mcf";
    std::vector<double> total(applets.size(), 0.0);
    for (auto _ : state) {
        for (size_t i = 0; i < applets.size(); ++i) {
            Fg_Struct* fg = applets[i]->applets[0]->fg();
            const auto saveAndLoad = [&] {
                return applets[i]->library->Fg_saveConfig(fg, path.c_str()) == 0 &&
                       applets[i]->library->Fg_loadConfig(fg, path.c_str()) == 0;
            };
            if (warm) {
                if (!saveAndLoad()) {
                    state.SkipWithError("save or load fails");
                    return;
                }
                kelo::sim::clearJournal();
            }
            const int rounds = warm ? kWarmRounds : 1;
            const double start = threadCpuMicroseconds();
            for (int round = 0; round < rounds; ++round) {
                if (!saveAndLoad()) {
                    state.SkipWithError("save or load fails");
                    return;
                }
            }
            total[i] += (threadCpuMicroseconds() - start) / rounds;
            kelo::sim::clearJournal();
        }
    }
    if (applets.size() < 2 || state.iterations() == 0) {
        return;
    }
    double worst = 0;
    for (size_t i = 0; i < applets.size(); ++i) {
        std::vector<double> others;
        for (size_t j = 0; j < applets.size(); ++j) {
            if (j != i) {
                others.push_back(total[j]);
            }
        }
        std::sort(others.begin(), others.end());
        const size_t half = others.size() / 2;
        const double median = others.size() % 2 != 0 ? others[half] : (others[half - 1] + others[half]) / 2;
        const double ratio = total[i] / median;
        worst = std::max(worst, ratio);
        state.counters[applets[i]->name + "Us"] = total[i] / static_cast<double>(state.iterations());
        state.counters[applets[i]->name + "X"] = ratio;
    }
    state.counters["worstX"] = worst;
}

void saveAndLoadConfig(benchmark::State& state, Subject& subject) {
    Fg_Struct* fg = subject.applets[0]->fg();
    const std::string path = session->folder + "/bench.mcf";
    for (auto _ : state) {
        if (subject.library->Fg_saveConfig(fg, path.c_str()) != 0 ||
            subject.library->Fg_loadConfig(fg, path.c_str()) != 0) {
            state.SkipWithError("save or load fails");
            return;
        }
        kelo::sim::clearJournal();
    }
}

// The scalar writes of a load, made directly.
void saveAndLoadConfigSdk(benchmark::State& state, Subject& subject) {
    Fg_Struct* fg = subject.applets[0]->fg();
    const std::string path = session->folder + "/bench.mcf";
    kelo::sim::clearJournal();
    if (subject.library->Fg_saveConfig(fg, path.c_str()) != 0) {
        state.SkipWithError("save fails");
        return;
    }
    kelo::sim::clearJournal();
    if (subject.library->Fg_loadConfig(fg, path.c_str()) != 0) {
        state.SkipWithError("load fails");
        return;
    }
    Fg_Struct* inner = innerOf(*subject.applets[0]);
    size_t skipped = 0;
    const std::vector<RecordedWrite> writes = recordedWrites(inner, &skipped);
    for (auto _ : state) {
        replay(inner, writes);
        kelo::sim::clearJournal();
    }
    state.counters["writes"] = static_cast<double>(writes.size());
    state.counters["notReplayed"] = static_cast<double>(skipped);
}

// ---- threads -----------------------------------------------------------------
// Argument 0: every thread on a wrapper of its own; 1: all on one wrapper.
// items_per_second is the throughput of all threads together.

StartedApplet& threadApplet(const benchmark::State& state, Subject& subject) {
    return *subject.applets[state.range(0) == 0 ? static_cast<size_t>(state.thread_index()) : 0];
}

void threadsGet(benchmark::State& state, Subject& subject) {
    StartedApplet& applet = threadApplet(state, subject);
    uint32_t value = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(applet.get(subject.row->cachedGetId, &value, 0, FG_TYPE_UINT32));
    }
    state.SetItemsProcessed(state.iterations());
}

void threadsSet(benchmark::State& state, Subject& subject) {
    StartedApplet& applet = threadApplet(state, subject);
    const SetCase& set = subject.row->oneWrite;
    const std::array<unsigned char, 8> values[2] = {valueBytes(set.valueType, set.values[0]),
                                                    valueBytes(set.valueType, set.values[1])};
    size_t which = 0;
    int64_t countdown = kJournalClearPeriod;
    for (auto _ : state) {
        benchmark::DoNotOptimize(applet.set(set.id, values[which].data(), 0, set.valueType));
        which ^= 1;
        clearJournalNow(countdown);
    }
    state.SetItemsProcessed(state.iterations());
}

// The same write made directly, each thread on its wrapper's inner handle:
// what the simulated SDK alone allows.
void threadsSetSdk(benchmark::State& state, Subject& subject) {
    Fg_Struct* inner = innerOf(threadApplet(state, subject));
    const SetCase& set = subject.row->oneWrite;
    const int32_t id = session->sdk->idByName(inner, subject.row->oneWriteQv);
    const std::array<unsigned char, 8> values[2] = {valueBytes(set.valueType, set.values[0]),
                                                    valueBytes(set.valueType, set.values[1])};
    size_t which = 0;
    int64_t countdown = kJournalClearPeriod;
    for (auto _ : state) {
        benchmark::DoNotOptimize(session->sdk->set(inner, id, values[which].data(), 0, set.valueType));
        which ^= 1;
        clearJournalNow(countdown);
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

benchmark::internal::Benchmark* registerFor(const std::string& name, Subject& subject, SubjectBenchmark body) {
    return benchmark::RegisterBenchmark((name + "/" + subject.name).c_str(),
                                        [&subject, body](benchmark::State& state) { body(state, subject); });
}

namespace {

void registerBenchmarks(Bench& state) {
    benchmark::RegisterBenchmark("Floor", BM_Floor);
    for (auto& owned : state.subjects) {
        Subject& subject = *owned;
        registerFor("ResidentPerWrapper", subject, residentPerWrapper)
            ->Iterations(1)
            ->Repetitions(1)
            ->Unit(benchmark::kMillisecond);
        registerFor("ResidentPerWrapperSdk", subject, residentPerWrapperSdk)
            ->Iterations(1)
            ->Repetitions(1)
            ->Unit(benchmark::kMillisecond);
    }
    for (auto& owned : state.subjects) {
        Subject& subject = *owned;
        registerFor("StartWithDefaultsAndFree", subject, startWithDefaultsAndFree)->Unit(benchmark::kMicrosecond);
        registerFor("StartWithDefaultsAndFreeSdk", subject, startWithDefaultsAndFreeSdk)->Unit(benchmark::kMicrosecond);
        registerFor("ParameterInfoXmlOnePort", subject, parameterInfoXmlOnePort)->Unit(benchmark::kMicrosecond);
        registerFor("SaveAndLoadConfig", subject, saveAndLoadConfig)->Unit(benchmark::kMicrosecond);
        registerFor("SaveAndLoadConfigSdk", subject, saveAndLoadConfigSdk)->Unit(benchmark::kMicrosecond);
        if (subject.row == nullptr) {
            continue;
        }
        const AppletRow& row = *subject.row;
        registerFor("GetCachedScalar", subject, getCachedScalar);
        registerFor("GetCachedScalarSdk", subject, getCachedScalarSdk);
        registerFor("SetOneWrite", subject,
                    [](benchmark::State& s, Subject& t) { runSet(s, t, t.row->oneWrite, false); });
        registerFor("SetOneWriteSdk", subject,
                    [](benchmark::State& s, Subject& t) { runSet(s, t, t.row->oneWrite, true); });
        if (row.severalWrites.id != 0) {
            registerFor("SetSeveralWrites", subject,
                        [](benchmark::State& s, Subject& t) { runSet(s, t, t.row->severalWrites, false); });
            registerFor("SetSeveralWritesSdk", subject,
                        [](benchmark::State& s, Subject& t) { runSet(s, t, t.row->severalWrites, true); });
        }
        // Each thread on its own wrapper; then, where it means something, all
        // on one.
        const auto threaded = [&](const char* name, SubjectBenchmark body, bool oneWrapperToo) {
            benchmark::internal::Benchmark* registered =
                registerFor(name, subject, body)->ArgName("oneWrapper")->Arg(0);
            if (oneWrapperToo) {
                registered->Arg(1);
            }
            registered->ThreadRange(1, kMaxThreads)->UseRealTime();
        };
        threaded("ThreadsGet", threadsGet, true);
        threaded("ThreadsSet", threadsSet, true);
        threaded("ThreadsSetSdk", threadsSetSdk, false);
    }
    benchmark::RegisterBenchmark("SaveAndLoadAgainstOthers", saveAndLoadAgainstOthers, false)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SaveAndLoadAgainstOthersWarm", saveAndLoadAgainstOthers, true)
        ->Unit(benchmark::kMillisecond);
    registerHeavyPaths(state.subjects);
}

// The applets to measure: every applet directory built, then the table's
// rows that are none (the runtime's test applet), each once.
std::vector<std::pair<std::string, const AppletRow*>> appletsToMeasure() {
    std::vector<std::pair<std::string, const AppletRow*>> applets;
    const auto rowOf = [](const std::string& name) -> const AppletRow* {
        for (const AppletRow& row : kApplets) {
            if (name == row.library) {
                return &row;
            }
        }
        return nullptr;
    };
    for (const std::string& name : kelo::testing::appletList(KELO_BENCH_APPLET_LIST)) {
        applets.emplace_back(name, rowOf(name));
    }
    for (const AppletRow& row : kApplets) {
        if (std::none_of(applets.begin(), applets.end(), [&](const auto& a) { return a.first == row.library; })) {
            applets.emplace_back(row.library, &row);
        }
    }
    return applets;
}

} // namespace

} // namespace kelo::bench

int main(int argc, char** argv) {
    using namespace kelo::bench;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    // The applets' paths are found through this variable, as in the tests.
    kelo::testing::EnvironmentGuard buildDir("KELO_BUILD_DIR", KELO_BENCH_BUILD_DIR);
    kelo::testing::TemporaryFolder folder;
    try {
        Bench state;
        session = &state;
        state.folder = folder.path();
        state.sdk = std::make_unique<SimulatedSdk>();
        for (const auto& [name, row] : appletsToMeasure()) {
            const std::string path = kelo::testing::appletPath(name);
            if (access(path.c_str(), R_OK) != 0) {
                std::fprintf(stderr, "%s not built: left out\n", name.c_str());
                continue;
            }
            auto subject = std::make_unique<Subject>();
            subject->name = name;
            subject->row = row;
            subject->library = std::make_unique<AppletLibrary>(path);
            const int wrappers = row != nullptr ? kMaxThreads : 1;
            for (int i = 0; i < wrappers; ++i) {
                subject->applets.push_back(std::make_unique<StartedApplet>(*subject->library, 0));
                if (!subject->applets.back()->started()) {
                    std::fprintf(stderr, "%s: Std_entry fails: %d\n", name.c_str(),
                                 subject->applets.back()->startResult());
                    return 1;
                }
            }
            state.subjects.push_back(std::move(subject));
        }
        kelo::sim::clearJournal();
        registerBenchmarks(state);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        state.subjects.clear();
        session = nullptr;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
