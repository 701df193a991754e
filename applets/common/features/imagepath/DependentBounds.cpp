#include <features/imagepath/DependentBounds.h>

#include <features/imagepath/ImagePath.h>
#include <features/maths/ImageGeometry.h>

namespace kelo::features {

namespace {

using kelo::features::remainingAbove;

} // namespace

uint64_t lineEndMaximum(const Applet& applet, const Camera& camera, int32_t vantagePoint) {
    return vantagePoint == kelo::features::kTopRight ? uint64_t{u32(camera.state.cache.imagePath().FG_SENSORWIDTH)}
                                                     : uint64_t{applet.profile.imagePath.geometry.maxLineEnd};
}

uint32_t sensorWidthMaximum(const Applet& applet) {
    return applet.profile.imagePath.geometry.maxSensorWidth;
}

uint32_t widthMaximum(const Applet& applet, const Camera& camera) {
    return remainingAbove(applet.profile.imagePath.geometry.maxLineEnd, u32(camera.state.cache.imagePath().FG_XOFFSET));
}

uint32_t heightMaximum(const Applet& applet, const Camera& camera) {
    return remainingAbove(applet.profile.imagePath.geometry.maxFrameEnd,
                          u32(camera.state.cache.imagePath().FG_YOFFSET));
}

uint32_t xOffsetMaximum(const Applet& applet, const Camera& camera) {
    const ProcessCache& cache = camera.state.cache;
    return kelo::features::xOffsetLimit(applet.profile.imagePath.geometry, cache.imagePath().FG_VANTAGEPOINT,
                                        u32(cache.imagePath().FG_SENSORWIDTH), u32(cache.imagePath().FG_WIDTH));
}

uint32_t yOffsetMaximum(const Applet& applet, const Camera& camera) {
    return remainingAbove(applet.profile.imagePath.geometry.maxFrameEnd, u32(camera.state.cache.imagePath().FG_HEIGHT));
}

} // namespace kelo::features
