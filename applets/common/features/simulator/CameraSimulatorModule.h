// The camera simulator of one camera as its bounds and the load see it: its
// pixel unit, its size writes and its rates in a select mode.
#pragma once

#include <features/families/ComposedApplet.h>
#include <features/framework/ConfigurationKeys.h>
#include <features/framework/SetterFrame.h>
#include <features/maths/CameraSimulator.h>

#include <cstdint>

namespace kelo::features {

// The simulator's pixel unit, as the rate bounds count it.
inline double simulatorUnit(const Applet& applet) {
    return applet.profile.simulator.granularity;
}

// What the camera's simulator runs with (beside its cells).
inline RunningSimulator& runningSimulator(const Camera& camera) {
    return camera.state.cache.cameraSimulator().running;
}

// Simulator size writes: round, check, remember (undone by the rollback),
// write.
void writeCameraSimulatorWidth(Applet& applet, const Camera& camera, uint32_t width, uint32_t lineGap,
                               kelo::features::Rollback& rollback);
void writeCameraSimulatorHeight(Applet& applet, const Camera& camera, uint32_t height, uint32_t frameGap,
                                kelo::features::Rollback& rollback);

// The simulator's rates for a select mode (0 pixel frequency, 1 line rate, 2
// frame rate); another mode is -2075, a failed read the SDK's code.
double cameraSimulatorPixelFrequency(Applet& applet, const Camera& camera, int32_t selectMode);
double cameraSimulatorLineRate(Applet& applet, const Camera& camera, int32_t selectMode);
double cameraSimulatorFrameRate(Applet& applet, const Camera& camera, int32_t selectMode);

// Whether a size or rate a load caches for the select mode is one the
// parameter's setter takes in some mode (the simulator family's check).
bool cameraSimulatorTakesCachedValue(const Applet& applet, int32_t id, const KeyValue& value);

} // namespace kelo::features
