// One port's user-parameter ids to their nodes in the parameter-info tree.
//
// Setters that move a bound or an access mode look their nodes up here, a
// trigger-mode change some forty of them, and a configuration load runs
// every setter: ids are found through a PositionIndex, and the entries sit
// in one array in the order they were added.
#pragma once

#include "kelo/fg_applet.h"
#include "kelo/support/PositionIndex.h"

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
        const uint32_t at = positions_.find(static_cast<uint32_t>(id));
        return at == kelo::support::PositionIndex::kNone ? nullptr : entries_[at].second;
    }
    // The node of `id`, added as null when missing (as a map's [] does).
    // The reference lasts until the next id is added.
    ParameterInfoNode*& operator[](int32_t id) {
        uint32_t at = positions_.find(static_cast<uint32_t>(id));
        if (at == kelo::support::PositionIndex::kNone) {
            at = add(id);
        }
        return entries_[at].second;
    }
    ParameterInfoNode* at(int32_t id) const {
        const uint32_t found = positions_.find(static_cast<uint32_t>(id));
        if (found == kelo::support::PositionIndex::kNone) {
            throw std::out_of_range("no node for this parameter id");
        }
        return entries_[found].second;
    }
    size_t count(int32_t id) const noexcept {
        return positions_.find(static_cast<uint32_t>(id)) == kelo::support::PositionIndex::kNone ? 0 : 1;
    }
    size_t size() const noexcept { return entries_.size(); }
    bool empty() const noexcept { return entries_.empty(); }
    std::vector<Entry>::const_iterator begin() const noexcept { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const noexcept { return entries_.end(); }

  private:
    // Nothing changes when an allocation fails.
    uint32_t add(int32_t id) {
        const auto at = static_cast<uint32_t>(entries_.size());
        entries_.emplace_back(id, nullptr);
        try {
            positions_.insert(static_cast<uint32_t>(id), at);
        } catch (...) {
            entries_.pop_back();
            throw;
        }
        return at;
    }

    std::vector<Entry> entries_;
    kelo::support::PositionIndex positions_;
};

} // namespace kelo::core
