// The line-scan applets' camera model: a camera's image is cut out of an
// endless stream of lines by its line-trigger module (ExSync generation, line
// and image triggers, shaft encoder, flash), and a shared trigger I/O block
// routes signals to the camera triggers, GPOs, signal analysers and custom
// events. The numbers that differ between line-scan applets (cameras, trigger
// process, routes' start values) come from the profile.
#pragma once

#include <features/families/ComposedApplet.h>
#include <features/framework/CameraAccess.h>
#include <features/framework/SetterFrame.h>
#include <features/linescan/LineScanLimits.h>

#include <cfloat>
#include <cstdint>
#include <span>

namespace kelo::features {

// The family's tables: line trigger, image trigger and line geometry, and
// the shared trigger I/O block.
std::span<const HandlerRow> lineTriggerHandlers();
std::span<const HandlerRow> lineGeometryHandlers();
std::span<const HandlerRow> triggerIoHandlers();

// The family's step after a load applied a camera's section (its afterLoad):
// an exposure or delay that a refused key left above its bound is lowered to
// it, with its write, and the bounds are published again. False when a write
// failed (the cache keeps the bound all the same, so that the state saves a
// file that loads).
bool settleLineTimesAfterLoad(Applet& applet, const Camera& camera);

// ---- image window ------------------------------------------------------------

// The image buffer of the camera's cached window, seen from the vantage
// point; the design has no vertical offset in the buffer.
void writeLineImageBuffer(Applet& applet, const Camera& camera, int32_t vantagePoint);

// The trigger module's window for an image-trigger mode (modes other than
// 0, 2, 5, 6 and 8 are -6000 before anything is written), then the image
// height: offset 0, window length, offset, height.
void writeImageHeight(Applet& applet, const Camera& camera, uint32_t yOffset, uint32_t height, int32_t mode);

// ---- access-mode chains --------------------------------------------------------

// The parameters a trigger setter switches between read-only (1) and
// read/write (7), in the order they are switched.
inline constexpr Param lineTriggerInputs[] = {Param::FG_LINETRIGGERINSRC,      Param::FG_LINETRIGGERINPOLARITY,
                                              Param::FG_LINETRIGGERDEBOUNCING, Param::FG_LINE_DOWNSCALE,
                                              Param::FG_LINE_DOWNSCALEINIT,    Param::FG_SHAFTENCODERON};
inline constexpr Param shaftEncoderParameters[] = {
    Param::FG_SHAFTENCODERMODE, Param::FG_SHAFTENCODERINSRC, Param::FG_SHAFTENCODERLEADING,
    Param::FG_SHAFTENCODER_COMPENSATION_ENABLE, Param::FG_SHAFTENCODER_COMPENSATION_COUNT};
inline constexpr Param imageTriggerInputs[] = {Param::FG_IMGTRIGGERINSRC, Param::FG_IMGTRIGGERINPOLARITY,
                                               Param::FG_IMGTRIGGERGATEDELAY, Param::FG_IMGTRIGGERDEBOUNCING};

inline constexpr int32_t kReadOnlyAccess = 1;
inline constexpr int32_t kReadWriteAccess = 7;

// Sets the access of each parameter's node on the camera's port; the
// rollback restores them when the setter fails afterwards.
void switchAccess(Applet& applet, const Camera& camera, std::span<const Param> parameters, int32_t access,
                  kelo::features::Rollback& rollback);

// ---- bounds that follow other parameters -------------------------------------

// The exposure's maximum: the period (at most kMaxLineExposure) in the
// grabber-controlled modes, kMaxLineExposure in the external ones.
inline double lineExposureMaximum(const ProcessCache& cache) {
    if (cache.lineScan().FG_LINETRIGGERMODE != 1 && cache.lineScan().FG_LINETRIGGERMODE != 6) {
        return kMaxLineExposure;
    }
    const double period = cache.lineScan().FG_LINEPERIODE;
    if (period > kMaxLineExposure) {
        return kMaxLineExposure;
    }
    // A period that is not a number, or not above the smallest normal
    // double, leaves a positive bound.
    return period > DBL_MIN ? period : DBL_MIN;
}

// The ExSync2 delay's maximum: the period in a design whose delay stays within
// it, else the module's largest delay.
inline double lineTriggerDelayMaximum(const Applet& applet, const ProcessCache& cache) {
    if (!applet.profile.lineScan.delayWithinPeriod) {
        return kMaxLineTriggerDelay;
    }
    return cache.lineScan().FG_LINEPERIODE > DBL_MIN ? cache.lineScan().FG_LINEPERIODE : DBL_MIN;
}

// The largest height and y offset: they do not bound each other in a
// line-scan image, each reaches as far as the window's frame.
inline uint32_t lineHeightMaximum(const Applet& applet) {
    return applet.profile.imagePath.geometry.maxFrameEnd;
}

// Recomputes the named line-scan bounds on the camera's port (exposure,
// trigger delay, height, y offset). Never throws.
void updateLineScanRanges(Applet& applet, const Camera& camera, std::initializer_list<Param> parameters);

} // namespace kelo::features
