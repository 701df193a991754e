// The state of the simulated board, shared by the SDK, the package runtime,
// register access and the control interface.
//
// Locking, so that calls on different boards run in parallel and share as
// little as possible (the one cell all calls write is `callCounter`):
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

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kelo::sim {

// The value of one design parameter on one board and DMA index. Unset
// numbers (and a missing text) stand for the design's start value.
struct Cell {
    Number scalar;
    bool hasText = false;
    std::string text;
    std::vector<Number> elements;
};

// A journal entry and its place in the journal of all boards.
struct JournalRecord {
    uint64_t sequence;
    JournalEntry entry;
};

using CallCounts = std::map<std::string, uint64_t, std::less<>>;

struct Board {
    std::mutex mutex;
    // The number of the call under way on this board.
    uint64_t call = 0;
    // In call order. Each board keeps its own entries and counts so that
    // calls on different boards share no lock; the journal is their merge.
    std::deque<JournalRecord> journal;
    CallCounts callCounts;
    std::shared_ptr<const Design> design; // of the last init on this board
    std::map<std::pair<std::string, uint32_t>, Cell> cells;
    std::map<std::pair<int32_t, uint32_t>, Number> sdkValues;
    std::map<int32_t, uint64_t> registers;
};

// The inner handle: the applet sees only the leading Fg_Struct.
struct Inner {
    Fg_Struct fg{};
    void* board = nullptr;
    Board* boardState = nullptr; // the entry of `board`; lives as long as the handle
    std::shared_ptr<const Design> design;
    std::atomic<int32_t> lastError{0};
    std::map<const char*, std::unique_ptr<char[]>> handouts;
    std::unique_ptr<SdkTree> tree;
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
    static size_t threadSlot() noexcept;
    Slot slots_[SlotCount];
};

struct State {
    RegistryLock registry;
    std::unordered_map<void*, Board> boards;
    std::unordered_map<const Fg_Struct*, std::unique_ptr<Inner>> inners;
    std::unordered_map<const void*, std::unique_ptr<Package>> packages;

    // Numbers every call from 1 in process order; a board's calls take their
    // number under its lock, so the numbers also order its journal entries.
    // On a cache line of its own: the cells read by every call stay unspoilt.
    alignas(64) std::atomic<uint64_t> callCounter{0};
    alignas(64) std::atomic<uint64_t> failCallAt{0};
    std::atomic<int32_t> failCallCode{0};
    // Journal entries numbered below this are cleared; boards drop them lazily.
    std::atomic<uint64_t> journalStart{0};
    std::map<std::string, int32_t, std::less<>> failingWrites;
    bool initFails = false;
    int32_t initFailNumber = 0;
    std::atomic<int32_t> lastInitError{0};
    std::map<std::string, int64_t, std::less<>> entryResults;
    // Calls on no board (an unknown handle, init, free); the others count on
    // their board.
    std::mutex unboundMutex;
    CallCounts unboundCalls;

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
    // Counts a call on the board (its lock held) or on none (null) and
    // numbers it; gives the injected code when this is the call to fail.
    std::optional<int32_t> countCall(Board* board, std::string_view entry);
    // With `registry` held and the board's lock, during the call that writes.
    void appendJournal(Board& board, JournalEntry entry);
    void dropClearedJournal(Board& board);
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

// The design value of a parameter on a board, presets and writes applied.
// Nothing when the stored value does not fit the parameter's type.
std::optional<Number> scalarOf(const Board& board, const DesignParameter& p, uint32_t dma);
std::optional<Number> elementOf(const Board& board, const DesignParameter& p, uint32_t dma, uint32_t index);
std::string textOf(const Board& board, const DesignParameter& p, uint32_t dma);
Number sdkValueOf(const Board& board, const SdkParameter& p, uint32_t dma);

} // namespace kelo::sim
