// The bounds of the image path's parameters that depend on other
// parameters, one function each: a setter checks its value against the
// bound and the parameter-info tree's range update shows the same bound, so
// no formula is written twice.
#pragma once

#include <features/families/ComposedApplet.h>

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

} // namespace kelo::features
