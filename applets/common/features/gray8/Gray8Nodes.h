// The older 8-bit gray designs' trigger block as the area trigger's tree
// rows show it (their rows after their own: families/Gray8ParameterTree.h).
#pragma once

#include <features/areatrigger/AreaTriggerNodes.h>
#include <features/framework/NodeTable.h>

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

} // namespace kelo::features
