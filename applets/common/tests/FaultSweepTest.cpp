// The purpose-built one-, two- and four-camera applets under the
// fault-injection sweep: every port of each is swept, so a module that
// restores only the first camera's cells, or writes another camera's
// parameters, shows on the ports the two-camera applet does not have.
#include "AreaAppletSweep.h"

namespace {

kelo::testing::AppletSweep testAppletSweep(const char* library, uint32_t cameras) {
    // The floors of the two-camera area applets: every module's setters write.
    kelo::testing::AppletSweep sweep = kelo::features::test::areaAppletSweep(library, {200, 80, 200, 100});
    sweep.dmas.clear();
    sweep.ports.clear();
    for (uint32_t camera = 0; camera < cameras; ++camera) {
        sweep.dmas.push_back(camera);
        sweep.ports.push_back(static_cast<int32_t>(camera));
    }
    return sweep;
}

const kelo::testing::AppletSweep kOneCamera = testAppletSweep("OneCameraTestApplet", 1);
const kelo::testing::AppletSweep kTwoCameras = testAppletSweep("TwoCamerasTestApplet", 2);
const kelo::testing::AppletSweep kFourCameras = testAppletSweep("FourCamerasTestApplet", 4);

} // namespace

KELO_FAULT_SWEEP(OneCameraTestApplet, kOneCamera);
KELO_FAULT_SWEEP(TwoCamerasTestApplet, kTwoCameras);
KELO_FAULT_SWEEP(FourCamerasTestApplet, kFourCameras);
