// The older 8-bit gray designs' tree rows: their trigger block's values for
// the area trigger's group and their image path after their own rows.
#pragma once

#include <features/areatrigger/AreaTriggerNodes.h>
#include <features/debug/DebugNodes.h>
#include <features/framework/NodeTable.h>
#include <features/imagepath/ImagePathNodes.h>
#include <features/lut/LookupTableNodes.h>
#include <features/simulator/CameraSimulatorNodes.h>

namespace kelo::features {

// The older designs'; an applet publishes the first ones its block has.
inline constexpr Param olderDigitalOutputs[] = {
    Param::FG_TRIGGEROUT_SELECT0, Param::FG_TRIGGEROUT_SELECT1, Param::FG_TRIGGEROUT_SELECT2,
    Param::FG_TRIGGEROUT_SELECT3, Param::FG_TRIGGEROUT_SELECT4, Param::FG_TRIGGEROUT_SELECT5,
    Param::FG_TRIGGEROUT_SELECT6, Param::FG_TRIGGEROUT_SELECT7,
};
inline constexpr const char* olderDigitalOutputNames[] = {"Output 0", "Output 1", "Output 2", "Output 3",
                                                          "Output 4", "Output 5", "Output 6", "Output 7"};

// The older 8-bit gray designs' block: a generator tick of 16 ns, inputs
// measured up to 62.5 MHz, the first `digitalOutputs` of its outputs.
constexpr TriggerNodeValues olderTriggerNodeValues(kelo::applet::ValueNames inputSources,
                                                   kelo::applet::ValueNames outputSources,
                                                   kelo::applet::ValueNames pulseGenerators, int32_t generators,
                                                   size_t digitalOutputs, bool frequencyExtremes) {
    return {.inputSources = inputSources,
            .outputSources = outputSources,
            .pulseGenerators = pulseGenerators,
            .pulseFormGenerators = generators,
            .generatorTickMicroseconds = 0.016,
            .maxInputFrequency = 62500000,
            .digitalOutputs = std::span(olderDigitalOutputs).first(digitalOutputs),
            .digitalOutputNames = olderDigitalOutputNames,
            .olderBlock = true,
            .frequencyExtremes = frequencyExtremes};
}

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
