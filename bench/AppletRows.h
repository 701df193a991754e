// What the files of the applet benchmarks share: the table's row type, the
// simulated SDK as the applet binds it, the journaled writes made again
// directly, and the benchmark bodies that AppletBench.cpp registers.
#pragma once

#include <kelo/core/FgQvWrapper.h>
#include <kelo/os/Platform.h>
#include <kelo/platform/imgsdk5.h>
#include <kelo/testing/AppletLibrary.h>

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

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

extern Bench* session;

kelo::core::FgQvWrapper& wrapperOf(Fg_Struct* fg);
Fg_Struct* innerOf(StartedApplet& applet);

template <typename T> void store(RecordedWrite& write, T v) {
    std::memcpy(write.value.data(), &v, sizeof v);
}

// The writes of the journal since the last clear that the simulated SDK
// takes again as they are made here; `skipped` counts the others.
std::vector<RecordedWrite> recordedWrites(Fg_Struct* inner, size_t* skipped = nullptr);
void replay(Fg_Struct* inner, const std::vector<RecordedWrite>& writes);
void clearJournalNow(int64_t& countdown);
// Starts a wrapper with defaults on `board` after clearing the journal, so
// that the journal then holds the writes of the start; false, with the
// benchmark skipped, when the start fails.
bool startRecorded(benchmark::State& state, Subject& subject, int& board, Fg_Struct& record);

// ---- the benchmarks ----------------------------------------------------------
// Measuring.cpp: the floor.
void BM_Floor(benchmark::State& state);
// FileRows.cpp: resident memory, start-up and
// release, parameter-info XML, configuration file.
void residentPerWrapper(benchmark::State& state, Subject& subject);
void residentPerWrapperSdk(benchmark::State& state, Subject& subject);
void startWithDefaultsAndFree(benchmark::State& state, Subject& subject);
void startWithDefaultsAndFreeSdk(benchmark::State& state, Subject& subject);
void parameterInfoXmlOnePort(benchmark::State& state, Subject& subject);
void saveAndLoadAgainstOthers(benchmark::State& state, bool warm);
void saveAndLoadConfig(benchmark::State& state, Subject& subject);
void saveAndLoadConfigSdk(benchmark::State& state, Subject& subject);
// GetRows.cpp.
void getCachedScalar(benchmark::State& state, Subject& subject);
void getCachedScalarSdk(benchmark::State& state, Subject& subject);
void threadsGet(benchmark::State& state, Subject& subject);
// SetRows.cpp.
void runSet(benchmark::State& state, Subject& subject, const SetCase& set, bool direct);
void threadsSet(benchmark::State& state, Subject& subject);
void threadsSetSdk(benchmark::State& state, Subject& subject);

// ---- threads -----------------------------------------------------------------
// Argument 0: every thread on a wrapper of its own; 1: all on one wrapper.
// items_per_second is the throughput of all threads together.
inline StartedApplet& threadApplet(const benchmark::State& state, Subject& subject) {
    return *subject.applets[state.range(0) == 0 ? static_cast<size_t>(state.thread_index()) : 0];
}

} // namespace kelo::bench
