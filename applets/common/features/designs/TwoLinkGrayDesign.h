// The gray designs of two cameras with two links each (area and line scan):
// the window of two links, the simulator of 12 pixels a tick at 1.5 GPixel/s
// and the gray table in eight banks.
#pragma once

#include <features/designs/GrayDesign.h>

namespace kelo::features {

// Two links a camera: a 16-pixel horizontal step up to 32704 pixels.
inline constexpr kelo::features::GeometryProfile kTwoLinkGrayGeometry{.maxLineEnd = 32704,
                                                                      .minSensorWidth = 32,
                                                                      .maxSensorWidth = 32704,
                                                                      .minWidth = 32,
                                                                      .minHeight = 1,
                                                                      .horizontalStep = 16};

// Groups of 12 pixels a tick at 1.5 GPixel/s; a line holds 65412 pixels.
inline constexpr kelo::features::SimulatorProfile kTwoLinkGraySimulator{.granularity = 12, .maxLinePixels = 65412};

// Eight banks of the one gray table.
inline constexpr LookupTableProfile kTwoLinkGrayLookupTable = grayLookupTable(8);

} // namespace kelo::features
