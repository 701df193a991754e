/*
 * Implements the shared simulator state. It provides the sharded registry lock and the per-thread
 * choice of lock slot, and it counts calls per board, optionally failing a chosen call by number.
 * It appends journal entries with rising sequence times and formats their compact values. It also
 * looks up design-parameter cells and SDK-owned values, falling back to start values when nothing
 * was stored.
 */
#include "State.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstring>

namespace kelo::sim {

namespace {

// Each entry gives id, name, whether it is writable, type and start value. The start value is what
// sdkValueOf returns when a board holds nothing usable for that id and DMA.
constexpr std::array<SdkParameter, 9> kSdkParameters = {{
    {600, "FG_TIMEOUT", true, ScalarType::UInt32, 1000000},
    {601, "FG_APC_STOP_TIMEOUT", false, ScalarType::UInt32, 5},
    {3050, "FG_NR_OF_DMAS", false, ScalarType::UInt32, 2},
    {3060, "FG_NR_OF_CAMS", false, ScalarType::UInt32, 2},
    {3070, "FG_NR_OF_PROCESSES", false, ScalarType::UInt32, 3},
    {3080, "FG_DMA_PORT", false, ScalarType::UInt32, 0},
    {3090, "FG_CAM_PORT", false, ScalarType::UInt32, 0},
    {5210, "FG_TRANSFER_LEN", false, ScalarType::UInt64, 0},
    {24092, "FG_DMASTATUS", false, ScalarType::UInt32, 0},
}};

} // namespace

RegistryLock::RegistryLock() noexcept : slots_() {
    pthread_rwlockattr_t attributes;
    pthread_rwlockattr_init(&attributes);
    // Writer preference is a nonportable glibc attribute. The attributes object is only read
    // during each slot's init, so it is destroyed right afterwards.
    pthread_rwlockattr_setkind_np(&attributes, PTHREAD_RWLOCK_PREFER_WRITER_NONRECURSIVE_NP);
    for (Slot& slot : slots_)
        pthread_rwlock_init(&slot.lock, &attributes);
    pthread_rwlockattr_destroy(&attributes);
}

RegistryLock::~RegistryLock() {
    for (Slot& slot : slots_)
        pthread_rwlock_destroy(&slot.lock);
}

// Every writer takes the slots in ascending order, so two writers cannot each hold part of the
// slots and wait on the other.
void RegistryLock::lock() noexcept {
    for (Slot& slot : slots_)
        pthread_rwlock_wrlock(&slot.lock);
}

// Releases the slots in the reverse of lock()'s order.
void RegistryLock::unlock() noexcept {
    for (size_t k = SlotCount; k > 0; --k)
        pthread_rwlock_unlock(&slots_[k - 1].lock);
}

namespace {

// The slots held by live threads, one bit each; a thread gives its slot back
// when it ends, so that threads started later (a pool per run) find free
// slots again.
std::atomic<uint32_t> claimedSlots{0};

struct SlotClaim {
    size_t slot = 0;
    bool own = false;

    explicit SlotClaim(size_t slotCount) noexcept {
        static std::atomic<size_t> overflow{0};
        uint32_t claimed = claimedSlots.load(std::memory_order_relaxed);
        for (;;) {
            // The mask keeps only slotCount bits; with 16 slots and claimed = 0b0101, the lowest
            // free bit is 1, so the thread gets slot 1.
            const uint32_t free = ~claimed & ((uint32_t{1} << slotCount) - 1);
            if (free == 0) {
                // More live threads than slots: share one, round robin.
                slot = overflow.fetch_add(1, std::memory_order_relaxed) % slotCount;
                return;
            }
            const auto bit = static_cast<size_t>(std::countr_zero(free));
            // On failure, compare_exchange_weak reloads `claimed`, and the loop recomputes the
            // free mask from the new value.
            if (claimedSlots.compare_exchange_weak(claimed, claimed | (uint32_t{1} << bit),
                                                   std::memory_order_relaxed)) {
                slot = bit;
                own = true;
                return;
            }
        }
    }
    // Runs at thread exit, because the claim is thread_local.
    ~SlotClaim() {
        if (own)
            claimedSlots.fetch_and(~(uint32_t{1} << slot), std::memory_order_relaxed);
    }
    SlotClaim(const SlotClaim&) = delete;
    SlotClaim& operator=(const SlotClaim&) = delete;
};

} // namespace

size_t RegistryLock::threadSlot() noexcept {
    static_assert(SlotCount < 32, "one bit of claimedSlots per slot");
    // Made once per thread on its first call, so lock_shared and unlock_shared always reach the
    // same slot.
    thread_local const SlotClaim claim(SlotCount);
    return claim.slot;
}

void State::clear() {
    // Handles go before boards because each Inner points at its Board entry through boardState.
    inners.clear();
    boards.clear();
    packages.clear();
    callCounter = 0;
    numberingCalls = false;
    failCallAt = 0;
    failCallCode = 0;
    failingWrites.clear();
    failingReads.clear();
    initFails = false;
    initFailNumber = 0;
    lastInitError = 0;
    entryResults.clear();
    {
        std::lock_guard<std::mutex> guard(unboundMutex);
        unboundCalls.clear();
        unboundTotal = 0;
    }
    {
        std::lock_guard<std::mutex> guard(recordMutex);
        lastArgs.clear();
        lastSavedConfig.clear();
        lastLoadedConfig.clear();
    }
    {
        std::lock_guard<std::mutex> guard(registerWritesMutex);
        registerWrites.clear();
    }
    sdkLoads = 0;
    sdkUnloads = 0;
    packageOpens = 0;
    packageReleases = 0;
    lastInitName.clear();
    lastPackageError.clear();
}

namespace {

// The transparent comparator finds an existing entry by string_view, so only a first call to an
// entry builds a std::string.
void addCall(CallCounts& counts, std::string_view entry) {
    auto it = counts.find(entry);
    if (it == counts.end())
        it = counts.try_emplace(std::string(entry), 0).first;
    ++it->second;
}

// The entries' views point into the map's keys, which live as long as the
// board does.
void addCall(Board& board, std::string_view entry) {
    auto& recent = board.recentCalls;
    // A cache of the last four entries, searched in order up to the first empty slot. A hit moves
    // its entry to the front: with [A,B,C,D], a hit on C gives [C,A,B,D].
    for (size_t i = 0; i < recent.size() && recent[i].count; ++i) {
        if (recent[i].entry == entry) {
            ++*recent[i].count;
            std::rotate(recent.begin(), recent.begin() + static_cast<std::ptrdiff_t>(i),
                        recent.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            return;
        }
    }
    addCall(board.callCounts, entry);
    const auto it = board.callCounts.find(entry);
    // On a miss, every entry shifts right by one, the oldest is dropped, and the new entry takes
    // the front. Map nodes never move, so the stored count pointer stays valid.
    std::rotate(recent.begin(), recent.end() - 1, recent.end());
    recent[0] = {it->first, &it->second};
}

} // namespace

std::optional<int32_t> State::countCall(Board* board, std::string_view entry) {
    if (board) {
        addCall(*board, entry);
        ++board->callTotal;
    } else {
        std::lock_guard<std::mutex> guard(unboundMutex);
        addCall(unboundCalls, entry);
        ++unboundTotal;
    }
    // While no failure is injected by number, no shared counter is written.
    if (!numberingCalls.load(std::memory_order_relaxed))
        return std::nullopt;
    // Numbers start at 1; if the counter stands at 10, this call is number 11 and fails when
    // failCallAt is 11.
    const uint64_t number = callCounter.fetch_add(1) + 1;
    if (number == failCallAt.load())
        return failCallCode.load();
    return std::nullopt;
}

uint64_t State::totalCalls() {
    uint64_t total = 0;
    // Reads callTotal without the boards' locks; the caller holds `registry` for writing, so no
    // call is running.
    for (const auto& [handle, board] : boards)
        total += board.callTotal;
    std::lock_guard<std::mutex> guard(unboundMutex);
    return total + unboundTotal;
}

namespace {

uint64_t nanosecondsNow() {
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

// Tells threads apart in the journal's order; taken once per thread.
uint32_t threadTag() {
    // Tags are given out 0, 1, 2, … in the order threads first write the journal, and are never
    // reused.
    static std::atomic<uint32_t> next{0};
    thread_local const uint32_t tag = next.fetch_add(1, std::memory_order_relaxed);
    return tag;
}

} // namespace

void State::appendJournal(Board& board, void* boardHandle, std::string_view name, uint32_t dma, int32_t valueType,
                          JournalValue value, int32_t result) {
    const uint64_t generation = journalGeneration.load(std::memory_order_acquire);
    // A journal clear only raises the generation, so a board drops its stale entries here, on its
    // own next write.
    if (board.journalGeneration != generation) {
        board.journal.clear();
        board.journalGeneration = generation;
    }
    thread_local uint64_t threadLast = 0;
    // Strictly rising per thread and per board even when the clock does not move: two writes on
    // one thread that both read 1000 get 1000 and 1001, and a board last at 1500 turns a clock
    // reading of 1200 into 1501.
    const uint64_t sequence = std::max({nanosecondsNow(), threadLast + 1, board.lastSequence + 1});
    threadLast = sequence;
    board.lastSequence = sequence;
    board.journal.push_back({sequence, threadTag(), dma, valueType, result, boardHandle, name, std::move(value)});
}

namespace {

// Keeps the raw bits: two's complement for signed values and the IEEE pattern for reals. numberOf
// reverses this exactly, and an unset kind gives 0.
uint64_t bitsOf(const Number& n) {
    switch (n.kind) {
    case Number::Kind::Signed:
        return static_cast<uint64_t>(n.s);
    case Number::Kind::Unsigned:
        return n.u;
    case Number::Kind::Real:
        return std::bit_cast<uint64_t>(n.d);
    default:
        return 0;
    }
}

Number numberOf(Number::Kind kind, uint64_t bits) {
    switch (kind) {
    case Number::Kind::Signed:
        return Number::fromSigned(static_cast<int64_t>(bits));
    case Number::Kind::Unsigned:
        return Number::fromUnsigned(bits);
    case Number::Kind::Real:
        return Number::fromReal(std::bit_cast<double>(bits));
    default:
        return {};
    }
}

} // namespace

void JournalValue::setScalar(const Number& n) {
    scalarKind = n.kind;
    scalarBits = bitsOf(n);
}

// All kept elements share one kind, the one from the last call; k must be below kShownElements.
void JournalValue::setFirst(size_t k, const Number& n) {
    firstKind = n.kind;
    firstBits[k] = bitsOf(n);
}

std::string JournalValue::describe() const {
    switch (form) {
    case Form::Scalar:
        return formatNumber(numberOf(scalarKind, scalarBits));
    case Form::Text:
        return text ? *text : std::string();
    case Form::Element:
        return "[" + std::to_string(index) + "]=" + formatNumber(numberOf(scalarKind, scalarBits));
    case Form::Slice:
        break;
    }
    // A slice of zero elements shows only "[]=", without its index.
    if (count == 0)
        return "[]=";
    // The end is computed in 64 bits, so index 0xFFFFFFFF with count 2 shows 4294967296 instead of
    // wrapping. Index 3 with count 6 gives "[3..8]=" followed by four values and ",...".
    std::string out = "[" + std::to_string(index) + ".." + std::to_string(uint64_t{index} + count - 1) + "]=";
    for (size_t k = 0; k < count && k < kShownElements; ++k)
        out += (k ? "," : "") + formatNumber(numberOf(firstKind, firstBits[k]));
    if (count > kShownElements)
        out += ",...";
    return out;
}

// Null for a handle this state does not know.
Inner* State::inner(const Fg_Struct* handle) {
    auto it = inners.find(handle);
    return it == inners.end() ? nullptr : it->second.get();
}

Package* State::package(const void* handle) {
    auto it = packages.find(handle);
    return it == packages.end() ? nullptr : it->second.get();
}

State& state() {
    static State* const instance = new State;
    return *instance;
}

// strnlen reads no more than `limit` bytes, so an unterminated buffer is safe to pass; "abcdef"
// with limit 4 gives "abcd".
std::string boundedText(const char* text, size_t limit) {
    if (!text)
        return {};
    return std::string(text, strnlen(text, limit));
}

// Linear search of the table; null for any id that is not SDK-owned.
const SdkParameter* sdkParameter(int32_t id) {
    for (const SdkParameter& p : kSdkParameters)
        if (p.id == id)
            return &p;
    return nullptr;
}

namespace {

// Nothing when convertNumber cannot put the value into the parameter's type.
std::optional<Number> fitted(const Number& n, ScalarType type) {
    Number out;
    if (!convertNumber(n, type, out))
        return std::nullopt;
    return out;
}

} // namespace

// Tries the pointer-keyed cache first, then the name map. The board is const here, so a name hit
// is not cached.
const Cell* findCell(const Board& board, const DesignParameter& p, uint32_t dma) {
    if (auto known = board.cellByParameter.find(CellRef{&p, dma}); known != board.cellByParameter.end())
        return known->second;
    auto it = board.cells.find(CellKeyView{p.name, dma});
    return it == board.cells.end() ? nullptr : &it->second;
}

Cell& cellFor(Board& board, const DesignParameter& p, uint32_t dma) {
    if (auto known = board.cellByParameter.find(CellRef{&p, dma}); known != board.cellByParameter.end())
        return *known->second;
    // The cell is keyed by name, so designs that share a parameter name reach the same cell.
    // std::map does not move elements on insertion, which keeps the cached Cell* valid.
    auto it = board.cells.find(CellKeyView{p.name, dma});
    if (it == board.cells.end())
        it = board.cells.emplace(CellKey{p.name, dma}, Cell{}).first;
    board.cellByParameter.emplace(CellRef{&p, dma}, &it->second);
    return it->second;
}

Cell& handleCell(Inner& h, const DesignParameter& p, uint32_t dma) {
    if (dma >= Inner::kQuickDmas)
        return cellFor(*h.boardState, p, dma);
    if (h.quickCells.empty())
        h.quickCells.resize(h.design->parameters.size() * Inner::kQuickDmas);
    // Flat index of parameter index × kQuickDmas + dma; parameter 5 on DMA 2 uses slot 22. DMA
    // indices of kQuickDmas and above go through the board's caches instead.
    Cell*& slot = h.quickCells[size_t{p.index} * Inner::kQuickDmas + dma];
    if (!slot)
        slot = &cellFor(*h.boardState, p, dma);
    return *slot;
}

std::optional<Number> scalarOf(const Cell* cell, const DesignParameter& p) {
    // An unset scalar falls back to the design's start value. Either value is then converted to
    // the parameter's type, so a stored value that does not fit yields nothing.
    return fitted(cell && cell->scalar.set() ? cell->scalar : p.start, p.type);
}

std::optional<Number> elementOf(const Cell* cell, const DesignParameter& p, uint32_t index) {
    if (index >= p.elementCount)
        return std::nullopt;
    // The elements vector may be shorter than elementCount; elements beyond it, or unset, read as
    // the start value.
    if (cell && index < cell->elements.size() && cell->elements[index].set())
        return fitted(cell->elements[index], p.type);
    return fitted(p.start, p.type);
}

std::string textOf(const Cell* cell, const DesignParameter& p) {
    // An explicitly written empty text counts as a value; only a cell without text falls back to
    // startText.
    return cell && cell->hasText ? cell->text : p.startText;
}

std::optional<Number> scalarOf(const Board& board, const DesignParameter& p, uint32_t dma) {
    return scalarOf(findCell(board, p, dma), p);
}

std::optional<Number> elementOf(const Board& board, const DesignParameter& p, uint32_t dma, uint32_t index) {
    return elementOf(findCell(board, p, dma), p, index);
}

std::string textOf(const Board& board, const DesignParameter& p, uint32_t dma) {
    return textOf(findCell(board, p, dma), p);
}

Number sdkValueOf(const Board& board, const SdkParameter& p, uint32_t dma) {
    auto it = board.sdkValues.find({p.id, dma});
    Number out;
    // Stored values are keyed by (id, dma). A missing value, or one that does not convert to the
    // parameter's type, gives the start value as unsigned.
    if (it != board.sdkValues.end() && convertNumber(it->second, p.type, out))
        return out;
    return Number::fromUnsigned(p.start);
}

} // namespace kelo::sim
