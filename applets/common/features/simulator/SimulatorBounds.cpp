#include <features/simulator/SimulatorBounds.h>

#include <features/framework/CameraAccess.h>
#include <features/maths/ImageGeometry.h>
#include <features/simulator/CameraSimulatorModule.h>

#include <features/framework/ParameterRanges.h>

#include <cfloat>
#include <cmath>

namespace kelo::features {

namespace {

using kelo::features::lowerLimit;
using kelo::features::remainingAbove;

// The rate setters take a rate this close above their bound as the bound (a
// rate a file holds with 12 digits). The pixels or lines a rate leaves room
// for allow for it too, or a size the rate in force was set for would be
// refused.
double roomAtRate(double room) {
    constexpr double kWrittenRounding = 1e-11;
    return room + room * kWrittenRounding;
}

} // namespace

uint32_t simulatorWidthMaximum(Applet& applet, const Camera& camera) {
    const int32_t mode = camera.state.cache.cameraSimulator().FG_CAMERASIMULATOR_SELECT_MODE;
    const double clock = applet.profile.simulator.pixelClock;
    // The line gap counts only while the pixel frequency is in force.
    const uint32_t gap = mode == kelo::features::kPixelFrequencyMode ? u32(runningSimulator(camera).lineGap) : 0;
    uint32_t bound = remainingAbove(applet.profile.simulator.maxLinePixels, gap);
    if (mode == kelo::features::kLineRateMode) {
        bound = lowerLimit(bound, roomAtRate(clock / cameraSimulatorLineRate(applet, camera, mode)) - gap -
                                      simulatorUnit(applet));
    } else if (mode == kelo::features::kFrameRateMode) {
        bound =
            lowerLimit(bound, roomAtRate(clock / (u32(camera.state.cache.cameraSimulator().FG_CAMERASIMULATOR_HEIGHT) *
                                                  cameraSimulatorFrameRate(applet, camera, mode))) -
                                  gap - simulatorUnit(applet));
    }
    // The setter rounds the width up: a bound between two steps would take
    // a width that reads back above it.
    return kelo::features::roundDownToGranularity(applet.profile.simulator, bound);
}

uint32_t simulatorLineGapMaximum(Applet& applet, const Camera& camera) {
    const int32_t mode = camera.state.cache.cameraSimulator().FG_CAMERASIMULATOR_SELECT_MODE;
    const uint32_t width = u32(runningSimulator(camera).width);
    uint32_t bound = remainingAbove(applet.profile.simulator.maxLinePixels, width);
    if (mode == kelo::features::kLineRateMode) {
        bound = lowerLimit(
            bound, roomAtRate(applet.profile.simulator.pixelClock / cameraSimulatorLineRate(applet, camera, mode)) -
                       width - simulatorUnit(applet));
    } else if (mode == kelo::features::kFrameRateMode) {
        bound = 0;
    }
    return kelo::features::roundDownToGranularity(applet.profile.simulator, bound);
}

uint32_t simulatorHeightMaximum(Applet& applet, const Camera& camera) {
    const int32_t mode = camera.state.cache.cameraSimulator().FG_CAMERASIMULATOR_SELECT_MODE;
    // The frame gap counts unless the frame rate is in force.
    const uint32_t gap = mode == kelo::features::kFrameRateMode ? 0 : u32(runningSimulator(camera).frameGap);
    uint32_t bound = remainingAbove(applet.profile.simulator.maxFrameLines, gap);
    if (mode == kelo::features::kFrameRateMode) {
        bound = lowerLimit(bound, roomAtRate(applet.profile.simulator.pixelClock /
                                             ((u32(runningSimulator(camera).width) + simulatorUnit(applet)) *
                                              cameraSimulatorFrameRate(applet, camera, mode))));
    }
    return bound;
}

uint32_t simulatorFrameGapMaximum(const Applet& applet, const Camera& camera) {
    return camera.state.cache.cameraSimulator().FG_CAMERASIMULATOR_SELECT_MODE == kelo::features::kPixelFrequencyMode
               ? remainingAbove(applet.profile.simulator.maxFrameLines,
                                u32(camera.state.cache.cameraSimulator().FG_CAMERASIMULATOR_HEIGHT))
               : 0;
}

double simulatorLineRateMaximum(const Applet& applet, const Camera& camera) {
    return applet.profile.simulator.pixelClock / (u32(runningSimulator(camera).width) + simulatorUnit(applet));
}

double simulatorFrameRateMaximum(const Applet& applet, const Camera& camera) {
    const uint32_t height = u32(camera.state.cache.cameraSimulator().FG_CAMERASIMULATOR_HEIGHT);
    if (height == 0) {
        return 0.0;
    }
    // Products in double: a tall frame of wide lines does not wrap.
    return applet.profile.simulator.pixelClock /
           (static_cast<double>(height) * (u32(runningSimulator(camera).width) + simulatorUnit(applet)));
}

namespace {

// The bound, or the rate read back over the line period the setter gives
// it where that reads faster by no more than the setter's rounding.
double publishedRate(double bound, double readBack) {
    constexpr double kReadBackRounding = 1e-12;
    return readBack > bound && readBack <= bound + bound * kReadBackRounding ? readBack : bound;
}

} // namespace

double publishedSimulatorLineRateMaximum(const Applet& applet, const Camera& camera) {
    const kelo::features::SimulatorProfile& simulator = applet.profile.simulator;
    const double bound = simulatorLineRateMaximum(applet, camera);
    const uint64_t ticks = kelo::features::linePeriodTicks(simulator, bound);
    return publishedRate(bound, kelo::features::rateOr(1.0, static_cast<double>(ticks) * simulator.tickSeconds, bound));
}

double publishedSimulatorFrameRateMaximum(const Applet& applet, const Camera& camera) {
    const kelo::features::SimulatorProfile& simulator = applet.profile.simulator;
    const double bound = simulatorFrameRateMaximum(applet, camera);
    const uint32_t height = u32(camera.state.cache.cameraSimulator().FG_CAMERASIMULATOR_HEIGHT);
    if (height == 0) {
        return bound;
    }
    const uint64_t ticks = kelo::features::linePeriodTicksOfFrameRate(simulator, bound, height);
    return publishedRate(
        bound, kelo::features::rateOr(1.0, static_cast<double>(ticks) * height * simulator.tickSeconds, bound));
}

namespace {

// The larger of x and the smallest normal double: a rate maximum stays
// positive. A rate that is not a number keeps the previous bound.
void setRateMaximum(Applet& applet, const Camera& camera, Param parameter, double x) {
    if (std::isnan(x) || std::isinf(x)) {
        return;
    }
    kelo::features::setDoubleMaximum(parameterNodeOf(applet, camera, parameter), x > DBL_MIN ? x : DBL_MIN);
}

} // namespace

bool updateSimulatorRange(Applet& applet, const Camera& camera, Param parameter) {
    switch (parameter) {
    case Param::FG_CAMERASIMULATOR_WIDTH:
        setParameterMaximum(applet, camera, parameter, simulatorWidthMaximum(applet, camera));
        return true;
    case Param::FG_CAMERASIMULATOR_LINE_GAP:
        setParameterMaximum(applet, camera, parameter, simulatorLineGapMaximum(applet, camera));
        return true;
    case Param::FG_CAMERASIMULATOR_HEIGHT:
        setParameterMaximum(applet, camera, parameter, simulatorHeightMaximum(applet, camera));
        return true;
    case Param::FG_CAMERASIMULATOR_FRAME_GAP:
        setParameterMaximum(applet, camera, parameter, simulatorFrameGapMaximum(applet, camera));
        return true;
    case Param::FG_CAMERASIMULATOR_LINERATE:
        setRateMaximum(applet, camera, parameter, publishedSimulatorLineRateMaximum(applet, camera));
        return true;
    case Param::FG_CAMERASIMULATOR_FRAMERATE:
        // An empty frame has no rate to bound.
        if (camera.state.cache.cameraSimulator().FG_CAMERASIMULATOR_HEIGHT != 0) {
            setRateMaximum(applet, camera, parameter, publishedSimulatorFrameRateMaximum(applet, camera));
        }
        return true;
    default:
        return false;
    }
}

} // namespace kelo::features
