// The purpose-built one-, two- and four-camera applets under the
// fault-injection sweep: every port of each is swept, so a module that
// restores only the first camera's cells, or writes another camera's
// parameters, shows on the ports the two-camera applet does not have.
#include <kelo/testing/FaultSweep.h>

namespace {

kelo::testing::AppletSweep testAppletSweep(const char* library, uint32_t cameras) {
    kelo::testing::AppletSweep sweep{.library = library};
    for (uint32_t camera = 0; camera < cameras; ++camera) {
        sweep.dmas.push_back(camera);
        sweep.ports.push_back(static_cast<int32_t>(camera));
    }
    // Width, height, offsets, sensor width and trigger source each write.
    sweep.minWritesFailed = 6;
    sweep.minRowsMoved = 6;
    sweep.minMoveWritesFailed = 6;
    return sweep;
}

const kelo::testing::AppletSweep kOneCamera = testAppletSweep("OneCameraTestApplet", 1);
const kelo::testing::AppletSweep kTwoCameras = testAppletSweep("TwoCamerasTestApplet", 2);
const kelo::testing::AppletSweep kFourCameras = testAppletSweep("FourCamerasTestApplet", 4);

} // namespace

KELO_FAULT_SWEEP(OneCameraTestApplet, kOneCamera);
KELO_FAULT_SWEEP(TwoCamerasTestApplet, kTwoCameras);
KELO_FAULT_SWEEP(FourCamerasTestApplet, kFourCameras);
