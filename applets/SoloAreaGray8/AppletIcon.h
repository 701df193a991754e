/*
 * Declares the applet icon's bytes and byte count, which AppletDefinition.cpp passes to
 * infoBlockOf for Info's icon block.
 */
#pragma once

#include <cstdint>

namespace kelo::soloareagray8 {

extern const unsigned char appletIcon[];
// Carries the length because the extern array above has no bound here.
extern const uint64_t appletIconSize;

} // namespace kelo::soloareagray8
