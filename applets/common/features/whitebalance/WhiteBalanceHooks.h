// Where a design's white balance stage differs (a Bayer phase or none), as
// the white balance family's part of its profile
// (AppletProfile::whiteBalance).
#pragma once

#include <features/framework/SetterFrame.h>

#include <kelo/applet/CameraContext.h>

#include <cstdint>

namespace kelo::features {

class Applet;
struct CameraState;
using Camera = kelo::applet::Camera<CameraState>;

// Where the white balance stage differs (Bayer phase or none): the
// applet's own hooks, which the image path calls. Null hooks do nothing.
struct WhiteBalanceHooks {
    // A new pixel format was accepted: remember what the pipeline needs of it
    // and write it (the rollback undoes both on failure).
    void (*acceptPixelFormat)(Applet& applet, const Camera& camera, int32_t format, int32_t vantagePoint,
                              kelo::features::Rollback& rollback) = nullptr;
    // The window or the vantage point changed.
    void (*windowChanged)(Applet& applet, const Camera& camera, int32_t vantagePoint,
                          kelo::features::Rollback& rollback) = nullptr;
    // The colour-pattern code the design starts with.
    int32_t startPatternCode = 0;
};

// A pipeline without a colour phase (RGB or gray): the pixel format's bit
// width is all the image buffer needs, and a window change moves nothing.
inline constexpr WhiteBalanceHooks kNoColourPhase{};

} // namespace kelo::features
