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
#include <kelo/sim/SimControl.h>
#include <kelo/testing/AppletLibrary.h>
#include <kelo/testing/EnvironmentGuard.h>

#include "AppletRows.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace kelo::bench {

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
