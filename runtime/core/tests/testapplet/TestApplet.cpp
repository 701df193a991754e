// The 2019-generation test applet, for the runtime's own tests and the
// example host.
#include "TestAppletWrapper.h"

using namespace kelo::testapplet;

namespace {

// Builds the plain wrapper, with the base class's camera set-up and description read. The
// descriptor below hands it over as createWrapper.
AppletWrapper* createTestApplet(const AppletDescriptor& descriptor) {
    return new TestAppletWrapper(descriptor);
}

} // namespace

// A function-local static, built on the first call and returned by reference, so every caller gets
// the same object. Unlike the older applet, it sets no refusesFlagsBit0 and names its package
// under a directory.
const kelo::core::AppletDescriptor& keloAppletDescriptor() {
    static const AppletDescriptor descriptor{
        .appletName = "TestApplet",
        .vendorName = "Marovia Systems GmbH",
        .appletVersion = "1.0",
        .appletId = 0,
        .profile = &kelo::core::kRuntime2019,
        .portCount = kPortCount,
        .cameraProcesses = {0, 1},
        .packageFileName = "Mk2/TestApplet.hap",
        .packageAppletId = 4711,
        .packageBytes = keloAppletPackageBytes,
        .packageSize = keloAppletPackageSize,
        .createWrapper = &createTestApplet,
        .info = &testAppletInfo,
        .eventBindings = testEventBindings(),
    };
    return descriptor;
}
