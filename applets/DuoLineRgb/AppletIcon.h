/*
 * Icon bytes and their count, which Info's icon block reads.
 */
#pragma once

#include <cstdint>

namespace kelo::duolinergb {

extern const unsigned char appletIcon[];
extern const uint64_t appletIconSize;

} // namespace kelo::duolinergb
