// What the benchmark files share: the applets under measurement and the
// floor of the run.
#pragma once

#include <kelo/testing/AppletLibrary.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <memory>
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
