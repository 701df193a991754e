// The image path of one camera: image buffer, the colour hook, the camera
// simulator's sizes and rates and the range updates.
#pragma once

#include <features/families/Applet.h>
#include <features/framework/CameraAccess.h>
#include <features/framework/Handlers.h>

#include <features/areatrigger/TriggerOutputRouting.h>
#include <features/framework/ConfigurationKeys.h>
#include <features/framework/SetterFrame.h>
#include <features/maths/CameraSimulator.h>
#include <features/maths/ImageGeometry.h>

#include <cstdint>
#include <initializer_list>
#include <span>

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

// The simulator's pixel unit, as the rate bounds count it.
inline double simulatorUnit(const Applet& applet) {
    return applet.profile.simulator.granularity;
}

// The colour pipeline's share of a window or vantage-point change (the
// applet's hook, if it has one).
void colourWindowChanged(Applet& applet, const Camera& camera, int32_t vantagePoint, kelo::applet::Rollback& rollback);

// Simulator size writes: round, check, remember (undone by the rollback),
// write.
void writeCameraSimulatorWidth(Applet& applet, const Camera& camera, uint32_t width, uint32_t lineGap,
                               kelo::applet::Rollback& rollback);
void writeCameraSimulatorHeight(Applet& applet, const Camera& camera, uint32_t height, uint32_t frameGap,
                                kelo::applet::Rollback& rollback);

// The simulator's rates for a select mode (0 pixel frequency, 1 line rate, 2
// frame rate); another mode is -2075, a failed read the SDK's code.
double cameraSimulatorPixelFrequency(Applet& applet, const Camera& camera, int32_t selectMode);
double cameraSimulatorLineRate(Applet& applet, const Camera& camera, int32_t selectMode);
double cameraSimulatorFrameRate(Applet& applet, const Camera& camera, int32_t selectMode);

// Whether a size or rate a load caches for the select mode is one the
// parameter's setter takes in some mode (the simulator family's check).
bool cameraSimulatorTakesCachedValue(const Applet& applet, int32_t id, const KeyValue& value);

// Recomputes the dependent bound of each parameter named, in order, on the
// camera's port. Never throws: a bound that cannot be computed stays.
void updateRanges(Applet& applet, const Camera& camera, std::initializer_list<Param> parameters);

// The debug point the camera's cached FG_DEBUGSOURCE selects, or null when
// the index names no entry the design described.
const kelo::applet::DebugEntry* selectedDebugEntry(const Camera& camera);

} // namespace kelo::features
