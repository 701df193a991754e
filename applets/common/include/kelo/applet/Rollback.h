// The frame a setter runs in: what the setter changed, the cells it saved
// (cached values, shared tables, simulator state, access modes of the
// parameter-info tree) and the design values it wrote, put back in reverse
// order unless the setter committed. Restoring never throws.
//
// A design value is written back as the wrapper last wrote it before the
// setter changed it (a write back that fails leaves nothing better to do),
// once: a value the setter changes again keeps its first entry, whose place
// in the order is that of its first change. writeQvById hands the frame
// open on its thread every write it makes; writes made with no frame open
// (start-up steps outside a setter) are not kept, nor are the frame's own
// write backs, which go to the SDK past writeQvById.
//
// Frames nest: a setter that another setter calls commits into the caller's
// frame, so that a caller failing afterwards puts back what the callee did
// as well (a value both changed, once, as the caller found it). A callee
// whose failure goes on to its caller (passOnFailure) leaves the design
// values the caller's frames hold to them: the caller fails too and writes
// them back once, as it found them. A setter that catches such a failure
// and goes on must put those values back itself.
//
// A set changes a handful of cells, nearly all of them small plain values,
// so the first entries live in the object itself and such a value is kept
// as its bytes: a set that changes few cells allocates nothing here. Other
// values (texts) are copied to the heap, as their own copy would be anyway.
#pragma once

#include <kelo/core/DesignValueRecord.h>
#include <kelo/core/FgQvWrapper.h>
#include <kelo/fg_applet.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

namespace kelo::applet {

class Rollback final {
  public:
    Rollback() noexcept : outer(innermost) { innermost = this; }
    Rollback(const Rollback&) = delete;
    Rollback& operator=(const Rollback&) = delete;
    ~Rollback() {
        // A committed set of plain values has nothing left to give back.
        if (!committed || holdsCopies) {
            finish(committed ? Action::Discard : Action::Restore);
        }
        innermost = outer;
    }

    // The innermost frame open on this thread, or null.
    static Rollback* open() noexcept { return innermost; }

    // Remembers the cell's present value; call before changing it.
    template <typename T> void save(T& cell) {
        if constexpr (keptAsBytes<T>) {
            // Filled where it stays: a whole entry copied right after its
            // bytes were stored piecewise would wait for those stores.
            Entry& entry = addEntry();
            entry.kind = Entry::Kind::Cell;
            entry.cell.target = &cell;
            std::memcpy(entry.cell.previous.bytes, &cell, sizeof(T));
            entry.cell.act = &actOnBytes<T>;
        } else {
            Entry entry;
            entry.kind = Entry::Kind::Cell;
            entry.cell.target = &cell;
            entry.cell.previous.copy = new T(cell);
            entry.cell.act = &actOnCopy<T>;
            holdsCopies = true;
            push(entry);
        }
    }
    // Remembers a group of cells that one owner reaches (the access modes of
    // a setter's nodes) as one entry: `kept` holds their present values, and
    // a failure hands it to `Restore` with the owner. A set that changes
    // several such cells at once pays one entry for all of them.
    template <auto Restore, typename Owner, typename Kept> void saveGroup(Owner& owner, const Kept& kept) {
        static_assert(keptAsBytes<Kept>, "a group's kept values are a few plain bytes");
        static_assert(std::is_nothrow_invocable_v<decltype(Restore), Owner&, const Kept&>);
        Entry& entry = addEntry();
        entry.kind = Entry::Kind::Cell;
        entry.cell.target = &owner;
        std::memcpy(entry.cell.previous.bytes, &kept, sizeof(Kept));
        entry.cell.act = &actOnGroup<Restore, Owner, Kept>;
    }
    // Remembers and replaces.
    template <typename T, typename U> void store(T& cell, U&& value) {
        save(cell);
        cell = std::forward<U>(value);
    }
    // Set when a failure leaves the frame for the setter that called it.
    void passOnFailure(bool passedOn) noexcept { failurePassedOn = passedOn; }
    // Inside another frame the entries move to it: they are that frame's to
    // keep or restore.
    void commit() noexcept {
        if (outer != nullptr && count > 0) {
            adoptInto(*outer);
        }
        committed = true;
    }

    // writeQvById's report of a write it made: `previous` is the value the
    // write replaced, a number or a table element (an indexed value carries
    // its element index); `recorded`: it came from the wrapper's record of
    // what it wrote, not from a read. Called after the write succeeded, and
    // only for a write that changed the value and whose write back sends no
    // pulse.
    void keepDesignValue(kelo::core::FgQvWrapper& wrapper, int32_t id, uint32_t dma,
                         kelo::core::DesignValueRecord::Value previous, bool recorded);

  private:
    enum class Action { Restore, Discard };

    static constexpr size_t kHeldBytes = 16;
    // A cell, or a group of cells one owner reaches, and what it held: the
    // bytes of a plain value or a copy on the heap of any other. `act` knows
    // which, and the cell's type.
    struct CellEntry {
        void* target;
        union {
            alignas(8) unsigned char bytes[kHeldBytes];
            void* copy;
        } previous;
        void (*act)(CellEntry&, Action) noexcept;
    };
    // A design value the setter wrote, and the value it replaced, in the
    // type it was written in. A value the wrapper had not recorded (it read
    // it) is unknown to the record again once written back.
    struct DesignValueEntry {
        kelo::core::FgQvWrapper* wrapper;
        kelo::core::DesignValueRecord::Value previous;
        int32_t id;
        uint32_t dma;
        bool recorded;

        // A number has one entry a frame; a table element is a value of its
        // own each time.
        bool isNumber() const noexcept { return previous.valueType != FG_TYPE_INDEXED_VALUE; }
        bool isNumberAt(const kelo::core::FgQvWrapper* otherWrapper, int32_t otherId,
                        uint32_t otherDma) const noexcept {
            return isNumber() && wrapper == otherWrapper && id == otherId && dma == otherDma;
        }
    };
    // Left unfilled until used: only the first `count` entries are ever
    // read, so the ones kept inline cost a set nothing it does not use.
    struct Entry {
        Entry() noexcept {}

        enum class Kind : uint8_t { Cell, DesignValue } kind;
        union {
            CellEntry cell;
            DesignValueEntry design;
        };
    };
    static constexpr size_t kInlineEntries = 16;

    template <typename T>
    static constexpr bool keptAsBytes = std::is_trivially_copyable_v<T>&& std::is_trivially_copy_assignable_v<T> &&
                                        sizeof(T) <= kHeldBytes && alignof(T) <= 8;

    template <typename T> static void actOnBytes(CellEntry& entry, Action action) noexcept {
        if (action == Action::Restore) {
            std::memcpy(static_cast<T*>(entry.target), entry.previous.bytes, sizeof(T));
        }
    }
    template <auto Restore, typename Owner, typename Kept>
    static void actOnGroup(CellEntry& entry, Action action) noexcept {
        if (action == Action::Restore) {
            Kept kept;
            std::memcpy(&kept, entry.previous.bytes, sizeof(Kept));
            Restore(*static_cast<Owner*>(entry.target), kept);
        }
    }
    template <typename T> static void actOnCopy(CellEntry& entry, Action action) noexcept {
        T* copy = static_cast<T*>(entry.previous.copy);
        if (action == Action::Restore) {
            try {
                *static_cast<T*>(entry.target) = std::move(*copy);
            } catch (...) {
                // Assigning a value back cannot fail for the cells kept here.
            }
        }
        delete copy;
    }

    static void fillDesignEntry(Entry& entry, kelo::core::FgQvWrapper& wrapper, int32_t id, uint32_t dma,
                                kelo::core::DesignValueRecord::Value previous, bool recorded) noexcept;
    static void writeBack(const DesignValueEntry& design) noexcept;
    static void discard(Entry& entry) noexcept;
    // Whether an entry writes this number back already.
    bool holdsNumber(const kelo::core::FgQvWrapper* wrapper, int32_t id, uint32_t dma) const noexcept;
    bool holdsNumberOf(const DesignValueEntry& design) const noexcept {
        return design.isNumber() && holdsNumber(design.wrapper, design.id, design.dma);
    }
    // Whether a frame this one was opened in writes the entry's number back.
    bool enclosingFrameHolds(const DesignValueEntry& design) const noexcept;
    void adoptInto(Rollback& target) noexcept;
    void finish(Action action) noexcept;

    // The next entry, for a plain value the caller fills at once; no memory
    // for the overflow throws before anything changes.
    Entry& addEntry() {
        if (count < kInlineEntries) {
            return inlineEntries[count++];
        }
        return addOverflowEntry();
    }
    Entry& addOverflowEntry();
    // An entry that cannot be kept (no memory for the overflow) is discarded
    // at once, so its copy is not lost, and the failure goes on to the setter.
    void push(const Entry& entry);
    Entry& at(size_t index) noexcept {
        return index < kInlineEntries ? inlineEntries[index] : overflow[index - kInlineEntries];
    }
    const Entry& at(size_t index) const noexcept {
        return index < kInlineEntries ? inlineEntries[index] : overflow[index - kInlineEntries];
    }

    // The frame this one was opened inside, or null.
    Rollback* const outer;
    Entry inlineEntries[kInlineEntries];
    size_t count = 0;
    std::vector<Entry> overflow;
    bool committed = false;
    bool holdsCopies = false;
    bool failurePassedOn = false;

    // constinit: no initialisation check on each access. Initial-exec: the
    // applet is loaded at run time, and a pointer in the static TLS block is
    // reached without a call to __tls_get_addr on every set.
    [[gnu::tls_model("initial-exec")]] static constinit thread_local Rollback* innermost;
};

} // namespace kelo::applet
