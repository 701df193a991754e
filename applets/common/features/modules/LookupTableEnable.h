// The lookup table's on/off switch of the designs that have one: while the
// table is off, or while it is not computed by the processor, the
// processing values cannot be set.
#pragma once

#include <features/framework/Handlers.h>

#include <cstdint>
#include <span>

namespace kelo::features {

// Setter and getter of FG_LUT_ENABLE.
std::span<const HandlerRow> lookupTableEnableHandlers();

// The access mode of the processing values (offset, gain, gamma, invert) for
// a switch and a table type: read/write only when the table is on and the
// processor computes it.
int32_t processingAccessOf(int32_t enable, int32_t lutType);

} // namespace kelo::features
