// Where a design's colour pipeline differs (a Bayer phase or none), as a
// part of its profile (AppletProfile::colour).
#pragma once

#include <features/framework/SetterFrame.h>

#include <kelo/applet/CameraContext.h>

#include <cstdint>

namespace kelo::features {

class Applet;
struct CameraState;
using Camera = kelo::applet::Camera<CameraState>;

// Where the colour pipeline differs (Bayer phase or none): the applet's own
// hooks. Null hooks do nothing.
struct ColourHooks {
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
inline constexpr ColourHooks kNoColourPhase{};

} // namespace kelo::features
