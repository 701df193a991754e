// 32-bit keys to positions in a table the owner keeps, by open addressing:
// a lookup is one probe of one array in the common case. Used wherever a
// call path looks an id or a hash up again and again (parameter rows,
// parameter-info nodes, the key lines of a configuration file).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kelo::support {

class PositionIndex {
  public:
    static constexpr uint32_t kNone = UINT32_MAX;

    // The position of `key`, or kNone.
    uint32_t find(uint32_t key) const noexcept {
        if (slots_.empty()) {
            return kNone;
        }
        for (size_t slot = slotOf(key);; slot = (slot + 1) & mask_) {
            const Slot& entry = slots_[slot];
            if (entry.positionPlusOne == 0) {
                return kNone;
            }
            if (entry.key == key) {
                return entry.positionPlusOne - 1;
            }
        }
    }
    // Maps `key` to `position` (below kNone), replacing the position it had.
    // Nothing changes when an allocation fails.
    void insert(uint32_t key, uint32_t position) {
        // At most a quarter full, so that a probe ends soon at an empty slot.
        if ((used_ + 1) * 4 > slots_.size()) {
            size_t bits = 4;
            while ((size_t{1} << bits) < (used_ + 1) * 4) {
                ++bits;
            }
            std::vector<Slot> grown(size_t{1} << bits);
            std::vector<Slot> old = std::move(slots_);
            slots_ = std::move(grown);
            mask_ = slots_.size() - 1;
            shift_ = static_cast<uint32_t>(32 - bits);
            used_ = 0;
            for (const Slot& entry : old) {
                if (entry.positionPlusOne != 0) {
                    place(entry.key, entry.positionPlusOne);
                }
            }
        }
        place(key, position + 1);
    }

  private:
    struct Slot {
        uint32_t key = 0;
        uint32_t positionPlusOne = 0; // 0: empty
    };
    // Fibonacci hashing: ids come in runs and in far apart blocks.
    size_t slotOf(uint32_t key) const noexcept { return ((key * 0x9E3779B1u) >> shift_) & mask_; }
    void place(uint32_t key, uint32_t positionPlusOne) noexcept {
        for (size_t slot = slotOf(key);; slot = (slot + 1) & mask_) {
            Slot& entry = slots_[slot];
            if (entry.positionPlusOne == 0) {
                entry = Slot{key, positionPlusOne};
                ++used_;
                return;
            }
            if (entry.key == key) {
                entry.positionPlusOne = positionPlusOne;
                return;
            }
        }
    }

    std::vector<Slot> slots_;
    size_t mask_ = 0;
    uint32_t shift_ = 0;
    size_t used_ = 0;
};

} // namespace kelo::support
