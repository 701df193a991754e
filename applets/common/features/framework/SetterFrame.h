// The frame every setter runs in: validate, remember, store, compute, write,
// and on a failure put back every cell the setter changed (cached values,
// shared tables, simulator state, access modes of the parameter-info tree).
// Failures travel as thrown int32_t codes; the frame lets one out only when
// the caller asked for it (the set dispatch does, start-up defaults and
// configuration loads do not).
#pragma once

#include <kelo/applet/QvParameters.h>
#include <kelo/core/AppletWrapper.h>
#include <kelo/fg_applet.h>
#include <kelo/formats/ConfigFileParser.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace kelo::features {

// The cells a setter changed and the design values it wrote, restored in
// reverse order unless the setter committed. Restoring never throws; a design
// value is written back as the wrapper last wrote it before the setter
// changed it (a write back that fails leaves nothing better to do), once: a
// value the setter changes again keeps its first entry, whose place in the
// order is that of its first change.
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
class Rollback final : public kelo::applet::DesignWriteLog {
  public:
    Rollback() noexcept {}
    Rollback(const Rollback&) = delete;
    Rollback& operator=(const Rollback&) = delete;
    ~Rollback() {
        // A committed set of plain values has nothing left to give back.
        if (!committed || holdsCopies) {
            finish(committed ? Action::Discard : Action::Restore);
        }
    }

    // Remembers the cell's present value; call before changing it.
    template <typename T> void save(T& cell) {
        if constexpr (keptAsBytes<T>) {
            // Filled where it stays: a whole entry copied right after its
            // bytes were stored piecewise would wait for those stores.
            Entry& entry = addEntry();
            entry.cell = &cell;
            std::memcpy(entry.bytes, &cell, sizeof(T));
            entry.act = &actOnBytes<T>;
            entry.designValue = false;
        } else {
            Entry entry;
            entry.cell = &cell;
            T* copy = new T(cell);
            std::memcpy(entry.bytes, &copy, sizeof copy);
            entry.act = &actOnCopy<T>;
            entry.designValue = false;
            holdsCopies = true;
            push(entry);
        }
    }
    // Remembers a group of cells that one owner reaches (the access modes of
    // a setter's nodes) as one entry: `kept` holds their present values, and
    // a failure hands it to `Restore` with the owner. A set that changes
    // several such cells at once pays one entry for all of them.
    template <auto Restore, typename Owner, typename Kept> void saveGroup(Owner& owner, const Kept& kept) {
        static_assert(std::is_trivially_copyable_v<Kept> && sizeof(Kept) <= sizeof(Entry::bytes) && alignof(Kept) <= 8,
                      "a group's kept values are a few plain bytes");
        static_assert(std::is_nothrow_invocable_v<decltype(Restore), Owner&, const Kept&>);
        Entry& entry = addEntry();
        entry.cell = &owner;
        std::memcpy(entry.bytes, &kept, sizeof(Kept));
        entry.act = &actOnGroup<Restore, Owner, Kept>;
        entry.designValue = false;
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
            // Rollback is the only frame there is.
            adoptInto(*static_cast<Rollback*>(outer));
        }
        committed = true;
    }

    void keepDesignValue(kelo::core::FgQvWrapper& wrapper, int32_t id, uint32_t dma, int32_t valueType,
                         const void* previous, bool recorded) override {
        const auto act = writeBackOf(valueType, recorded);
        if (act == nullptr || holdsDesignValue(&wrapper, id, dma)) {
            return;
        }
        const bool number = valueType != FG_TYPE_INDEXED_VALUE;
        if (number) {
            designKeys |= designKeyOf(id, dma);
        }
        if (count < kInlineEntries) {
            // Filled where it stays, as save() does.
            fillDesignEntry(inlineEntries[count++], wrapper, id, dma, previous, act, number);
            return;
        }
        Entry kept;
        fillDesignEntry(kept, wrapper, id, dma, previous, act, number);
        try {
            overflow.push_back(kept);
            ++count;
        } catch (...) {
            // The value is written already: with no room to keep its write
            // back, it goes back now (it is the newest change, so the order
            // holds) and the set fails.
            kept.act(kept, Action::Restore);
            throw;
        }
    }

  private:
    enum class Action { Restore, Discard };
    struct Entry {
        void* cell;
        alignas(8) unsigned char bytes[16];
        void (*act)(Entry&, Action) noexcept;
        // The write back of a number (the cell is the wrapper, the bytes hold
        // the value, the id and the DMA index): one per design value.
        bool designValue;
    };
    static constexpr size_t kInlineEntries = 16;

    template <typename T>
    static constexpr bool keptAsBytes = std::is_trivially_copyable_v<T>&& std::is_trivially_copy_assignable_v<T> &&
                                        sizeof(T) <= sizeof(Entry::bytes) && alignof(T) <= 8;

    template <typename T> static void actOnBytes(Entry& entry, Action action) noexcept {
        if (action == Action::Restore) {
            std::memcpy(static_cast<T*>(entry.cell), entry.bytes, sizeof(T));
        }
    }
    template <auto Restore, typename Owner, typename Kept>
    static void actOnGroup(Entry& entry, Action action) noexcept {
        if (action == Action::Restore) {
            Kept kept;
            std::memcpy(&kept, entry.bytes, sizeof(Kept));
            Restore(*static_cast<Owner*>(entry.cell), kept);
        }
    }
    template <typename T> static void actOnCopy(Entry& entry, Action action) noexcept {
        T* copy = nullptr;
        std::memcpy(&copy, entry.bytes, sizeof copy);
        if (action == Action::Restore) {
            try {
                *static_cast<T*>(entry.cell) = std::move(*copy);
            } catch (...) {
                // Assigning a value back cannot fail for the cells kept here.
            }
        }
        delete copy;
    }

    // The previous design value (8 bytes), the id and the DMA index; the
    // cell is the wrapper. A value the wrapper had not recorded (it read it)
    // is unknown to the record again once written back.
    template <int32_t ValueType, bool Recorded> static void writeBack(Entry& entry, Action action) noexcept {
        if (action != Action::Restore) {
            return;
        }
        int32_t id = 0;
        uint32_t dma = 0;
        std::memcpy(&id, entry.bytes + 8, sizeof id);
        std::memcpy(&dma, entry.bytes + 12, sizeof dma);
        auto& wrapper = *static_cast<kelo::core::FgQvWrapper*>(entry.cell);
        try {
            if (wrapper.sdkSetParameterWithType(id, entry.bytes, dma, ValueType) == 0 && !Recorded) {
                wrapper.designValues().forget(id, dma);
            }
        } catch (...) {
            // The SDK's entry throws nothing; a write back has no one to
            // report to.
        }
    }
    // The write back of a value type the frame keeps; null for any other.
    static void (*writeBackOf(int32_t valueType, bool recorded))(Entry&, Action) noexcept {
        switch (valueType) {
        case FG_TYPE_INT32:
            return recorded ? &writeBack<FG_TYPE_INT32, true> : &writeBack<FG_TYPE_INT32, false>;
        case FG_TYPE_UINT32:
            return recorded ? &writeBack<FG_TYPE_UINT32, true> : &writeBack<FG_TYPE_UINT32, false>;
        case FG_TYPE_INT64:
            return recorded ? &writeBack<FG_TYPE_INT64, true> : &writeBack<FG_TYPE_INT64, false>;
        case FG_TYPE_UINT64:
            return recorded ? &writeBack<FG_TYPE_UINT64, true> : &writeBack<FG_TYPE_UINT64, false>;
        case FG_TYPE_DOUBLE:
            return recorded ? &writeBack<FG_TYPE_DOUBLE, true> : &writeBack<FG_TYPE_DOUBLE, false>;
        case FG_TYPE_INDEXED_VALUE:
            return &writeBack<FG_TYPE_INDEXED_VALUE, false>;
        default:
            return nullptr;
        }
    }

    static void fillDesignEntry(Entry& entry, kelo::core::FgQvWrapper& wrapper, int32_t id, uint32_t dma,
                                const void* previous, void (*act)(Entry&, Action) noexcept, bool number) noexcept {
        entry.cell = &wrapper;
        std::memcpy(entry.bytes, previous, 8);
        std::memcpy(entry.bytes + 8, &id, sizeof id);
        std::memcpy(entry.bytes + 12, &dma, sizeof dma);
        entry.act = act;
        entry.designValue = number;
    }

    // The design value a number's write back is for: false for any other
    // entry (a table element is a value of its own each time).
    static bool designValueOf(const Entry& entry, int32_t& id, uint32_t& dma) noexcept {
        if (!entry.designValue) {
            return false;
        }
        std::memcpy(&id, entry.bytes + 8, sizeof id);
        std::memcpy(&dma, entry.bytes + 12, sizeof dma);
        return true;
    }
    // A bit per design value the frame writes back, some values sharing
    // one: a set of several writes asks for each whether the frame holds it
    // already, and a clear bit answers without going through the entries.
    static uint64_t designKeyOf(int32_t id, uint32_t dma) noexcept {
        return uint64_t{1} << ((static_cast<uint32_t>(id) ^ (dma << 4)) & 63U);
    }
    // Whether an entry writes this design value back already.
    bool holdsDesignValue(const void* wrapper, int32_t id, uint32_t dma) noexcept {
        if ((designKeys & designKeyOf(id, dma)) == 0) {
            return false;
        }
        for (size_t index = 0; index < count; ++index) {
            const Entry& entry = at(index);
            int32_t entryId = 0;
            uint32_t entryDma = 0;
            if (entry.cell == wrapper && designValueOf(entry, entryId, entryDma) && entryId == id && entryDma == dma) {
                return true;
            }
        }
        return false;
    }

    // Hands every entry, oldest first, to the frame this one was opened in;
    // a design value the outer frame writes back already stays with the
    // outer frame's older entry. An entry the outer frame has no room for is
    // dropped (it can no longer be restored, as with a push that fails).
    void adoptInto(Rollback& target) noexcept {
        size_t moved = 0;
        try {
            for (; moved < count; ++moved) {
                const Entry& entry = at(moved);
                int32_t id = 0;
                uint32_t dma = 0;
                if (designValueOf(entry, id, dma) && target.holdsDesignValue(entry.cell, id, dma)) {
                    continue;
                }
                target.push(entry);
            }
        } catch (...) {
            ++moved; // push dropped that one already
        }
        for (size_t index = count; index > moved; --index) {
            Entry& entry = at(index - 1);
            entry.act(entry, Action::Discard);
        }
        target.holdsCopies = target.holdsCopies || holdsCopies;
        count = 0;
        designKeys = 0;
        overflow.clear();
        holdsCopies = false;
    }

    // The next entry, for a plain value the caller fills at once; no memory
    // for the overflow throws before anything changes.
    Entry& addEntry() {
        if (count < kInlineEntries) {
            return inlineEntries[count++];
        }
        overflow.emplace_back();
        ++count;
        return overflow.back();
    }
    // An entry that cannot be kept (no memory for the overflow) is acted on
    // at once, so its copy is not lost, and the failure goes on to the setter.
    void push(const Entry& entry) {
        int32_t id = 0;
        uint32_t dma = 0;
        if (designValueOf(entry, id, dma)) {
            designKeys |= designKeyOf(id, dma);
        }
        if (count < kInlineEntries) {
            inlineEntries[count++] = entry;
            return;
        }
        try {
            overflow.push_back(entry);
        } catch (...) {
            Entry dropped = entry;
            dropped.act(dropped, Action::Discard);
            throw;
        }
        ++count;
    }
    Entry& at(size_t index) noexcept {
        return index < kInlineEntries ? inlineEntries[index] : overflow[index - kInlineEntries];
    }
    // Whether a frame this one was opened in writes the value back.
    bool enclosingFrameHolds(const void* wrapper, int32_t id, uint32_t dma) noexcept {
        for (DesignWriteLog* frame = outer; frame != nullptr; frame = static_cast<Rollback*>(frame)->outer) {
            // Rollback is the only frame there is.
            if (static_cast<Rollback*>(frame)->holdsDesignValue(wrapper, id, dma)) {
                return true;
            }
        }
        return false;
    }
    void finish(Action action) noexcept {
        for (size_t index = count; index > 0; --index) {
            Entry& entry = at(index - 1);
            int32_t id = 0;
            uint32_t dma = 0;
            const bool callerWritesBack = action == Action::Restore && failurePassedOn &&
                                          designValueOf(entry, id, dma) && enclosingFrameHolds(entry.cell, id, dma);
            entry.act(entry, callerWritesBack ? Action::Discard : action);
        }
        count = 0;
        designKeys = 0;
    }

    // Left uninitialised: only the first `count` entries are ever read.
    Entry inlineEntries[kInlineEntries];
    size_t count = 0;
    uint64_t designKeys = 0;
    std::vector<Entry> overflow;
    bool committed = false;
    bool holdsCopies = false;
    bool failurePassedOn = false;
};

// Runs body(rollback). A thrown code restores what the body saved and leaves
// the frame only when access.throwOnError is set.
template <typename Body> void runSetter(const kelo::core::ParameterAccess& access, Body&& body) {
    try {
        Rollback rollback;
        rollback.passOnFailure(access.throwOnError);
        body(rollback);
        rollback.commit();
    } catch (int32_t) {
        if (access.throwOnError) {
            throw;
        }
    }
}

// The frame for modules whose setters answer whether they applied the value
// (false after a failure the caller asked not to see).
template <typename Body> bool applySetter(bool throwOnError, Body&& body) {
    kelo::core::ParameterAccess access;
    access.throwOnError = throwOnError;
    bool applied = false;
    runSetter(access, [&](Rollback& rollback) {
        body(rollback);
        applied = true;
    });
    return applied;
}

[[noreturn]] inline void refuse() {
    throw int32_t{FG_ERROR_VALUE_RANGE};
}

// A configuration file keeps a double with 12 significant digits: a bound
// that is not a short decimal (a computed maximum, a minimum of 2^32 ticks,
// a published maximum such as 999.9999999999999) comes back rounded just
// outside it. Such a value (within that rounding) means the bound; anything
// else must lie in the closed range. NaN and infinities never lie inside one.
inline double requireComputedRange(double value, double minimum, double maximum) {
    constexpr double kWrittenRounding = 1e-11; // more than half a unit of the 12th digit
    if (std::isfinite(value) && std::isfinite(maximum) && value > maximum &&
        value <= maximum + std::fabs(maximum) * kWrittenRounding) {
        value = maximum;
    }
    if (std::isfinite(value) && std::isfinite(minimum) && value < minimum &&
        value >= minimum - std::fabs(minimum) * kWrittenRounding) {
        value = minimum;
    }
    if (!(std::isfinite(value) && value >= minimum && value <= maximum)) {
        refuse();
    }
    return value;
}
// The same for a setter's own copy of the value, which becomes the bound it
// means: every double setter takes the value its own saved file holds.
inline void requireRange(double& value, double minimum, double maximum) {
    value = requireComputedRange(value, minimum, maximum);
}
// A text a setter keeps and a configuration file saves under `key`: present,
// at most maxLength bytes, and storable under the key (none of the
// characters that end a value on reading, and a key line the reader takes
// whole), so that every file the applet saves loads back.
inline void requireStoredText(std::string_view key, const char* text, size_t maxLength) {
    if (text == nullptr) {
        refuse();
    }
    const size_t length = strnlen(text, maxLength + 1);
    if (length > maxLength || !Fg_ConfigFileParser::isStorableText(key, std::string_view(text, length))) {
        refuse();
    }
}

template <typename Integer>
requires std::is_integral_v<Integer>
inline void requireRange(Integer value, uint64_t minimum, uint64_t maximum) {
    static_assert(std::is_unsigned_v<Integer>, "ranges compare the caller's bits as unsigned");
    if (value < minimum || value > maximum) {
        refuse();
    }
}

} // namespace kelo::features
