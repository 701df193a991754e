/*
 * Computes the limits of the sensor width and region of interest from the profile's geometry and
 * the camera's cached window cells, and checks values against them. Each maximum reads the other
 * cells at the moment of the call. So a setter checks its new value first, stores it, and then
 * runs the line-end or frame-end check against the whole stored window. The sums in those end
 * checks are taken in 64 bits.
 */
#include <features/imagepath/DependentBounds.h>

#include <features/imagepath/ImagePath.h>
#include <features/maths/ImageGeometry.h>

namespace kelo::features {

namespace {

using kelo::features::remainingAbove;

} // namespace

// Returned as 64-bit because requireLineEnd compares it with an offset plus a width summed in 64
// bits.
uint64_t lineEndMaximum(const Applet& applet, const Camera& camera, int32_t vantagePoint) {
    return vantagePoint == kelo::features::kTopRight ? uint64_t{u32(camera.state.cache.imagePath().FG_SENSORWIDTH)}
                                                     : uint64_t{applet.profile.imagePath.geometry.maxLineEnd};
}

uint32_t sensorWidthMaximum(const Applet& applet) {
    return applet.profile.imagePath.geometry.maxSensorWidth;
}

// Ignores the vantage point. A width that fits the buffer but leaves a mirrored window outside the
// sensor is refused later, by requireLineEnd after the store.
uint32_t widthMaximum(const Applet& applet, const Camera& camera) {
    return remainingAbove(applet.profile.imagePath.geometry.maxLineEnd, u32(camera.state.cache.imagePath().FG_XOFFSET));
}

uint32_t heightMaximum(const Applet& applet, const Camera& camera) {
    return remainingAbove(applet.profile.imagePath.geometry.maxFrameEnd,
                          u32(camera.state.cache.imagePath().FG_YOFFSET));
}

// Unlike the other maxima, the x offset's limit also depends on the vantage point, the sensor
// width and the current width, all read from the cache.
uint32_t xOffsetMaximum(const Applet& applet, const Camera& camera) {
    const ProcessCache& cache = camera.state.cache;
    return kelo::features::xOffsetLimit(applet.profile.imagePath.geometry, cache.imagePath().FG_VANTAGEPOINT,
                                        u32(cache.imagePath().FG_SENSORWIDTH), u32(cache.imagePath().FG_WIDTH));
}

uint32_t yOffsetMaximum(const Applet& applet, const Camera& camera) {
    return remainingAbove(applet.profile.imagePath.geometry.maxFrameEnd, u32(camera.state.cache.imagePath().FG_HEIGHT));
}

// The minimum is checked before the design is read. The parallelism read's result is discarded.
void requireSensorWidth(Applet& applet, const Camera& camera, uint32_t value) {
    requireRange(value, applet.profile.imagePath.geometry.minSensorWidth, UINT32_MAX);
    // A width is taken only while the link's parallelism reads.
    if (applet.profile.imagePath.sensorWidthReadsParallelism) {
        (void)readCameraValue(applet, camera, CameraQv::ProcessN_Buffer_0_LinkPixelSpace_Parallelism);
    }
    // The profile's maximum is checked last, so a value below the minimum is refused before the
    // design is touched.
    requireRange(value, 0, sensorWidthMaximum(applet));
}

void requireWidth(Applet& applet, const Camera& camera, uint32_t value) {
    requireRange(value, applet.profile.imagePath.geometry.minWidth, widthMaximum(applet, camera));
    requireWindowStep(value, applet.profile.imagePath.geometry.horizontalStep);
}

void requireXOffset(Applet& applet, const Camera& camera, uint32_t value) {
    requireRange(value, 0, xOffsetMaximum(applet, camera));
    requireWindowStep(value, applet.profile.imagePath.geometry.horizontalStep);
}

// Example: with a step of 8, a value of 100 leaves 100 % 8 = 4 and is refused, while 96 passes.
void requireWindowStep(uint32_t value, uint32_t step) {
    if (value % step != 0) {
        throw int32_t{FG_ERROR_VALUE_STEP};
    }
}

void requireLineEnd(const Applet& applet, const Camera& camera, int32_t vantagePoint) {
    const ProcessCache& cache = camera.state.cache;
    // Offset and width are added in 64 bits so that two large 32-bit cells cannot wrap to a small
    // end.
    requireRange(uint64_t{u32(cache.imagePath().FG_XOFFSET)} + u32(cache.imagePath().FG_WIDTH), 0,
                 lineEndMaximum(applet, camera, vantagePoint));
}

void requireFrameEnd(const Applet& applet, const Camera& camera) {
    const ProcessCache& cache = camera.state.cache;
    requireRange(uint64_t{u32(cache.imagePath().FG_YOFFSET)} + u32(cache.imagePath().FG_HEIGHT), 0,
                 applet.profile.imagePath.geometry.maxFrameEnd);
}

} // namespace kelo::features
