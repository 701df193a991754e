# The applets the hardening harnesses run on: the stress tests and the fuzz
# targets for set/get and ".mcf" load take every applet of this list that is
# built. One line adds an applet; its fault sweep is one line in its own
# tests (KELO_FAULT_SWEEP, with its presets and cells, see
# testing/harness/include/kelo/testing/FaultSweep.h); the camera-count test
# applets have theirs in applets/common/tests/FaultSweepTest.cpp.
set(KELO_HARNESS_APPLETS
    TestApplet
    OlderTestApplet
    DuoAreaBayer
    DuoAreaRgb
    SoloAreaBayer
    DuoAreaGray
    SoloAreaGray
    SoloAreaRgb
    DuoLineGray
    DuoLineRgb
    SoloLineRgb
    SoloLineGray
    OneCameraTestApplet
    TwoCamerasTestApplet
    FourCamerasTestApplet
    QuartetAreaGray8
    SoloAreaGray8
    SoloLineGray8
)
