/*
 * Keeps, per design id and per DMA, a stored value, along with a pulse mark per id. rowOfId_ maps
 * an id to its index in rows_, where 0 means no row; rows_[0] is a placeholder that clear keeps,
 * so 0 never names a real row. A mark for an id that cannot get a row waits in farPulses_ and
 * moves into the row once rowFor creates one.
 */
#include "kelo/core/DesignValueRecord.h"

#include "kelo/fg_applet.h"

#include <algorithm>
#include <limits>

namespace kelo::core {

void DesignValueRecord::noteFirstWrite(int32_t id, uint32_t dma, int32_t valueType, const void* value) noexcept {
    // DMAs at or past kDmaLimit are ignored; otherwise rowFor creates the row when it is missing.
    if (dma >= kDmaLimit) {
        return;
    }
    if (Row* row = rowFor(id)) {
        row->byDma[dma] = valueOf(valueType, value);
    }
}

DesignValueRecord::Place DesignValueRecord::firstPlaceOf(int32_t id, uint32_t dma) noexcept {
    // An out-of-range DMA or an id without a row gives an empty Place; rowFor creates the row here
    // as well.
    if (dma >= kDmaLimit || rowFor(id) == nullptr) {
        return {};
    }
    return {rowOfId_[static_cast<size_t>(id)], dma};
}

void DesignValueRecord::forget(int32_t id, uint32_t dma) noexcept {
    // rowOf does not create a row, so forgetting an unknown id does nothing.
    if (Row* row = rowOf(id); row != nullptr && dma < kDmaLimit) {
        row->byDma[dma] = Value{};
    }
}

DesignValueRecord::PulseMark DesignValueRecord::pulseOf(int32_t id) const noexcept {
    if (id > 0 && id < static_cast<int32_t>(rowOfId_.size()) && rowOfId_[static_cast<size_t>(id)] != 0) {
        return rows_[rowOfId_[static_cast<size_t>(id)]].pulse;
    }
    // Ids with no row, including ids outside the range, are searched linearly among the far marks;
    // an id found nowhere gets the default mark.
    for (const auto& [farId, mark] : farPulses_) {
        if (farId == id) {
            return mark;
        }
    }
    return {};
}

bool DesignValueRecord::pulsesMarked(int32_t id, const Value& value) const noexcept {
    const PulseMark mark = pulseOf(id);
    switch (mark.pulse) {
    case Pulse::None:
        return false;
    case Pulse::OnEveryWrite:
        return true;
    case Pulse::OnValue:
        break;
    }
    // Any integer type that carries the pulse value.
    uint64_t bits = 0;
    switch (value.valueType) {
    case FG_TYPE_INT32:
    case FG_TYPE_UINT32: {
        uint32_t narrow = 0;
        std::memcpy(&narrow, &value.bytes, sizeof narrow);
        // INT32 is sign-extended and UINT32 zero-extended before the compare; non-integer types
        // never match.
        bits = value.valueType == FG_TYPE_INT32
                   ? static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(narrow)))
                   : narrow;
        break;
    }
    case FG_TYPE_INT64:
    case FG_TYPE_UINT64:
        bits = value.bytes;
        break;
    default:
        return false;
    }
    return bits == mark.value;
}

void DesignValueRecord::clear() noexcept {
    rowOfId_.clear();
    // The placeholder row stays, so index 0 keeps meaning no row.
    rows_.resize(1);
    rows_[0] = Row{};
    farPulses_.clear();
}

DesignValueRecord::Row* DesignValueRecord::rowFor(int32_t id) noexcept {
    // Only ids from 1 to kIdLimit minus 1 get rows.
    if (id <= 0 || id >= kIdLimit) {
        return nullptr;
    }
    const auto index = static_cast<size_t>(id);
    try {
        if (index >= rowOfId_.size()) {
            // Room for the ids up to this one, grown geometrically: the ids
            // of a design come in no particular order.
            rowOfId_.resize(std::max(index + 1, std::min(rowOfId_.size() * 2, static_cast<size_t>(kIdLimit))), 0);
        }
        if (rowOfId_[index] == 0) {
            // rowOfId_ stores row indices as uint16_t, so no row is added once that range is full.
            if (rows_.size() > std::numeric_limits<uint16_t>::max()) {
                return nullptr;
            }
            rows_.emplace_back();
            rowOfId_[index] = static_cast<uint16_t>(rows_.size() - 1);
            // A mark made while no row could be (no memory) moves into it.
            for (const auto& [farId, mark] : farPulses_) {
                if (farId == id) {
                    rows_.back().pulse = mark;
                }
            }
        }
    } catch (...) {
        // No memory: the id stays unrecorded, and its callers read instead.
        return nullptr;
    }
    return &rows_[rowOfId_[index]];
}

void DesignValueRecord::mark(int32_t id, Pulse pulse, uint32_t pulseValue) noexcept {
    const PulseMark mark{pulse, pulseValue};
    // A row takes the mark when one can be had; otherwise the far list is updated or appended to.
    if (Row* row = rowFor(id)) {
        row->pulse = mark;
        return;
    }
    try {
        for (auto& [farId, kept] : farPulses_) {
            if (farId == id) {
                kept = mark;
                return;
            }
        }
        farPulses_.emplace_back(id, mark);
    } catch (...) {
        // No memory for the mark: nothing better to do.
    }
}

} // namespace kelo::core
