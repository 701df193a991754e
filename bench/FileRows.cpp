// The rows of whole files and wrappers: resident memory, start-up and
// release, parameter-info XML, configuration save and load.
#include <kelo/sim/SimControl.h>

#include "AppletRows.h"

#include <algorithm>
#include <ctime>
#include <fstream>

#include <unistd.h>

namespace kelo::bench {

// ---- resident memory ---------------------------------------------------------
// Registered before the rest: heap freed by the other benchmarks would be
// reused and hide what a wrapper adds.

namespace {

size_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    size_t total = 0;
    size_t resident = 0;
    statm >> total >> resident;
    return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

constexpr int kResidentWrappers = 16;

} // namespace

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

namespace {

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

} // namespace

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

} // namespace kelo::bench
