/*
 * Declares the applet icon's bytes and their size.
 */
#pragma once

#include <cstdint>

namespace kelo::quartetareagray8 {

extern const unsigned char appletIcon[];
extern const uint64_t appletIconSize;

} // namespace kelo::quartetareagray8
