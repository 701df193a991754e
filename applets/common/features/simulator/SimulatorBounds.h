// The camera simulator's bounds that depend on its other parameters, in the
// cached select mode, one function each: a setter checks its value against
// the bound and the range update shows the same bound, so no formula is
// written twice.
#pragma once

#include <features/families/ComposedApplet.h>

#include <cstdint>

namespace kelo::features {

// The rate bounds read the design (a failed read is thrown as the SDK's
// code).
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

// The simulator family's range update (its sizes, gaps and rates).
bool updateSimulatorRange(Applet& applet, const Camera& camera, Param parameter);

} // namespace kelo::features
