// The measuring helpers of the applet benchmarks: the journaled writes made
// again directly, the floor of the run and the counters against it.
#include <kelo/sim/SimControl.h>

#include "AppletRows.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>

namespace kelo::bench {

Bench* session = nullptr;

kelo::core::FgQvWrapper& wrapperOf(Fg_Struct* fg) {
    return *static_cast<kelo::core::FgQvWrapper*>(fg->applet);
}
Fg_Struct* innerOf(StartedApplet& applet) {
    return wrapperOf(applet.fg()).getInnerHandle();
}

namespace {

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

} // namespace

std::vector<RecordedWrite> recordedWrites(Fg_Struct* inner, size_t* skipped) {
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

benchmark::internal::Benchmark* registerFor(const std::string& name, Subject& subject, SubjectBenchmark body) {
    return benchmark::RegisterBenchmark((name + "/" + subject.name).c_str(),
                                        [&subject, body](benchmark::State& state) { body(state, subject); });
}

} // namespace kelo::bench
