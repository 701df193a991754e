// The SDK entry points an applet binds by name when it loads "imgsdk5".
#pragma once

#include "kelo/platform/imgsdk5.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace kelo::core {

// The entries bound by name, in table order. The position of each in the
// table (109 slots in 2019, 108 in the older generation, which has no string
// release) depends on the runtime generation (see RuntimeProfile); callers
// name entries, never positions.
enum class SdkEntry : uint8_t {
    Fg_getAppletId,
    Fg_setParameter,
    Fg_setParameterWithType,
    Fg_getParameter,
    Fg_getParameterWithType,
    Fg_freeParameterStringWithType,
    Fg_saveConfig,
    Fg_loadConfig,
    Fg_Acquire,
    Fg_stopAcquire,
    Fg_getLastPicNumberEx,
    Fg_getLastPicNumberBlockingEx,
    Fg_FreeGrabber,
    Fg_getLastErrorNumber,
    Fg_getStatusEx,
    Fg_AcquireEx,
    Fg_stopAcquireEx,
    Fg_getParameterInfo,
    Fg_AllocShading,
    Fg_FreeShading,
    Shad_GetMaxLine,
    Shad_SetSubValueLine,
    Shad_SetMultValueLine,
    Shad_SetFixedPatternNoiseLine,
    Shad_GetAccess,
    Shad_FreeAccess,
    Shad_WriteActLine,
};

inline constexpr size_t kSdkEntryCount = 27;
inline constexpr size_t kSdkEntryTableSlots = 109;

// The exported name of an entry.
const char* sdkEntryName(SdkEntry entry) noexcept;

struct RuntimeProfile;

// Room for the generation's entry points, zero-filled; binding fills the
// named ones and leaves the rest null for the wrapper's life.
class SdkEntryTable {
  public:
    explicit SdkEntryTable(const RuntimeProfile& profile) noexcept;

    // Inline: every forwarded SDK call (each design write of a set) asks it.
    void* raw(SdkEntry entry) const noexcept {
        const size_t position = positions_[static_cast<size_t>(entry)];
        return position < slotCount_ ? slots_[position] : nullptr;
    }
    void setRaw(SdkEntry entry, void* address) noexcept;
    bool has(SdkEntry entry) const noexcept { return raw(entry) != nullptr; }

    // The entry as a function pointer of its own type; null when unbound.
    template <typename Fn> Fn get(SdkEntry entry) const noexcept { return reinterpret_cast<Fn>(raw(entry)); }

    // Slot number of an entry in this generation's table; for inspection.
    size_t positionOf(SdkEntry entry) const noexcept;
    size_t slotCount() const noexcept { return slotCount_; }
    // The address held at a slot number; null past the table. For inspection.
    void* slot(size_t position) const noexcept { return position < slotCount_ ? slots_[position] : nullptr; }
    // True when every slot is null (a freshly created table).
    bool empty() const noexcept;

  private:
    // The generation's slot numbers, copied from its profile.
    std::array<uint8_t, kSdkEntryCount> positions_;
    size_t slotCount_;
    std::array<void*, kSdkEntryTableSlots> slots_{};
};

} // namespace kelo::core
