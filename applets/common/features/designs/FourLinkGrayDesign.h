// The gray designs of one camera over four links (area and line scan): the
// window of four links, the simulator of 20 pixels a tick at 2.5 GPixel/s
// and the gray table in sixteen banks.
#pragma once

#include <features/designs/GrayDesign.h>

namespace kelo::features {

// One camera over four links: a 32-pixel horizontal step up to 32704 pixels.
inline constexpr kelo::features::GeometryProfile kFourLinkGrayGeometry{.maxLineEnd = 32704,
                                                                       .minSensorWidth = 64,
                                                                       .maxSensorWidth = 32704,
                                                                       .minWidth = 64,
                                                                       .minHeight = 1,
                                                                       .horizontalStep = 32};

// The four links carry 2.5 GPixel/s; the simulator works in units of 20
// pixels over a line of up to 65420.
inline constexpr kelo::features::SimulatorProfile kFourLinkGraySimulator{.granularity = 20,
                                                                         .maxLinePixels = 65420,
                                                                         .pixelClock = 2.5e9,
                                                                         .otherModesPixelFrequency = 2500.0,
                                                                         .nodePixelFrequencyLimit = 2500.0};

// Sixteen banks of the one gray table.
inline constexpr LookupTableProfile kFourLinkGrayLookupTable = grayLookupTable(16);

} // namespace kelo::features
