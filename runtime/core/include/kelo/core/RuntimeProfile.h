// What distinguishes the two runtime generations that share this source.
#pragma once

#include "kelo/core/SdkEntryTable.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace kelo::core {

struct RuntimeProfile {
    const char* name;
    // The older generation has no logging framework: nothing is logged.
    bool logging;
    // The older generation exports no string release and binds no SDK entry
    // for it.
    bool stringRelease;
    size_t sdkEntrySlots;
    // Slot of each SdkEntry (in enum order) in the generation's table.
    std::array<uint8_t, kSdkEntryCount> sdkEntryPositions;
};

// The 2019 runtime: logging, string release, 109 SDK slots.
extern const RuntimeProfile kRuntime2019;

} // namespace kelo::core
