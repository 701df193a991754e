// What the benchmark files share: the applets under measurement and the
// floor of the run.
#pragma once

#include <kelo/testing/AppletLibrary.h>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kelo::bench {

struct AppletRow;

// One applet's library and its started wrappers: [0] serves the
// single-threaded benchmarks; one per thread for the threaded ones, which
// run only for the applets of the table (`row`).
struct Subject {
    std::string name;
    const AppletRow* row = nullptr;
    std::unique_ptr<kelo::testing::AppletLibrary> library;
    std::vector<std::unique_ptr<kelo::testing::StartedApplet>> applets;
};

// What a parameter store costs at least: an uncontended mutex, the row of an
// id in an open-addressed table of 155 ids, a range check and a store.
struct FloorTable {
    struct Slot {
        int32_t id = 0;
        uint32_t row = 0; // 0: empty
    };
    std::array<Slot, 1024> slots{};
    std::array<uint32_t, 160> cells{};
    std::mutex mutex;

    static size_t slotOf(int32_t id) { return (static_cast<uint32_t>(id) * 0x9E3779B1u) >> 22; }
    FloorTable() {
        for (uint32_t row = 1; row <= 155; ++row) {
            const int32_t id = static_cast<int32_t>(row * 1000 + 7);
            size_t slot = slotOf(id);
            while (slots[slot].row != 0) {
                slot = (slot + 1) % slots.size();
            }
            slots[slot] = {id, row};
        }
    }
    // 0, or -6000 for a value out of range, -2070 for an unknown id.
    int32_t store(int32_t id, uint32_t value) {
        std::lock_guard<std::mutex> guard(mutex);
        for (size_t slot = slotOf(id);; slot = (slot + 1) % slots.size()) {
            if (slots[slot].row == 0) {
                return -2070;
            }
            if (slots[slot].id == id) {
                if (value > 4096) {
                    return -6000;
                }
                cells[slots[slot].row] = value;
                return 0;
            }
        }
    }
};

// Iterations a run of the floor needs for its time to count.
inline constexpr int64_t kFloorSampleIterations = 1000000;

using SubjectBenchmark = void (*)(benchmark::State&, Subject&);

// "<name>/<applet>".
benchmark::internal::Benchmark* registerFor(const std::string& name, Subject& subject, SubjectBenchmark body);

// Nanoseconds per iteration of `loop`, timed on the steady clock.
double nanosecondsPer(int64_t iterations, const std::function<void()>& loop);
// The median of the `Floor` repetitions run so far; 0 before the first.
double floorNanoseconds();
// "xFloor": the nanoseconds against that floor.
void reportAgainstFloor(benchmark::State& state, double nanoseconds);
// A folder of the run's own.
const std::string& benchFolder();

// The heavy paths: shading apply, line writes and write-out, and the XML
// floor (HeavyPaths.cpp).
void registerHeavyPaths(std::vector<std::unique_ptr<Subject>>& subjects);

} // namespace kelo::bench
