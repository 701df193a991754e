// The two-camera 10-bit RGB designs (area and line scan): the numbers their
// modules and their trees share, and the values their trees take.
#pragma once

#include <features/families/AreaParameterTree.h>
#include <features/whitebalance/RgbValueNameRows.h>
#include <features/whitebalance/RgbWhiteBalance.h>

namespace kelo::features {

inline constexpr kelo::features::GeometryProfile kRgbGeometry{
    .minSensorWidth = 8, .minWidth = 8, .minHeight = 1, .horizontalStep = 4};

// Groups of 8 pixels a tick; the pixel-rate bound is the largest double
// below 1e9, and the pixel frequency outside its own mode reads as the
// largest double below 1000.
inline constexpr kelo::features::SimulatorProfile kRgbSimulator{.granularity = 8,
                                                                .maxLinePixels = 61440,
                                                                .pixelClock = 999999999.9999999,
                                                                .otherModesPixelFrequency = 999.9999999999999,
                                                                .nodePixelFrequencyLimit = 999.9999999999999};

// Two banks of 10-bit tables per colour, written R, G, B bank by bank.
inline constexpr LookupTableProfile kRgbLookupTable{
    1024, 10, 10, 3, 2, {"[red]", "[green]", "[blue]"}, 1024.0,
};

inline constexpr ParameterTreeValues rgbTreeValues{
    .pixelFormats = rgbPixelFormatRows,
    .outputFormats = rgbOutputFormatRows,
    .geometry = kRgbGeometry,
    .simulator = simulatorNodeValues(kRgbSimulator, 1),
    .lookupTable = kRgbLookupTable,
    .whiteBalanceGains = {Param::FG_SCALINGFACTOR_RED, Param::FG_SCALINGFACTOR_BLUE, Param::FG_SCALINGFACTOR_GREEN},
};

} // namespace kelo::features
