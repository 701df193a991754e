// The runtime's test applets, of both generations, under the fault-injection
// sweep that every applet gets.
#include <kelo/testing/FaultSweep.h>

namespace {

// Gain, label and table on each camera: every one moves from the start.
kelo::testing::AppletSweep testAppletSweep(const char* library) {
    return {.library = library,
            .dmas = {0, 1},
            .ports = {0, 1},
            .minWritesFailed = 2,
            .minRowsMoved = 3,
            .minMoveWritesFailed = 2};
}

const kelo::testing::AppletSweep kTestApplet = testAppletSweep("TestApplet");
const kelo::testing::AppletSweep kOlderTestApplet = testAppletSweep("OlderTestApplet");

} // namespace

KELO_FAULT_SWEEP(TestApplet, kTestApplet);
KELO_FAULT_SWEEP(OlderTestApplet, kOlderTestApplet);
