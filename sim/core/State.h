// The state of the simulated board, shared by the SDK, the package runtime,
// register access and the control interface.
//
// Locking, so that calls on different boards run in parallel and share no
// cell that every call writes:
// * `registry` (many readers, one writer) guards which boards, handles and
//   packages exist and the injected failures and results. Every call holds
//   it for reading; init, free, package open and release, reset and the
//   control functions that create or inspect boards hold it for writing.
// * `Board::mutex` guards a board's values, registers, journal entries and
//   call counts and the hand-outs and tree of the handles opened on it;
//   taken after `registry`.
// * `unboundMutex` (counts of calls on no board), `registerWritesMutex` and
//   `recordMutex` (recorded arguments and file names) are taken last and
//   held for an update only.
// * Process-wide counters and last errors are atomic.
// No call takes `registry` twice: writers are preferred, so a nested read
// would wait for a waiting writer forever.
#pragma once

#include "Package.h"
#include "SdkTree.h"
#include "kelo/fg_applet.h"
#include "kelo/platform/pkgrt.h"
#include "kelo/sim/SimControl.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kelo::sim {

// The elements of an array parameter: each element's kind and the bits of
// its value, 9 bytes an element where a Number takes 32 (the lookup tables
// of a start are hundreds of thousands of elements).
class Elements {
  public:
    size_t size() const { return kinds_.size(); }
    void resize(size_t count) {
        kinds_.resize(count, Number::Kind::Unset);
        bits_.resize(count, 0);
    }
    Number operator[](size_t index) const {
        const uint64_t bits = bits_[index];
        switch (kinds_[index]) {
        case Number::Kind::Signed:
            return Number::fromSigned(static_cast<int64_t>(bits));
        case Number::Kind::Unsigned:
            return Number::fromUnsigned(bits);
        case Number::Kind::Real: {
            double d = 0;
            std::memcpy(&d, &bits, sizeof d);
            return Number::fromReal(d);
        }
        default:
            return {};
        }
    }
    void set(size_t index, const Number& n) {
        kinds_[index] = n.kind;
        switch (n.kind) {
        case Number::Kind::Signed:
            bits_[index] = static_cast<uint64_t>(n.s);
            break;
        case Number::Kind::Unsigned:
            bits_[index] = n.u;
            break;
        case Number::Kind::Real:
            std::memcpy(&bits_[index], &n.d, sizeof n.d);
            break;
        default:
            bits_[index] = 0;
            break;
        }
    }

    // `count` elements of a caller's array from `index` on, each read as a
    // Sample and kept as `kind` (what set() keeps of the same numbers).
    template <typename Sample> void setRun(size_t index, const unsigned char* data, size_t count, Number::Kind kind) {
        std::fill_n(kinds_.begin() + static_cast<std::ptrdiff_t>(index), count, kind);
        for (size_t k = 0; k < count; ++k) {
            Sample v;
            std::memcpy(&v, data + k * sizeof v, sizeof v);
            uint64_t bits = 0;
            if constexpr (std::is_floating_point_v<Sample>)
                std::memcpy(&bits, &v, sizeof bits);
            else if constexpr (std::is_signed_v<Sample>)
                bits = static_cast<uint64_t>(static_cast<int64_t>(v));
            else
                bits = v;
            bits_[index + k] = bits;
        }
    }

  private:
    std::vector<Number::Kind> kinds_;
    std::vector<uint64_t> bits_;
};

// The value of one design parameter on one board and DMA index. Unset
// numbers (and a missing text) stand for the design's start value.
struct Cell {
    Number scalar;
    bool hasText = false;
    std::string text;
    Elements elements;
};

// What a write put into its parameter, kept as it was decoded: the journal
// writes it as text only when a test reads it. Packed, since every write
// adds one and a board's journal is written through between two clears.
struct JournalValue {
    enum class Form : uint8_t { Scalar, Text, Element, Slice };
    static constexpr size_t kShownElements = 4;

    Form form = Form::Scalar;
    Number::Kind scalarKind = Number::Kind::Unset; // Scalar, Element
    Number::Kind firstKind = Number::Kind::Unset;  // Slice
    uint32_t index = 0;                            // Element, Slice
    uint32_t count = 0;                            // Slice: elements written, of which the first few are kept
    uint64_t scalarBits = 0;
    uint64_t firstBits[kShownElements] = {};
    std::unique_ptr<std::string> text; // Text

    void setScalar(const Number& n);
    void setFirst(size_t k, const Number& n);
    // "5", "1.5", "text", "[3]=7", "[0..3]=1,2,3,4" ("...,4,..." past four).
    std::string describe() const;
};

// A journal entry and its place in the journal of all boards: by time, then
// by thread. Each board and each thread gives its entries rising times, so
// the order keeps every board's and every thread's order, and calls one
// after the other on any threads keep theirs, without a counter that all
// calls would write.
struct JournalRecord {
    uint64_t sequence;
    uint32_t thread;
    uint32_t dma;
    int32_t valueType;
    int32_t result;
    void* board;
    std::string_view name; // in a design the board keeps, or a static text
    JournalValue value;
};

// A design parameter's cell on one DMA index; found by a name that is not
// a std::string without making one.
struct CellKey {
    std::string name;
    uint32_t dma;
};
struct CellKeyView {
    std::string_view name;
    uint32_t dma;
};
struct CellKeyLess {
    using is_transparent = void;
    template <typename A, typename B> bool operator()(const A& a, const B& b) const {
        const int order = std::string_view(a.name).compare(std::string_view(b.name));
        return order != 0 ? order < 0 : a.dma < b.dma;
    }
};

using CallCounts = std::map<std::string, uint64_t, std::less<>>;

// A cell found by its parameter in a design the board keeps, without
// comparing names (the names share long prefixes).
struct CellRef {
    const DesignParameter* parameter;
    uint32_t dma;
    bool operator==(const CellRef&) const = default;
};
struct CellRefHash {
    size_t operator()(const CellRef& r) const noexcept {
        return std::hash<const void*>()(r.parameter) ^ (size_t{r.dma} * 0x9E3779B97F4A7C15ull);
    }
};

// On cache lines of its own: calls on other boards write their own boards
// all the time, and a board's lock must not share a line with them.
struct alignas(64) Board {
    std::mutex mutex;
    // The time of this board's last journal entry.
    uint64_t lastSequence = 0;
    // The journal clear its entries belong to: entries of an earlier one are
    // dropped by the board's next write, on the thread that makes it, and
    // left out when the journal is read.
    uint64_t journalGeneration = 0;
    // In call order. Each board keeps its own entries and counts so that
    // calls on different boards share no lock; the journal is their merge.
    std::vector<JournalRecord> journal;
    CallCounts callCounts;
    // The counters of `callCounts` the last calls took, most recent first:
    // a board's calls keep to a few entries.
    struct RecentCall {
        std::string_view entry;
        uint64_t* count = nullptr;
    };
    std::array<RecentCall, 4> recentCalls{};
    uint64_t callTotal = 0;
    std::shared_ptr<const Design> design; // of the last init on this board
    // Every design opened on the board since the reset: journal entries
    // name their parameters by a view into them.
    std::vector<std::shared_ptr<const Design>> designs;
    std::map<CellKey, Cell, CellKeyLess> cells;
    // The cells of `cells` that calls have reached, by parameter.
    std::unordered_map<CellRef, Cell*, CellRefHash> cellByParameter;
    std::map<std::pair<int32_t, uint32_t>, Number> sdkValues;
    std::map<int32_t, uint64_t> registers;
    // What the last write of each "..._LoadCoefficients" parameter read.
    std::map<CellKey, std::vector<CoefficientImage>, CellKeyLess> coefficients;
    // The next read's images: what a load parameter read before the last
    // read that replaced it.
    std::vector<CoefficientImage> spareCoefficients;
};

// The inner handle: the applet sees only the leading Fg_Struct. Aligned
// as a board is, for its last error.
struct alignas(64) Inner {
    Fg_Struct fg{};
    void* board = nullptr;
    Board* boardState = nullptr; // the entry of `board`; lives as long as the handle
    std::shared_ptr<const Design> design;
    std::atomic<int32_t> lastError{0};
    std::map<const char*, std::unique_ptr<char[]>> handouts;
    std::unique_ptr<SdkTree> tree;
    // Where the cells this handle's calls reached on the first DMA indices
    // are, kQuickDmas to a parameter in the order of `design`; made with the
    // first call. Cells are never removed from their board, so what it holds
    // stays valid as long as the handle.
    static constexpr uint32_t kQuickDmas = 4;
    std::vector<Cell*> quickCells;
};

struct Package {
    std::shared_ptr<const Design> design;
    std::vector<PkgrtEvent> events; // by index; a null name marks a gap
};

// A readers-writer lock made of one lock per slot: a reader takes its
// thread's slot only, so readers on different threads do not write the same
// cache line; a writer takes every slot in order. Each slot lets a waiting
// writer in before new readers: with the default reader preference, threads
// calling without pause would keep an init or a free waiting indefinitely.
class RegistryLock {
  public:
    RegistryLock() noexcept;
    ~RegistryLock();
    RegistryLock(const RegistryLock&) = delete;
    RegistryLock& operator=(const RegistryLock&) = delete;
    void lock() noexcept;
    void unlock() noexcept;
    void lock_shared() noexcept { pthread_rwlock_rdlock(&slots_[threadSlot()].lock); }
    void unlock_shared() noexcept { pthread_rwlock_unlock(&slots_[threadSlot()].lock); }

  private:
    static constexpr size_t SlotCount = 16;
    struct alignas(64) Slot {
        pthread_rwlock_t lock;
    };
    // A slot no other live thread has while there are no more threads than
    // slots; two threads on one slot would write its line on every call.
    static size_t threadSlot() noexcept;
    Slot slots_[SlotCount];
};

struct State {
    RegistryLock registry;
    std::unordered_map<void*, Board> boards;
    std::unordered_map<const Fg_Struct*, std::unique_ptr<Inner>> inners;
    std::unordered_map<const void*, std::unique_ptr<Package>> packages;

    // While a failure is injected by call number, calls take their number
    // from this counter (set to the calls made so far when the failure is
    // injected); otherwise no call writes a cell shared with other boards.
    // Both change only with `registry` held for writing.
    alignas(64) std::atomic<uint64_t> callCounter{0};
    alignas(64) std::atomic<bool> numberingCalls{false};
    std::atomic<uint64_t> failCallAt{0};
    std::atomic<int32_t> failCallCode{0};
    std::map<std::string, int32_t, std::less<>> failingWrites;
    std::map<std::string, int32_t, std::less<>> failingReads;
    bool initFails = false;
    int32_t initFailNumber = 0;
    std::atomic<int32_t> lastInitError{0};
    std::map<std::string, int64_t, std::less<>> entryResults;
    // Raised by every journal clear, which thus visits no board: a clear
    // that locked and emptied every board would move the boards' locks and
    // journal lines to the clearing thread's core while other threads write
    // them.
    alignas(64) std::atomic<uint64_t> journalGeneration{0};

    // Calls on no board (an unknown handle, init, free); the others count on
    // their board.
    std::mutex unboundMutex;
    CallCounts unboundCalls;
    uint64_t unboundTotal = 0;

    std::mutex recordMutex;
    std::map<std::string, std::vector<int64_t>, std::less<>> lastArgs;
    std::string lastSavedConfig;
    std::string lastLoadedConfig;

    std::mutex registerWritesMutex;
    std::deque<RegisterWrite> registerWrites;

    std::atomic<uint64_t> sdkLoads{0};
    std::atomic<uint64_t> sdkUnloads{0};
    std::atomic<uint64_t> packageOpens{0};
    std::atomic<uint64_t> packageReleases{0};
    std::string lastInitName;
    std::string lastPackageError;

    // With `registry` held for writing.
    void clear();
    Inner* inner(const Fg_Struct* handle);
    Package* package(const void* handle);
    // Counts a call on the board (its lock held) or on none (null); gives
    // the injected code when this is the call to fail.
    std::optional<int32_t> countCall(Board* board, std::string_view entry);
    // Calls since the reset; with `registry` held for writing.
    uint64_t totalCalls();
    // With `registry` held and the board's lock, during the call that writes.
    void appendJournal(Board& board, void* boardHandle, std::string_view name, uint32_t dma, int32_t valueType,
                       JournalValue value, int32_t result);
};

// Never destroyed: the SDK library's ELF destructor may report after the
// static objects of the process are gone.
State& state();

// A bounded copy of a caller's text; "" for null.
std::string boundedText(const char* text, size_t limit);

// SDK-owned parameters.
struct SdkParameter {
    int32_t id;
    const char* name;
    bool writable;
    ScalarType type;
    uint64_t start;
};
const SdkParameter* sdkParameter(int32_t id);

// A parameter's cell on a board (null: none yet), and the same made when
// missing; with the board's lock held.
const Cell* findCell(const Board& board, const DesignParameter& p, uint32_t dma);
Cell& cellFor(Board& board, const DesignParameter& p, uint32_t dma);
// The cell of a parameter of the handle's design on its board, made when
// first reached (an empty cell reads as the start value); with the board's
// lock held. `dma` is below kDmaLimit.
Cell& handleCell(Inner& h, const DesignParameter& p, uint32_t dma);

// The design value of a parameter on a board, presets and writes applied.
// Nothing when the stored value does not fit the parameter's type.
std::optional<Number> scalarOf(const Board& board, const DesignParameter& p, uint32_t dma);
// The same, of a cell already found (null: none).
std::optional<Number> scalarOf(const Cell* cell, const DesignParameter& p);
std::optional<Number> elementOf(const Cell* cell, const DesignParameter& p, uint32_t index);
std::string textOf(const Cell* cell, const DesignParameter& p);
std::optional<Number> elementOf(const Board& board, const DesignParameter& p, uint32_t dma, uint32_t index);
std::string textOf(const Board& board, const DesignParameter& p, uint32_t dma);
Number sdkValueOf(const Board& board, const SdkParameter& p, uint32_t dma);

} // namespace kelo::sim
