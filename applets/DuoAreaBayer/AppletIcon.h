/*
 * Declares the icon bytes and their byte count that the Info values point at.
 */
#pragma once

#include <cstdint>

namespace kelo::duoareabayer {

extern const unsigned char appletIcon[];
extern const uint64_t appletIconSize;

} // namespace kelo::duoareabayer
