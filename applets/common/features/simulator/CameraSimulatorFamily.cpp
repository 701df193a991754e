// The camera simulator: sizes, gaps, pattern and its rates.
#include <features/families/ComposedApplet.h>
#include <features/families/Families.h>
#include <features/simulator/CameraSimulatorHandlers.h>
#include <features/simulator/CameraSimulatorModule.h>
#include <features/simulator/SimulatorBounds.h>

#include <features/framework/ParameterRanges.h>

#include <cmath>

namespace kelo::features {

namespace {

// The select-mode setter takes the width and the frame rate from what the
// simulator runs with, not from the cells: a loaded width and frame rate go
// there too, or they would never reach the design.
bool storeLoadedSimulatorValue(Applet& applet, const Camera& camera, int32_t id, const KeyValue& value) {
    RunningSimulator& running = runningSimulator(camera);
    if (id == idOf(Param::FG_CAMERASIMULATOR_WIDTH)) {
        const auto width = static_cast<uint32_t>(value.integer);
        const kelo::features::SimulatorProfile& simulator = applet.profile.simulator;
        if (width < 1 || width > simulator.maxLinePixels) {
            return false;
        }
        running.width = static_cast<int32_t>(kelo::features::roundUpToGranularity(simulator, width));
    } else if (id == idOf(Param::FG_CAMERASIMULATOR_FRAMERATE)) {
        if (!std::isfinite(value.real) || value.real <= 0) {
            return false;
        }
        running.frameRate = value.real;
    }
    return true;
}

bool isSimulatorGeometry(int32_t id) {
    for (const Param parameter :
         {Param::FG_CAMERASIMULATOR_WIDTH, Param::FG_CAMERASIMULATOR_LINE_GAP, Param::FG_CAMERASIMULATOR_HEIGHT,
          Param::FG_CAMERASIMULATOR_FRAME_GAP, Param::FG_CAMERASIMULATOR_PIXEL_FREQUENCY,
          Param::FG_CAMERASIMULATOR_LINERATE, Param::FG_CAMERASIMULATOR_FRAMERATE}) {
        if (id == idOf(parameter)) {
            return true;
        }
    }
    return false;
}

// What a refused select mode puts back is what the simulator ran with when
// the camera's section began.
void noteRunningSimulator(Applet&, const Camera& camera) {
    CameraSimulatorCells& cells = camera.state.cache.cameraSimulator();
    cells.runningBeforeSection = cells.running;
}

// The select mode did not take the loaded geometry: the simulator state goes
// back to what the design still runs with, and the sizes and rates it would
// have taken from the cache to what they were.
void restoreRefusedGeometry(Applet&, const Camera& camera, AppliedSection& section) {
    for (size_t i = 0; i < section.keys.size(); ++i) {
        if (section.keys[i].id == idOf(Param::FG_CAMERASIMULATOR_SELECT_MODE) && !section.accepted[i]) {
            for (size_t k = 0; k < section.keys.size(); ++k) {
                if (section.keys[k].onLoad == OnLoad::CachedOnly && isSimulatorGeometry(section.keys[k].id)) {
                    section.restoreCached(k);
                }
            }
            CameraSimulatorCells& cells = camera.state.cache.cameraSimulator();
            cells.running.width = cells.runningBeforeSection.width;
            cells.running.frameRate = cells.runningBeforeSection.frameRate;
        }
    }
}

// The simulator's state before the design is read, kept where reading it
// fails.
void newSimulatorCamera(const AppletProfile& profile, CameraState& state) {
    RunningSimulator& running = state.cache.cameraSimulator().running;
    running.width = profile.simulator.startWidth;
    running.maxPixelRate = profile.simulator.pixelClock;
}

// The simulator's state once the design is read (or, in the older
// generation, in its place): the design starts it at these values.
void startCameraSimulator(Applet& applet, const Camera& camera) {
    const kelo::features::SimulatorProfile& simulator = applet.profile.simulator;
    RunningSimulator& running = runningSimulator(camera);
    running.width = simulator.startWidth;
    running.lineGap = 0;
    running.height = 1024;
    running.frameGap = 0;
    running.maxPixelRate = simulator.pixelClock;
    // The node is created with the family's general limit; the design
    // allows less.
    ParameterInfoNode* node = kelo::features::findNode(applet.parameterNodeIndex, camera.index,
                                                       idOf(Param::FG_CAMERASIMULATOR_PIXEL_FREQUENCY));
    if (node != nullptr) {
        node->v.dbl.max = simulator.nodePixelFrequencyLimit;
    }
    running.frameRate = 10.0;
}

} // namespace

const Family cameraSimulatorFamily{
    .id = FamilyId::CameraSimulator,
    .handlers = &cameraSimulatorHandlers,
    .newCamera = &newSimulatorCamera,
    .startCamera = &startCameraSimulator,
    .takesCachedValue = &cameraSimulatorTakesCachedValue,
    .beforeSection = &noteRunningSimulator,
    .storeLoadedValue = &storeLoadedSimulatorValue,
    .afterSection = &restoreRefusedGeometry,
    .updateRange = &updateSimulatorRange,
};

} // namespace kelo::features
