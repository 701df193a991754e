/*
 * Writes the Bayer phase of the first pixel to both the white-balance and the demosaicing stages
 * of one camera's pipeline. acceptBayerPixelFormat decodes a new pixel format's pattern code, and
 * bayerWindowChanged reuses the code kept in the camera's white-balance cells. Both pass the code,
 * the vantage point and the cached sensor width, width and offsets to bayerPhase. The code is
 * stored through the rollback before either write, so a failed write leaves it restorable.
 */
#include <features/whitebalance/BayerPhase.h>

#include <features/maths/ImageGeometry.h>

namespace kelo::features {

namespace {

// Converts the bits modulo 2^32, so a negative cached cell such as -1 would reach bayerPhase as
// 4294967295.
uint32_t u32(int32_t v) {
    return static_cast<uint32_t>(v);
}

// Both the white balance and the demosaicing need the phase; the pattern
// code is remembered (and restored by the rollback) for later window changes.
void writeBayerInit(Applet& applet, const Camera& camera, int32_t pattern, int32_t vantagePoint,
                    kelo::features::Rollback& rollback) {
    const ProcessCache& cache = camera.state.cache;
    const int32_t phase = kelo::features::bayerPhase(pattern, vantagePoint, u32(cache.imagePath().FG_SENSORWIDTH),
                                                     u32(cache.imagePath().FG_WIDTH), u32(cache.imagePath().FG_XOFFSET),
                                                     u32(cache.imagePath().FG_YOFFSET));
    rollback.store(camera.state.cache.whiteBalance().bayerPatternCode, pattern);
    // The same phase goes to both stages, so they agree on the colour of the first pixel.
    applet.writeCameraQv(camera, CameraQv::ProcessN_Bayer_White_BayerInit, &phase, FG_TYPE_INT32);
    applet.writeCameraQv(camera, CameraQv::ProcessN_Bayer_Bayer_BayerInit, &phase, FG_TYPE_INT32);
}

} // namespace

void acceptBayerPixelFormat(Applet& applet, const Camera& camera, int32_t format, int32_t vantagePoint,
                            kelo::features::Rollback& rollback) {
    writeBayerInit(applet, camera, kelo::features::decodeBayerPixelFormat(format).patternCode, vantagePoint, rollback);
}

void bayerWindowChanged(Applet& applet, const Camera& camera, int32_t vantagePoint,
                        kelo::features::Rollback& rollback) {
    writeBayerInit(applet, camera, camera.state.cache.whiteBalance().bayerPatternCode, vantagePoint, rollback);
}

} // namespace kelo::features
