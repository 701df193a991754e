# The applets the hardening harnesses run on: the stress tests and the fuzz
# targets for set/get and ".mcf" load take every applet of this list that is
# built. One line adds an applet. Its fault sweep is a row of
# AppletSweeps.def beside this list where it is its family's sweep with the
# applet's cameras and floors (kelo_family_fault_sweep in its tests'
# CMakeLists.txt), otherwise one line in its own tests (KELO_FAULT_SWEEP,
# with its presets and cells, see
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
