// The formats of a design that has one pixel format, one output format and
// no custom shift (the older 8-bit gray designs): its setters only keep a
// value the profile names (ImagePathProfile: pixel formats, output formats,
// bit alignments) and write nothing. An applet on such a design lists these
// rows among its own, where they take the place of the image path's format
// setters.
#pragma once

#include <features/framework/Handlers.h>

#include <span>

namespace kelo::features {

std::span<const HandlerRow> keptFormatHandlers();

} // namespace kelo::features
