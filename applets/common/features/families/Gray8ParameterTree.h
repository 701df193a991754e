// The tree rows that follow an older 8-bit gray applet's own, from the
// families' row groups (its trigger block's values: gray8/Gray8Nodes.h).
#pragma once

#include <features/families/NodeRowGroups.h>

#include <cstdint>

namespace kelo::features {

// The older 8-bit gray designs' rows after their own: one gray lookup
// table, an output format without shift, the camera simulator and the
// miscellaneous rows. Their simulator's rows publish its line unrounded, and
// 4000 MHz whatever pixel frequency it takes.
template <size_t N>
constexpr void addGray8ImagePathNodes(NodeTable<N>& t, const LookupTableProfile& lut,
                                      const kelo::features::SimulatorProfile& simulator,
                                      kelo::applet::ValueNames formats, kelo::applet::ValueNames alignments,
                                      uint32_t minSimulatorParts) {
    addLookupTableNodes(t, lut);
    addOutputFormatNodes(t, formats, alignments, false);
    addCameraSimulatorNodes(t, {.maxLinePixels = simulator.maxLinePixels,
                                .maxFrameLines = simulator.maxFrameLines,
                                .maxPixelFrequency = 4000,
                                .sequenceLength = simulator.sequenceLength,
                                .minParts = minSimulatorParts});
    addMiscellaneousNodes(t);
}

} // namespace kelo::features
