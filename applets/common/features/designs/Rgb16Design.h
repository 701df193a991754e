// The RGB designs that take 8 to 16 bits a component and process 14 (the
// one-camera area and line-scan designs): the layout of their colour lookup
// tables, 14 bits in and 16 out, in four banks written R, G, B bank by bank,
// the bits their pipeline carries, their window of four links, their
// simulator and the values of their parameter-info tree. Their pixel formats
// are rgb16PixelFormatRows, their white balance rgbWhiteBalanceRoleNames.
#pragma once

#include <features/families/AreaParameterTree.h>
#include <features/lut/LookupTable.h>
#include <features/vocabulary/ParameterIds.h>
#include <features/whitebalance/RgbValueNameRows.h>
#include <features/whitebalance/RgbWhiteBalance.h>

#include <cstdint>

namespace kelo::features {

// Three tables switched on and off together; "[red]", "[green]" and
// "[blue]" files; the processing gain goes up to 16384.
inline constexpr LookupTableProfile kRgb16LookupTable{.entryCount = 16384,
                                                      .bitsIn = 14,
                                                      .bitsOut = 16,
                                                      .colourCount = 3,
                                                      .bankCount = 4,
                                                      .sections = {"[red]", "[green]", "[blue]"},
                                                      .maxProcessingGain = 16384.0,
                                                      .enableSwitch = true};

// Bits a component the pipeline carries: the pixel depth the applets report
// and the cap of the right-aligned shift.
inline constexpr int32_t kRgb16PipelineBits = 16;

// One camera over four links: an 8-pixel horizontal step up to 10912 pixels.
inline constexpr kelo::features::GeometryProfile kRgb16Geometry{.maxLineEnd = 10912,
                                                                .minSensorWidth = 32,
                                                                .maxSensorWidth = 10912,
                                                                .minWidth = 32,
                                                                .minHeight = 1,
                                                                .horizontalStep = 8};

// Groups of 8 pixels a tick over a line of the design's own length; the
// pixel-rate bound is the largest double below 1e9, and the pixel frequency
// outside its own mode reads as the largest double below 1000.
constexpr kelo::features::SimulatorProfile rgb16Simulator(uint32_t maxLinePixels) {
    return kelo::features::SimulatorProfile{.granularity = 8,
                                            .maxLinePixels = maxLinePixels,
                                            .pixelClock = 999999999.9999999,
                                            .otherModesPixelFrequency = 999.9999999999999,
                                            .nodePixelFrequencyLimit = 999.9999999999999};
}

// An RGB tree: RGB formats, the white balance's gains red, blue, green and
// the three tables; the simulator's active and passive parts count from 1.
constexpr ParameterTreeValues rgb16TreeValues(const kelo::features::SimulatorProfile& simulator,
                                              kelo::applet::ValueNames outputSources = triggerOutputSourceRows) {
    return ParameterTreeValues{
        .pixelFormats = rgb16PixelFormatRows,
        .outputFormats = outputFormatRows,
        .geometry = kRgb16Geometry,
        .simulator = simulatorNodeValues(simulator, 1),
        .lookupTable = kRgb16LookupTable,
        .whiteBalanceGains = {Param::FG_SCALINGFACTOR_RED, Param::FG_SCALINGFACTOR_BLUE, Param::FG_SCALINGFACTOR_GREEN},
        .outputSources = outputSources,
    };
}

} // namespace kelo::features
