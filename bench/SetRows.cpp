// The set rows: one write, several writes and sets from several threads,
// each next to the same simulated writes made directly.
#include <kelo/sim/SimControl.h>

#include "AppletRows.h"

#include <chrono>

namespace kelo::bench {

namespace {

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
// difference is the set's own cost (`ownNs`). The floor's stores are timed
// in the same pause (`turnFloorNs`): the core's speed can change for many
// seconds at a time, so the floor timed at the start of the run can belong
// to another phase than the row. With `direct`: only the simulated writes,
// as a benchmark of their own.
} // namespace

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
    Clock::duration floorTime{};
    FloorTable floorTable;
    int32_t floorId = 77007;
    uint32_t floorValue = 0;
    benchmark::DoNotOptimize(&floorId);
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
            const Clock::time_point floorStart = Clock::now();
            replayTime += floorStart - replayStart;
            for (int64_t i = 0; i < kChunk; ++i) {
                benchmark::DoNotOptimize(floorTable.store(floorId, floorValue));
                floorValue ^= 1;
            }
            floorTime += Clock::now() - floorStart;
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
        if (const double turnFloor = perSet(floorTime); turnFloor > 0) {
            state.counters["turnFloorNs"] = turnFloor;
            state.counters["ownXTurnFloor"] = own / turnFloor;
        }
    }
    state.counters["writes"] = static_cast<double>(writes[0].size());
    if (!direct) {
        state.counters["sdkCalls"] = callsPerSet;
        state.counters["designWrites"] = designWrites;
    }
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

} // namespace kelo::bench
