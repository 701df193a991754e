// The moving sweep: each writable row moved away from its value, from the
// start-up state and from the presets' states, with each call of the move
// failing in turn.
#include "SweepEngine.h"

namespace kelo::testing::sweep {

// ---- moving sweep --------------------------------------------------------------

// Values other than the present one, as the parameter's node describes them,
// in the order to try; an enumeration's from its first or from its last
// entry.
std::vector<Value> Sweep::otherValues(const Row& row, const Value& current, Pick pick) {
    std::vector<Value> out;
    const ParameterInfoNode* node =
        nodeOf(library->Fg_getParameterInfo(started->fg(), static_cast<int32_t>(dma())), row.id);
    if (row.form == ValueForm::Text) {
        // A file of the test's own: written (or merely named) under the
        // row's own name unless the description names another.
        const auto file = applet().movedTexts.find(row.name);
        out.push_back(textValue(file != applet().movedTexts.end() ? file->second : "moved-" + row.name + ".txt"));
        return out;
    }
    if (row.form == ValueForm::Array) {
        const uint32_t max = node != nullptr && node->type == PI_NODE_UINT32_FIELD ? node->v.u32Field.max : 255;
        const uint32_t min = node != nullptr && node->type == PI_NODE_UINT32_FIELD ? node->v.u32Field.min : 0;
        for (uint32_t element : integerCandidates<uint32_t>(min, max, 1, current.element.value)) {
            Value v = current;
            v.element.value = element;
            out.push_back(v);
        }
        return out;
    }
    auto scalar = [&](auto value) {
        Value v = current;
        std::memcpy(v.bytes.data(), &value, sizeof value);
        out.push_back(v);
    };
    auto as = [&](auto zero) {
        decltype(zero) value{};
        std::memcpy(&value, current.bytes.data(), sizeof value);
        return value;
    };
    if (node == nullptr) {
        return out;
    }
    switch (node->type) {
    case PI_NODE_ENUMERATION:
        for (int32_t i = 0; i < node->v.enumeration.entryCount; ++i) {
            const int32_t entry = node->v.enumeration.entryValues[i];
            if (entry != as(int32_t{})) {
                scalar(entry);
            }
        }
        if (pick == Pick::Last) {
            std::reverse(out.begin(), out.end());
        }
        break;
    case PI_NODE_UINT32:
        for (uint32_t v : integerCandidates(node->v.u32.min, node->v.u32.max, node->v.u32.inc, as(uint32_t{}))) {
            scalar(v);
        }
        break;
    case PI_NODE_INT32:
        for (int32_t v : integerCandidates(node->v.i32.min, node->v.i32.max, node->v.i32.inc, as(int32_t{}))) {
            scalar(v);
        }
        break;
    case PI_NODE_UINT64:
        for (uint64_t v : integerCandidates(node->v.u64.min, node->v.u64.max, node->v.u64.inc, as(uint64_t{}))) {
            scalar(v);
        }
        break;
    case PI_NODE_INT64:
        for (int64_t v : integerCandidates(node->v.i64.min, node->v.i64.max, node->v.i64.inc, as(int64_t{}))) {
            scalar(v);
        }
        break;
    case PI_NODE_DOUBLE:
        for (double v : doubleCandidates(node->v.dbl.min, node->v.dbl.max, node->v.dbl.inc, as(double{}))) {
            scalar(v);
        }
        break;
    default:
        break;
    }
    return out;
}

// The value the applet's cell of the row holds on this port, as the row's
// set takes it; nothing where the applet shows no such cell.
std::optional<Value> Sweep::cachedValue(const Row& row) {
    for (const SweepCell& cell : ownCells()) {
        if (cell.dma == static_cast<int32_t>(dma()) && cell.name == row.name) {
            return parsedValue(row, cell.value);
        }
    }
    return std::nullopt;
}

// A fresh applet on a fresh board with the present pass's settings.
void Sweep::restart() {
    kelo::sim::reset();
    started.reset();
    start();
    if (Test::HasFatalFailure()) {
        return;
    }
    for (const auto& [name, value] : preset) {
        const Row* row = rowNamed(name);
        ASSERT_NE(row, nullptr) << name;
        const std::optional<Value> v =
            row->form == ValueForm::Text ? std::optional<Value>(textValue(value)) : parsedValue(*row, value);
        ASSERT_TRUE(v) << "preset " << name << " = " << value;
        ASSERT_EQ(started->set(row->id, v->data(), dma(), v->type), 0) << "preset " << name << " = " << value;
    }
}

// The move of the row to a value the node offers, learnt without failures;
// false when every candidate was refused (their codes in refusals).
bool Sweep::learn(const Row& row, const Value& current, Pick pick, Move& move) {
    for (const Value& candidate : otherValues(row, current, pick)) {
        kelo::sim::clearJournal();
        const uint64_t callsBefore = kelo::sim::sdkCallCount();
        const int32_t result = started->set(row.id, candidate.data(), dma(), candidate.type);
        if (result == 0) {
            move.calls = kelo::sim::sdkCallCount() - callsBefore;
            move.writes = kelo::sim::journal();
            move.to = candidate;
            return true;
        }
        move.refusals += std::to_string(result) + " ";
    }
    return false;
}

// Moves the row away from its present value with each call of the move
// failing in turn, and compares the caller's view with the one before;
// false when the row did not move.
bool Sweep::moveRow(const Row& row, Pick pick, Tally& tally) {
    const std::optional<Value> current = currentValue(row);
    EXPECT_TRUE(current) << "a writable row without a value";
    if (!current) {
        return false;
    }
    const Snapshot start = snapshot(Labels::With);
    // The way back: the value the applet's cell holds, where the getter
    // reports it rounded.
    const Value back = cachedValue(row).value_or(*current);
    Move move;
    if (!learn(row, *current, pick, move)) {
        tally.refused[row.name] = move.refusals.empty() ? "no other value" : move.refusals;
        return false;
    }
    ++tally.moves;
    tally.moved.insert(row.name);
    // Back to where it was. A row that refuses its own present value, or
    // whose way there and back leaves a trace (a value the getter reports
    // rounded, a rate that drifts when a generator starts), is swept from a
    // fresh applet instead: from a state the move went through already, a
    // forgotten restore of what the way there changes would not show. A
    // failing call that is rolled back leaves the fresh state as it was, so
    // only a move that succeeds needs another start.
    kelo::sim::clearJournal();
    const bool reversible = started->set(row.id, back.data(), dma(), back.type) == 0 && snapshot() == start;
    if (!reversible) {
        ++tally.fresh;
        restart();
        if (snapshot() != start) {
            // Not the state the move was learnt from: learn it again here.
            move = Move{};
            EXPECT_TRUE(learn(row, *current, pick, move)) << move.refusals;
            restart();
        }
    }
    const Snapshot before = reversible ? start : snapshot(Labels::With);
    std::optional<BoardCells> board;
    const auto rememberBoard = [&] {
        board.emplace(started->board());
        board->remember(move.writes);
    };
    rememberBoard();
    if (reversible) {
        board->remember(kelo::sim::journal());
    }

    for (uint64_t call = 1; call <= move.calls; ++call) {
        SCOPED_TRACE("failing call " + std::to_string(call) + " of " + std::to_string(move.calls));
        kelo::sim::clearJournal();
        const uint64_t writesBefore = writeCalls();
        kelo::sim::failNthSdkCall(kelo::sim::sdkCallCount() + call, kInjected);
        const int32_t result = started->set(row.id, move.to.data(), dma(), move.to.type);
        kelo::sim::failNthSdkCall(0, 0);
        ++tally.callsFailed;
        const std::vector<kelo::sim::JournalEntry> written = kelo::sim::journal();
        // The failed call was a write when one more write was called than
        // the journal holds.
        const bool failedWrite = writeCalls() - writesBefore == written.size() + 1;
        std::string what = "a read failing";
        if (failedWrite) {
            ++tally.writesFailed;
            // The writes before the failing one are the learning move's
            // first ones; the set's writes back of them follow.
            size_t before = 0;
            while (before < written.size() && before < move.writes.size() &&
                   sameWrite(written[before], move.writes[before])) {
                ++before;
            }
            const std::string name = before < move.writes.size() ? move.writes[before].name : "?";
            what = "write " + std::to_string(before + 1) + " (" + name + ") failing";
            EXPECT_EQ(result, reportsLibraryFailure(name) ? FG_ERROR_LIBRARY : kInjected) << what;
        }
        if (result == 0 && !failedWrite) {
            // A failed read the setter may stand: it moved, so move back.
            if (reversible) {
                kelo::sim::clearJournal();
                EXPECT_EQ(started->set(row.id, back.data(), dma(), back.type), 0);
                const std::vector<kelo::sim::JournalEntry> wayBack = kelo::sim::journal();
                rememberBoard();
                board->remember(wayBack);
            } else {
                restart();
                rememberBoard();
            }
            continue;
        }
        EXPECT_EQ(board->changed(written), "") << "design values left by " << what << ", result " << result;
        const Snapshot after = snapshot();
        EXPECT_TRUE(after == before) << what << ", result " << result << ": " << describeDifference(before, after);
        if (Test::HasFailure()) {
            return true; // one case in detail beats a cascade
        }
    }
    return true;
}

// An enumeration moves to its first other entry and to its last: one step
// rarely changes everything a setter derives (the next pixel format keeps a
// Bayer pattern, the next trigger state may not start a generator).
bool Sweep::moveRowBothWays(const Row& row, Tally& tally) {
    const bool moved = moveRow(row, Pick::First, tally);
    const ParameterInfoNode* node =
        nodeOf(library->Fg_getParameterInfo(started->fg(), static_cast<int32_t>(dma())), row.id);
    if (moved && !Test::HasFailure() && node != nullptr && node->type == PI_NODE_ENUMERATION &&
        node->v.enumeration.entryCount > 2) {
        moveRow(row, Pick::Last, tally);
    }
    return moved;
}

void Sweep::record(const Tally& tally) {
    Test::RecordProperty("moves", static_cast<int>(tally.moves));
    Test::RecordProperty("rowsMoved", static_cast<int>(tally.moved.size()));
    Test::RecordProperty("callsFailed", static_cast<int>(tally.callsFailed));
    Test::RecordProperty("writesFailed", static_cast<int>(tally.writesFailed));
    Test::RecordProperty("freshMoves", static_cast<int>(tally.fresh));
}

// Every writable row moved from the start-up state. Those it cannot move
// there are the presets' rows and the unmovable ones.
void Sweep::moveFromStart() {
    preset.clear();
    start();
    if (Test::HasFatalFailure()) {
        return;
    }
    Tally tally;
    for (const Row& row : rows) {
        if (!row.writable) {
            continue;
        }
        SCOPED_TRACE(row.name + " on DMA " + std::to_string(dma()));
        moveRowBothWays(row, tally);
        if (Test::HasFailure()) {
            return;
        }
    }
    std::set<std::string> elsewhere;
    for (const SweepPreset& pass : applet().presets) {
        elsewhere.insert(pass.parameters.begin(), pass.parameters.end());
    }
    for (const auto& [name, refusal] : tally.refused) {
        EXPECT_TRUE(elsewhere.contains(name) || applet().unmovable.contains(name)) << name << " refused " << refusal;
    }
    for (const auto& [name, why] : applet().unmovable) {
        EXPECT_EQ(tally.refused[name], "no other value") << name << ": " << why;
    }
    EXPECT_GE(tally.moved.size(), applet().minRowsMoved);
    EXPECT_GE(tally.writesFailed, applet().minMoveWritesFailed);
    record(tally);
}

// The rows that need another state moved again from the presets' states.
void Sweep::moveFromPresets() {
    Tally tally;
    for (const SweepPreset& pass : applet().presets) {
        preset = pass.settings;
        restart();
        ASSERT_FALSE(Test::HasFailure()) << pass.what;
        for (const std::string& name : pass.parameters) {
            SCOPED_TRACE(name + " on DMA " + std::to_string(dma()) + ", " + pass.what);
            const Row* row = rowNamed(name);
            ASSERT_NE(row, nullptr);
            EXPECT_TRUE(moveRowBothWays(*row, tally)) << "refused: " << tally.refused[name];
            if (Test::HasFailure()) {
                return;
            }
        }
    }
    EXPECT_GE(tally.writesFailed, applet().minPresetWritesFailed);
    record(tally);
}

} // namespace kelo::testing::sweep
