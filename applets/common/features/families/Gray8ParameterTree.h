// The tree rows that follow an older 8-bit gray applet's own, from the
// families' row groups (its trigger block's values: gray8/Gray8Nodes.h).
#pragma once

#include <features/families/NodeRowGroups.h>

#include <cstdint>

namespace kelo::features {

// The older 8-bit gray designs' rows after their own: one gray lookup
// table, an output format without shift, a camera simulator of 65536 pixels
// and lines, and the miscellaneous rows.
template <size_t N>
constexpr void addGray8ImagePathNodes(NodeTable<N>& t, const LookupTableProfile& lut, kelo::applet::ValueNames formats,
                                      kelo::applet::ValueNames alignments, uint32_t minSimulatorParts) {
    addLookupTableNodes(t, lut);
    addOutputFormatNodes(t, formats, alignments, false);
    addCameraSimulatorNodes(t, {.maxLinePixels = 65536,
                                .maxFrameLines = 65536,
                                .maxPixelFrequency = 4000,
                                .sequenceLength = 2000,
                                .minParts = minSimulatorParts});
    addMiscellaneousNodes(t);
}

} // namespace kelo::features
