// The fault-injection sweep engine (see kelo/testing/FaultSweep.h). Only a
// move to another value shows a cell the setter forgot to put back: setting
// what a parameter reads proves that a failed write comes back as the set's
// result and that nothing leaks, moving it proves the roll-back. Before and
// after every injected failure the sweep compares what the getters return,
// what a save writes and the design values the set wrote.
#include "kelo/testing/FaultSweep.h"

#include "SweepEngine.h"

namespace kelo::testing {

std::vector<SweepCase> sweepCases(const AppletSweep& applet) {
    std::vector<SweepCase> cases;
    for (uint32_t dma : applet.dmas) {
        cases.push_back({&applet, dma});
    }
    return cases;
}

void PrintTo(const SweepCase& sweepCase, std::ostream* out) {
    *out << sweepCase.applet->library << " on DMA " << sweepCase.dma;
}

std::string sweepCaseName(const ::testing::TestParamInfo<SweepCase>& info) {
    return info.param.dma < 26 ? std::string("Port") + static_cast<char>('A' + info.param.dma)
                               : "Dma" + std::to_string(info.param.dma);
}

namespace sweep {

// ---- setting what each parameter reads -------------------------------------

void Sweep::sweepPresentValues() {
    start();
    if (Test::HasFatalFailure()) {
        return;
    }
    size_t rowsSwept = 0;
    size_t writesFailed = 0;
    std::ostringstream notSwept;
    for (const Row& row : rows) {
        if (!row.writable) {
            continue;
        }
        SCOPED_TRACE(row.name + " on DMA " + std::to_string(dma()));
        const std::optional<Value> value = currentValue(row);
        kelo::sim::clearJournal();
        const uint64_t callsBefore = kelo::sim::sdkCallCount();
        const int32_t counted = value ? started->set(row.id, value->data(), dma(), value->type) : -1;
        const uint64_t calls = kelo::sim::sdkCallCount() - callsBefore;
        if (counted != 0) {
            notSwept << row.name << "@" << dma() << " (" << counted << ") ";
            continue;
        }
        ++rowsSwept;
        std::vector<std::string> written;
        for (const std::string& name : kelo::sim::journalNames()) {
            if (std::find(written.begin(), written.end(), name) == written.end()) {
                written.push_back(name);
            }
        }
        const Snapshot before = snapshot(Labels::With);

        // Each internal write failing (a name written twice fails at its
        // first write; the sweep over every call below reaches the later
        // ones): the set reports the board's code.
        for (const std::string& name : written) {
            SCOPED_TRACE("failing write " + name);
            kelo::sim::failWrites(name, kInjected);
            const int32_t result = started->set(row.id, value->data(), dma(), value->type);
            kelo::sim::clearFailWrites(name);
            ++writesFailed;
            EXPECT_EQ(result, reportsLibraryFailure(name) ? FG_ERROR_LIBRARY : kInjected);
            const Snapshot after = snapshot();
            EXPECT_TRUE(after == before) << "result " << result << ": " << describeDifference(before, after);
            if (Test::HasFailure()) {
                return; // one case in detail beats a cascade
            }
        }

        // Each call failing, reads included: whatever the set reports, the
        // caller sees the state from before.
        for (uint64_t call = 1; call <= calls; ++call) {
            SCOPED_TRACE("failing call " + std::to_string(call) + " of " + std::to_string(calls));
            kelo::sim::failNthSdkCall(kelo::sim::sdkCallCount() + call, kInjected);
            const int32_t result = started->set(row.id, value->data(), dma(), value->type);
            kelo::sim::failNthSdkCall(0, 0);
            const Snapshot after = snapshot();
            EXPECT_TRUE(after == before) << "result " << result << ": " << describeDifference(before, after);
            if (Test::HasFailure()) {
                return;
            }
        }
        kelo::sim::clearJournal();
    }
    // Only the setters the start-up state refuses are left out.
    std::string expected;
    for (const auto& [name, code] : applet().notSwept) {
        expected += name + "@" + std::to_string(dma()) + " (" + std::to_string(code) + ") ";
    }
    EXPECT_EQ(notSwept.str(), expected);
    EXPECT_GE(writesFailed, applet().minWritesFailed);
    Test::RecordProperty("rowsSwept", static_cast<int>(rowsSwept));
    Test::RecordProperty("writesFailed", static_cast<int>(writesFailed));
    Test::RecordProperty("notSwept", notSwept.str());
}

} // namespace sweep

namespace {

using namespace kelo::testing::sweep;

// A set to the value a parameter reads, with each internal write and then
// each SDK call failing in turn: the failed write is the set's result, and
// nothing of the set is left behind.
TEST_P(AppletFaultSweep, EveryFailingCallOfASetToThePresentValueLeavesNothingBehind) {
    Sweep sweep(GetParam());
    ASSERT_NO_FATAL_FAILURE(sweep.setUp());
    sweep.sweepPresentValues();
}

// Every writable parameter moved away from the start-up state (an
// enumeration to its first and to its last other entry) with each call of
// the move failing in turn.
TEST_P(AppletFaultSweep, EveryFailingCallOfAMoveFromTheStartLeavesNothingBehind) {
    Sweep sweep(GetParam());
    ASSERT_NO_FATAL_FAILURE(sweep.setUp());
    sweep.moveFromStart();
}

TEST_P(AppletFaultSweep, EveryFailingCallOfAMoveFromThePresetsLeavesNothingBehind) {
    Sweep sweep(GetParam());
    ASSERT_NO_FATAL_FAILURE(sweep.setUp());
    sweep.moveFromPresets();
}

} // namespace
} // namespace kelo::testing
