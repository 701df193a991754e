// What a wrapper last wrote to each design (QV) value, per DMA index. Every
// write the SDK takes through the wrapper updates it (start-up, setters,
// write-backs, direct QV access), so a setter that fails can write back what
// it replaced without reading it first: a set makes the SDK calls its writes
// need and no more.
//
// A value changed outside the wrapper (another program on the board, a write
// to the inner handle that bypasses the forwarders, the design itself) is
// not seen here. Where this wrapper wrote the value since start, a failed
// set that changed it puts back what the wrapper wrote last, not the outside
// change (which the set had overwritten anyway); a set writing the recorded
// value again counts as no change and leaves no write back (the board keeps
// the recorded value). Where the wrapper has not written it, the set reads
// it from the board first and a failure puts back exactly what it read,
// leaving the value unrecorded. A value a failed set did not write keeps
// whatever the board holds.
//
// The SDK gives design values small dense ids, so the record is a table by
// id that holds a row only for the ids written; ids from kIdLimit on and DMA
// indices from kDmaLimit on are not recorded (their callers read instead).
#pragma once

#include "kelo/fg_applet.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace kelo::core {

class DesignValueRecord {
  public:
    static constexpr int32_t kIdLimit = 1 << 16;
    static constexpr uint32_t kDmaLimit = 4;

    // A number as it went to the SDK: the value type and the caller's bytes
    // (4 or 8 of them, from the first of `bytes`), held as one 64-bit word
    // so that building and comparing values stays in registers.
    struct Value {
        int32_t valueType = 0; // 0: nothing recorded
        uint64_t bytes = 0;

        bool operator==(const Value& other) const noexcept = default;
    };

    // The value types a record holds: the integers and the double.
    static constexpr bool holdsType(int32_t valueType) noexcept { return widthOf(valueType) != 0; }
    // The value in the record's form; the bytes beyond the type's width are 0.
    static Value valueOf(int32_t valueType, const void* value) noexcept {
        Value recorded;
        if (value == nullptr) {
            return recorded;
        }
        switch (widthOf(valueType)) {
        case 4: {
            uint32_t narrow = 0;
            std::memcpy(&narrow, value, sizeof narrow);
            recorded.valueType = valueType;
            recorded.bytes = std::endian::native == std::endian::little ? uint64_t{narrow} : uint64_t{narrow} << 32;
            break;
        }
        case 8:
            recorded.valueType = valueType;
            std::memcpy(&recorded.bytes, value, sizeof recorded.bytes);
            break;
        default:
            break;
        }
        return recorded;
    }

    // The value last written, or null.
    const Value* find(int32_t id, uint32_t dma) const noexcept {
        const Row* row = rowOf(id);
        if (row == nullptr || dma >= kDmaLimit) {
            return nullptr;
        }
        const Value& value = row->byDma[dma];
        return value.valueType != 0 ? &value : nullptr;
    }
    // After a write the SDK took: a number is kept, a value of any other type
    // (a text, a table slice or element) leaves the value unknown.
    void noteWrite(int32_t id, uint32_t dma, int32_t valueType, const void* value) noexcept {
        Row* row = rowOf(id);
        if (row != nullptr && dma < kDmaLimit) {
            row->byDma[dma] = valueOf(valueType, value);
            return;
        }
        if (holdsType(valueType)) {
            noteFirstWrite(id, dma, valueType, value);
        }
    }
    // Where the record keeps one id's value at one DMA index, found once for
    // a write inside a setter that looks the value up, notes the new one and
    // checks the old one for a pulse: one lookup where there were three. It
    // names the row by its number, so a row added meanwhile moves nothing (it
    // holds until clear()).
    // An empty place (an id or DMA index the record does not keep, or no
    // memory for the row) sends the calls below to the lookups above.
    struct Place {
        uint16_t row = 0; // 0: none
        uint32_t dma = 0;
    };
    // Makes the id's row when missing.
    Place placeOf(int32_t id, uint32_t dma) noexcept {
        if (dma >= kDmaLimit) {
            return {};
        }
        if (id > 0 && id < static_cast<int32_t>(rowOfId_.size())) {
            if (const uint16_t row = rowOfId_[static_cast<size_t>(id)]; row != 0) {
                return {row, dma};
            }
        }
        return firstPlaceOf(id, dma);
    }
    const Value* find(const Place& place, int32_t id, uint32_t dma) const noexcept {
        if (place.row == 0) {
            return find(id, dma);
        }
        const Value& value = rows_[place.row].byDma[place.dma];
        return value.valueType != 0 ? &value : nullptr;
    }
    void noteWrite(const Place& place, int32_t id, uint32_t dma, int32_t valueType, const void* value) noexcept {
        if (place.row == 0) {
            noteWrite(id, dma, valueType, value);
            return;
        }
        rows_[place.row].byDma[place.dma] = valueOf(valueType, value);
    }
    bool pulses(const Place& place, int32_t id, const Value& value) const noexcept {
        if (place.row != 0 && rows_[place.row].pulse.pulse == Pulse::None) {
            return false;
        }
        return pulsesMarked(id, value);
    }

    // The value becomes unknown again (a write back of a value the wrapper
    // had read, not written: the record is left as the failed set found it).
    void forget(int32_t id, uint32_t dma) noexcept;

    // Registers whose writes send a pulse: writing such a value back after a
    // failure would send it again. A register may pulse on one value (the
    // others being levels) or on every write.
    void markPulse(int32_t id, uint32_t pulseValue) noexcept { mark(id, Pulse::OnValue, pulseValue); }
    void markEveryWritePulses(int32_t id) noexcept { mark(id, Pulse::OnEveryWrite, 0); }
    // Whether writing `value` to the id sends a pulse.
    bool pulses(int32_t id, const Value& value) const noexcept {
        const Row* row = rowOf(id);
        if (row != nullptr && row->pulse.pulse == Pulse::None) {
            return false;
        }
        return pulsesMarked(id, value);
    }

    // Everything is forgotten, pulse marks included.
    void clear() noexcept;

  private:
    static constexpr size_t widthOf(int32_t valueType) noexcept {
        switch (valueType) {
        case FG_TYPE_INT32:
        case FG_TYPE_UINT32:
            return 4;
        case FG_TYPE_INT64:
        case FG_TYPE_UINT64:
        case FG_TYPE_DOUBLE:
            return 8;
        default:
            return 0;
        }
    }
    enum class Pulse : uint8_t { None, OnValue, OnEveryWrite };
    struct PulseMark {
        Pulse pulse = Pulse::None;
        uint32_t value = 0;
    };
    // A write inside a setter reads the pulse mark and its DMA index's value:
    // one cache line for DMA indices 0 - 2, where a row packed tight would
    // straddle two for most ids.
    struct alignas(64) Row {
        PulseMark pulse;
        Value byDma[kDmaLimit];
    };
    // The id's mark, wherever it is kept.
    PulseMark pulseOf(int32_t id) const noexcept;
    bool pulsesMarked(int32_t id, const Value& value) const noexcept;
    // The id's row, or null.
    const Row* rowOf(int32_t id) const noexcept {
        if (id <= 0 || id >= static_cast<int32_t>(rowOfId_.size())) {
            return nullptr;
        }
        const uint16_t row = rowOfId_[static_cast<size_t>(id)];
        return row != 0 ? &rows_[row] : nullptr;
    }
    Row* rowOf(int32_t id) noexcept { return const_cast<Row*>(std::as_const(*this).rowOf(id)); }
    // The id's row, made when missing; null where the id is not recorded or
    // no memory is left.
    Row* rowFor(int32_t id) noexcept;
    void noteFirstWrite(int32_t id, uint32_t dma, int32_t valueType, const void* value) noexcept;
    Place firstPlaceOf(int32_t id, uint32_t dma) noexcept;
    void mark(int32_t id, Pulse pulse, uint32_t pulseValue) noexcept;

    std::vector<uint16_t> rowOfId_; // 0: no row
    std::vector<Row> rows_{Row{}};  // rows_[0] is the row of no id
    // Marks of ids beyond the table: a pulse is never written back, recorded
    // or not.
    std::vector<std::pair<int32_t, PulseMark>> farPulses_;
};

} // namespace kelo::core
