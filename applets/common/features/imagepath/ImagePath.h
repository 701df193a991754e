// The image path of one camera: image buffer, the colour hook and the
// bounds its parameters take from each other.
#pragma once

#include <features/families/ComposedApplet.h>
#include <features/framework/CameraAccess.h>
#include <features/framework/SetterFrame.h>
#include <features/maths/ImageGeometry.h>

#include <cstdint>

namespace kelo::features {

// The family's tables: camera port, board status, window and format, image
// selector.
std::span<const HandlerRow> cameraPortHandlers();
std::span<const HandlerRow> boardStatusHandlers();
std::span<const HandlerRow> imageGeometryHandlers();
std::span<const HandlerRow> imageSelectorHandlers();

// Image buffer and Bayer phase of the camera's cached window, seen from the
// given vantage point. The Bayer write remembers the pattern code; both are
// undone by the rollback when the setter fails.
void writeImageBuffer(Applet& applet, const Camera& camera, int32_t vantagePoint);

// The white balance stage's share of a window or vantage-point change (the
// applet's hook, if it has one).
void whiteBalanceWindowChanged(Applet& applet, const Camera& camera, int32_t vantagePoint,
                               kelo::features::Rollback& rollback);

// The image path's range update (window, sensor, output bit shift, image
// selector).
bool updateImagePathRange(Applet& applet, const Camera& camera, Param parameter);

} // namespace kelo::features
