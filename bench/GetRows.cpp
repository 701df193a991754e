// The get rows: a cached scalar, alone and from several threads.
#include <kelo/sim/SimControl.h>

#include "AppletRows.h"

namespace kelo::bench {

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

void threadsGet(benchmark::State& state, Subject& subject) {
    StartedApplet& applet = threadApplet(state, subject);
    uint32_t value = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(applet.get(subject.row->cachedGetId, &value, 0, FG_TYPE_UINT32));
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace kelo::bench
