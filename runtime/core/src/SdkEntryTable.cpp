/*
 * Maps each SdkEntry to its SDK export name and stores resolved entry addresses at the positions a
 * runtime profile assigns. A table is built from a profile: it copies the position list and clamps
 * the profile's slot count to kSdkEntryTableSlots. setRaw then stores addresses, silently dropping
 * any entry whose position falls outside that count.
 */
#include "kelo/core/SdkEntryTable.h"
#include "kelo/core/RuntimeProfile.h"

#include <algorithm>

namespace kelo::core {

namespace {
// Indexed by SdkEntry, so this order must match the enum. The static_assert below only checks that
// the name count matches the last enum value.
constexpr std::array<const char*, kSdkEntryCount> kEntryNames = {
    "Fg_getAppletId",       "Fg_setParameter",         "Fg_setParameterWithType",
    "Fg_getParameter",      "Fg_getParameterWithType", "Fg_freeParameterStringWithType",
    "Fg_saveConfig",        "Fg_loadConfig",           "Fg_Acquire",
    "Fg_stopAcquire",       "Fg_getLastPicNumberEx",   "Fg_getLastPicNumberBlockingEx",
    "Fg_FreeGrabber",       "Fg_getLastErrorNumber",   "Fg_getStatusEx",
    "Fg_AcquireEx",         "Fg_stopAcquireEx",        "Fg_getParameterInfo",
    "Fg_AllocShading",      "Fg_FreeShading",          "Shad_GetMaxLine",
    "Shad_SetSubValueLine", "Shad_SetMultValueLine",   "Shad_SetFixedPatternNoiseLine",
    "Shad_GetAccess",       "Shad_FreeAccess",         "Shad_WriteActLine",
};
static_assert(static_cast<size_t>(SdkEntry::Shad_WriteActLine) + 1 == kSdkEntryCount);
} // namespace

// No range check is made, so entry must be a valid SdkEntry.
const char* sdkEntryName(SdkEntry entry) noexcept {
    return kEntryNames[static_cast<size_t>(entry)];
}

// Clamping keeps slotCount_ within kSdkEntryTableSlots even when a profile claims more slots,
// which bounds every store in setRaw.
SdkEntryTable::SdkEntryTable(const RuntimeProfile& profile) noexcept
    : positions_(profile.sdkEntryPositions), slotCount_(std::min(profile.sdkEntrySlots, kSdkEntryTableSlots)) {}

size_t SdkEntryTable::positionOf(SdkEntry entry) const noexcept {
    return positions_[static_cast<size_t>(entry)];
}

// A position at or beyond the slot count is ignored without error, so binding an entry the profile
// has no slot for does nothing.
void SdkEntryTable::setRaw(SdkEntry entry, void* address) noexcept {
    const size_t position = positionOf(entry);
    if (position < slotCount_) {
        slots_[position] = address;
    }
}

// True until some non-null address has been stored. Storing only null addresses keeps it true.
bool SdkEntryTable::empty() const noexcept {
    return std::all_of(slots_.begin(), slots_.end(), [](void* slot) { return slot == nullptr; });
}

} // namespace kelo::core
