// One port's user-parameter ids to their nodes in the parameter-info tree.
//
// Setters that move a bound or an access mode look their nodes up here, a
// trigger-mode change some forty of them, and a configuration load runs
// every setter: the lookup is one probe of an open-addressed table, whose
// entries sit in one array. Entries keep the order they were added in.
#pragma once

#include "kelo/fg_applet.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

namespace kelo::core {

class ParameterNodeIndex {
  public:
    using Entry = std::pair<int32_t, ParameterInfoNode*>;

    // The node of `id`, or null.
    ParameterInfoNode* lookup(int32_t id) const noexcept {
        const uint32_t at = slotOf(id);
        return at == kEmpty ? nullptr : entries_[at].second;
    }
    // The node of `id`, added as null when missing (as a map's [] does).
    // The reference lasts until the next id is added.
    ParameterInfoNode*& operator[](int32_t id) {
        uint32_t at = slotOf(id);
        if (at == kEmpty) {
            at = add(id);
        }
        return entries_[at].second;
    }
    ParameterInfoNode* at(int32_t id) const {
        const uint32_t found = slotOf(id);
        if (found == kEmpty) {
            throw std::out_of_range("no node for this parameter id");
        }
        return entries_[found].second;
    }
    size_t count(int32_t id) const noexcept { return slotOf(id) == kEmpty ? 0 : 1; }
    size_t size() const noexcept { return entries_.size(); }
    bool empty() const noexcept { return entries_.empty(); }
    std::vector<Entry>::const_iterator begin() const noexcept { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const noexcept { return entries_.end(); }

  private:
    static constexpr uint32_t kEmpty = UINT32_MAX;

    size_t home(int32_t id) const noexcept {
        // Fibonacci hashing: ids come in runs and in far apart blocks.
        return static_cast<size_t>((static_cast<uint32_t>(id) * 0x9E3779B1u) >> shift_);
    }
    // The entry of `id`, or kEmpty.
    uint32_t slotOf(int32_t id) const noexcept {
        if (slots_.empty()) {
            return kEmpty;
        }
        const size_t mask = slots_.size() - 1;
        for (size_t slot = home(id);; slot = (slot + 1) & mask) {
            const uint32_t at = slots_[slot];
            if (at == kEmpty || entries_[at].first == id) {
                return at;
            }
        }
    }
    // Nothing changes when an allocation fails.
    uint32_t add(int32_t id) {
        if (entries_.size() == entries_.capacity()) {
            entries_.reserve(entries_.empty() ? 32 : entries_.capacity() * 2);
        }
        // At most half full, so that a probe ends soon at an empty slot.
        if ((entries_.size() + 1) * 2 > slots_.size()) {
            std::vector<uint32_t> grown(slots_.empty() ? 64 : slots_.size() * 2, kEmpty);
            slots_.swap(grown);
            shift_ = 32;
            for (size_t c = slots_.size(); c > 1; c >>= 1) {
                --shift_;
            }
            for (uint32_t at = 0; at < entries_.size(); ++at) {
                place(at);
            }
        }
        entries_.emplace_back(id, nullptr);
        const auto at = static_cast<uint32_t>(entries_.size() - 1);
        place(at);
        return at;
    }
    void place(uint32_t at) {
        const size_t mask = slots_.size() - 1;
        size_t slot = home(entries_[at].first);
        while (slots_[slot] != kEmpty) {
            slot = (slot + 1) & mask;
        }
        slots_[slot] = at;
    }

    std::vector<Entry> entries_;
    std::vector<uint32_t> slots_;
    uint32_t shift_ = 32;
};

} // namespace kelo::core
