/*
 * Control API for the simulator, through which tests preset board values, inject failures, and
 * read back values, counters and the call journal from the process-wide State. Most functions run
 * inside locked, which holds the registry for writing and so excludes every call in progress.
 * Recorded call details use recordMutex instead, register writes use their own mutex, and the
 * journal takes the registry only for reading, plus each board's mutex in turn. Values cross the
 * boundary as Value and are stored as Number, converted by numberOf and valueOf. Exceptions never
 * escape: a failing function returns a default-made result.
 */
#include "State.h"
#include "kelo/sim/SimControl.h"

#include <algorithm>
#include <shared_mutex>

namespace kelo::sim {

namespace {

using Guard = std::lock_guard<std::mutex>;
using ReadGuard = std::shared_lock<RegistryLock>;
using WriteGuard = std::unique_lock<RegistryLock>;

// Text and Missing values have no numeric form and give an empty Number.
Number numberOf(const Value& v) {
    switch (v.kind) {
    case Value::Kind::Signed:
        return Number::fromSigned(v.signedValue);
    case Value::Kind::Unsigned:
        return Number::fromUnsigned(v.unsignedValue);
    case Value::Kind::Double:
        return Number::fromReal(v.doubleValue);
    default:
        return {};
    }
}

Value valueOf(const Number& n) {
    switch (n.kind) {
    case Number::Kind::Signed:
        return Value(n.s);
    case Number::Kind::Unsigned:
        return Value(n.u);
    case Number::Kind::Real:
        return Value(n.d);
    default:
        return {};
    }
}

// With the registry held for writing no call is under way, so the boards
// and handles can be read and changed without their own locks.
template <typename Fn> auto locked(Fn&& fn) noexcept -> decltype(fn(state())) {
    // If anything throws, including taking the lock, the caller gets a value-initialised result:
    // false, 0, an empty container or nothing for void.
    try {
        State& s = state();
        WriteGuard registry(s.registry);
        return fn(s);
    } catch (...) {
        return decltype(fn(state()))();
    }
}

// Returns null when the board is unknown or has no design, and out is written only in the other
// case. The design's lookup can still return null for an unknown name.
const DesignParameter* designParameter(const State& s, void* board, std::string_view name, const Board** out) {
    auto it = s.boards.find(board);
    if (it == s.boards.end() || !it->second.design)
        return nullptr;
    *out = &it->second;
    return it->second.design->parameter(name);
}

} // namespace

std::string Value::toString() const {
    switch (kind) {
    case Kind::Text:
        return text;
    case Kind::Missing:
        return "<missing>";
    default:
        // Every remaining kind is numeric and is formatted through its Number.
        return formatNumber(numberOf(*this));
    }
}

void reset() {
    locked([](State& s) { s.clear(); });
}

// The board cannot be forgotten while any inner handle still refers to it. An unknown board is
// erased as a no-op and still reports true.
bool forgetBoard(void* board) {
    return locked([&](State& s) {
        for (const auto& [handle, inner] : s.inners) {
            if (inner->board == board)
                return false;
        }
        s.boards.erase(board);
        return true;
    });
}

void failNthSdkCall(uint64_t n, int32_t code) {
    locked([&](State& s) {
        s.failCallAt = n;
        s.failCallCode = code;
        // n = 0 turns numbering off. Any other n syncs callCounter with the total of calls already
        // counted at this moment.
        s.numberingCalls = n != 0;
        if (n != 0)
            s.callCounter = s.totalCalls();
    });
}

void failWrites(std::string_view parameterName, int32_t code) {
    // Each parameter has one failure code, and a later call replaces the earlier one.
    locked([&](State& s) { s.failingWrites[std::string(parameterName)] = code; });
}

void clearFailWrites(std::string_view parameterName) {
    locked([&](State& s) {
        // The lookup takes the string_view directly, without building a string, and an absent name
        // is left alone.
        if (auto it = s.failingWrites.find(parameterName); it != s.failingWrites.end())
            s.failingWrites.erase(it);
    });
}

void failReads(std::string_view parameterName, int32_t code) {
    locked([&](State& s) { s.failingReads[std::string(parameterName)] = code; });
}

void clearFailReads(std::string_view parameterName) {
    locked([&](State& s) {
        if (auto it = s.failingReads.find(parameterName); it != s.failingReads.end())
            s.failingReads.erase(it);
    });
}

void failInit(int32_t errorNumber) {
    locked([&](State& s) {
        s.initFails = true;
        s.initFailNumber = errorNumber;
    });
}

void clearFailInit() {
    // Only the flag is cleared; initFailNumber keeps its last value.
    locked([](State& s) { s.initFails = false; });
}

void setEntryResult(std::string_view entryName, int64_t result) {
    locked([&](State& s) { s.entryResults[std::string(entryName)] = result; });
}

void presetValue(void* board, std::string_view parameterName, uint32_t dma, const Value& value) {
    locked([&](State& s) {
        // operator[] creates the board entry and the cell if they are missing. Text is cut to
        // kMaxTextLength. A numeric value sets only the scalar and leaves any earlier text and
        // hasText as they were.
        Cell& cell = s.boards[board].cells[CellKey{std::string(parameterName), dma}];
        if (value.kind == Value::Kind::Text) {
            cell.text = value.text.substr(0, kMaxTextLength);
            cell.hasText = true;
        } else {
            cell.scalar = numberOf(value);
        }
    });
}

void presetElement(void* board, std::string_view parameterName, uint32_t dma, uint32_t index, const Value& value) {
    // An out-of-range index is dropped before the lock is taken, and nothing is created for it.
    if (index >= kMaxElementCount)
        return;
    locked([&](State& s) {
        Cell& cell = s.boards[board].cells[CellKey{std::string(parameterName), dma}];
        if (cell.elements.size() <= index)
            cell.elements.resize(static_cast<size_t>(index) + 1);
        cell.elements.set(index, numberOf(value));
    });
}

void presetSdkValue(void* board, int32_t id, uint32_t dma, const Value& value) {
    locked([&](State& s) {
        // An unknown SDK id is ignored, and in that case no board entry is created.
        if (sdkParameter(id))
            s.boards[board].sdkValues[{id, dma}] = numberOf(value);
    });
}

Value readValue(void* board, std::string_view parameterName, uint32_t dma) {
    return locked([&](State& s) -> Value {
        const Board* b = nullptr;
        const DesignParameter* p = designParameter(s, board, parameterName, &b);
        // Parameters with elements are read through readElement; here they give an empty Value.
        if (!p || p->elementCount > 0)
            return {};
        if (p->type == ScalarType::Text)
            return Value(textOf(*b, *p, dma));
        const auto n = scalarOf(*b, *p, dma);
        return n ? valueOf(*n) : Value();
    });
}

std::vector<CoefficientImage> loadedCoefficients(void* board, std::string_view loadParameterName, uint32_t dma) {
    return locked([&](State& s) -> std::vector<CoefficientImage> {
        const auto b = s.boards.find(board);
        if (b == s.boards.end())
            return {};
        const auto found = b->second.coefficients.find(CellKeyView{loadParameterName, dma});
        // The images are returned as a copy made while the lock is held.
        return found == b->second.coefficients.end() ? std::vector<CoefficientImage>{} : found->second;
    });
}

Value readElement(void* board, std::string_view parameterName, uint32_t dma, uint32_t index) {
    return locked([&](State& s) -> Value {
        const Board* b = nullptr;
        const DesignParameter* p = designParameter(s, board, parameterName, &b);
        if (!p)
            return {};
        const auto n = elementOf(*b, *p, dma, index);
        return n ? valueOf(*n) : Value();
    });
}

Value readSdkValue(void* board, int32_t id, uint32_t dma) {
    return locked([&](State& s) -> Value {
        const SdkParameter* p = sdkParameter(id);
        if (!p)
            return {};
        auto it = s.boards.find(board);
        // A board with no state yet reports the parameter's start value as an unsigned number.
        return valueOf(it == s.boards.end() ? Number::fromUnsigned(p->start) : sdkValueOf(it->second, *p, dma));
    });
}

void presetRegister(void* board, int32_t registerNumber, uint64_t value) {
    locked([&](State& s) { s.boards[board].registers[registerNumber] = value; });
}

Value readRegister(void* board, int32_t registerNumber) {
    return locked([&](State& s) -> Value {
        auto it = s.boards.find(board);
        if (it == s.boards.end())
            return {};
        auto reg = it->second.registers.find(registerNumber);
        return reg == it->second.registers.end() ? Value() : Value(reg->second);
    });
}

// The recorded call details are guarded by recordMutex rather than the registry, so these reads
// need not exclude calls in progress.
template <typename Fn> auto recordLocked(Fn&& fn) noexcept -> decltype(fn(state())) {
    try {
        State& s = state();
        Guard guard(s.recordMutex);
        return fn(s);
    } catch (...) {
        return decltype(fn(state()))();
    }
}

std::vector<RegisterWrite> registerWrites() {
    try {
        State& s = state();
        Guard guard(s.registerWritesMutex);
        // The writes are copied out under their mutex, so the caller gets a snapshot that later
        // writes do not change.
        return std::vector<RegisterWrite>(s.registerWrites.begin(), s.registerWrites.end());
    } catch (...) {
        return {};
    }
}

// The boards' entries merged in order. Reading takes one board at a time,
// so calls on the other boards go on meanwhile.
std::vector<JournalEntry> journal() {
    try {
        State& s = state();
        ReadGuard registry(s.registry);
        struct Placed {
            uint64_t sequence;
            uint32_t thread;
            JournalEntry entry;
        };
        std::vector<Placed> placed;
        const uint64_t generation = s.journalGeneration.load(std::memory_order_acquire);
        for (auto& [handle, board] : s.boards) {
            Guard guard(board.mutex);
            // A board whose generation differs from the current one has entries older than the
            // last clearJournal, and they are left out.
            if (board.journalGeneration != generation)
                continue;
            for (const JournalRecord& r : board.journal)
                placed.push_back({r.sequence,
                                  r.thread,
                                  {r.board, std::string(r.name), r.dma, r.valueType, r.value.describe(), r.result}});
        }
        // Entries are ordered by sequence, and entries with the same sequence are ordered by
        // thread, so the merge order does not depend on how the boards are stored.
        std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
            return a.sequence != b.sequence ? a.sequence < b.sequence : a.thread < b.thread;
        });
        std::vector<JournalEntry> entries;
        entries.reserve(placed.size());
        for (Placed& p : placed)
            entries.push_back(std::move(p.entry));
        return entries;
    } catch (...) {
        return {};
    }
}

// Touches no board: each board drops its older entries with its next write
// (keeping the room they took, so that those writes need no allocation),
// and reading the journal leaves them out until then.
void clearJournal() {
    State& s = state();
    s.journalGeneration.fetch_add(1, std::memory_order_acq_rel);
    // Register writes are cleared at once, under their own mutex, unlike the board journals.
    Guard guard(s.registerWritesMutex);
    s.registerWrites.clear();
}

std::vector<std::string> journalLines() {
    std::vector<std::string> lines;
    for (const JournalEntry& e : journal()) {
        std::string line = e.name;
        // The '=' is left out when the value starts with '['. For example, name GAIN, value "2",
        // dma 0 and result -5 give "GAIN=2@0 !-5", while a value of "[1,2]" gives "GAIN[1,2]@0".
        if (e.value.empty() || e.value.front() != '[')
            line += '=';
        line += e.value + "@" + std::to_string(e.dma);
        if (e.result != 0)
            line += " !" + std::to_string(e.result);
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<std::string> journalNames() {
    std::vector<std::string> names;
    for (JournalEntry& e : journal())
        names.push_back(std::move(e.name));
    return names;
}

// These four counters are read without taking any lock.
uint64_t sdkLibraryLoads() {
    return state().sdkLoads;
}
uint64_t sdkLibraryUnloads() {
    return state().sdkUnloads;
}
uint64_t packageOpens() {
    return state().packageOpens;
}
uint64_t packageReleases() {
    return state().packageReleases;
}
uint64_t openPackageCount() {
    return locked([](State& s) { return static_cast<uint64_t>(s.packages.size()); });
}
uint64_t liveInnerHandles() {
    return locked([](State& s) { return static_cast<uint64_t>(s.inners.size()); });
}
uint64_t outstandingSdkStrings() {
    return locked([](State& s) {
        uint64_t count = 0;
        for (const auto& [handle, inner] : s.inners)
            count += inner->handouts.size();
        return count;
    });
}
uint64_t sdkCallCount(std::string_view entryName) {
    return locked([&](State& s) -> uint64_t {
        // The lookup takes the string_view directly, and an entry that was never called counts as
        // 0.
        const auto countIn = [&](const CallCounts& counts) -> uint64_t {
            auto it = counts.find(entryName);
            return it == counts.end() ? 0 : it->second;
        };
        uint64_t count = 0;
        for (const auto& [handle, board] : s.boards)
            count += countIn(board.callCounts);
        // Calls that are not bound to a board are kept apart under unboundMutex and added to the
        // boards' counts.
        Guard guard(s.unboundMutex);
        return count + countIn(s.unboundCalls);
    });
}
uint64_t sdkCallCount() {
    return locked([](State& s) { return s.totalCalls(); });
}
std::vector<int64_t> lastArguments(std::string_view entryName) {
    return recordLocked([&](State& s) -> std::vector<int64_t> {
        auto it = s.lastArgs.find(entryName);
        // The arguments are returned as a copy of the last recorded list, which is empty for an
        // entry never recorded.
        return it == s.lastArgs.end() ? std::vector<int64_t>() : it->second;
    });
}
std::string lastInitPackageName() {
    return locked([](State& s) { return s.lastInitName; });
}
std::string lastSavedConfig() {
    return recordLocked([](State& s) { return s.lastSavedConfig; });
}
std::string lastLoadedConfig() {
    return recordLocked([](State& s) { return s.lastLoadedConfig; });
}
std::string lastPackageError() {
    return locked([](State& s) { return s.lastPackageError; });
}

} // namespace kelo::sim
