// The bounds of the image path's parameters that depend on other
// parameters, one function each: a setter checks its value against the
// bound and the parameter-info tree's range update shows the same bound, so
// no formula is written twice; and the window's checks built on them.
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

// The window's checks, which the image path's setters and the line scan's
// that take their place make alike. A value is checked against its bounds
// first (-6000), then against its step (-7080).
void requireSensorWidth(Applet& applet, const Camera& camera, uint32_t value);
void requireWidth(Applet& applet, const Camera& camera, uint32_t value);
void requireXOffset(Applet& applet, const Camera& camera, uint32_t value);
// A value of the window that is not a multiple of its step is -7080.
void requireWindowStep(uint32_t value, uint32_t step);
// With the changed value stored: the window's line ends where the vantage
// point lets it, its frame within the image buffer.
void requireLineEnd(const Applet& applet, const Camera& camera, int32_t vantagePoint);
void requireFrameEnd(const Applet& applet, const Camera& camera);

} // namespace kelo::features
