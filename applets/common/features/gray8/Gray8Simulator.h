// The older 8-bit gray designs' camera simulator, which their profiles run
// and their trees publish.
#pragma once

#include <features/maths/CameraSimulator.h>

namespace kelo::features {

// The camera simulator of the one-camera designs over four links.
inline constexpr kelo::features::SimulatorProfile kGray8FourLinkSimulator{.granularity = 20,
                                                                          .maxLinePixels = 65536,
                                                                          .maxFrameLines = 65536,
                                                                          .sequenceLength = 2000,
                                                                          .tickSeconds = 8e-9,
                                                                          .pixelClock = 2.5e9,
                                                                          .maxPixelFrequency = 4000.0,
                                                                          .otherModesPixelFrequency = 2500.0,
                                                                          .nodePixelFrequencyLimit = 2500.0};

} // namespace kelo::features
