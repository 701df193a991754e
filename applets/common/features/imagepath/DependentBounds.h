// The bounds of parameters that depend on other parameters, one function
// each: a setter checks its value against the bound and the parameter-info
// tree's range update shows the same bound, so no formula is written twice.
#pragma once

#include <features/families/Applet.h>

#include <cstdint>

namespace kelo::features {

// Region of interest and sensor.
uint32_t sensorWidthMaximum(const Applet& applet);
uint32_t widthMaximum(const Applet& applet, const Camera& camera);
uint32_t heightMaximum(const Applet& applet, const Camera& camera);
uint32_t xOffsetMaximum(const Applet& applet, const Camera& camera);
uint32_t yOffsetMaximum(const Applet& applet, const Camera& camera);
// Where a line of the window may end: inside the sensor when the window is
// mirrored (Top-Right), else anywhere the image buffer reaches.
uint64_t lineEndMaximum(const Applet& applet, const Camera& camera, int32_t vantagePoint);

// Camera simulator, in the cached select mode. The rate bounds read the
// design (a failed read is thrown as the SDK's code).
uint32_t simulatorWidthMaximum(Applet& applet, const Camera& camera);
uint32_t simulatorLineGapMaximum(Applet& applet, const Camera& camera);
uint32_t simulatorHeightMaximum(Applet& applet, const Camera& camera);
uint32_t simulatorFrameGapMaximum(const Applet& applet, const Camera& camera);
double simulatorLineRateMaximum(const Applet& applet, const Camera& camera);
// Frames per second of the simulator's cached height; an empty frame has no
// bound (0).
double simulatorFrameRateMaximum(const Applet& applet, const Camera& camera);
// The rate bounds as the nodes publish them: the rate the getter reads once
// its setter took the bound, where the whole ticks of its line period read a
// hair faster (the setter takes a value that close to the bound).
double publishedSimulatorLineRateMaximum(const Applet& applet, const Camera& camera);
double publishedSimulatorFrameRateMaximum(const Applet& applet, const Camera& camera);

} // namespace kelo::features
