// The older-generation test applet: the test applet's parameters on the older
// runtime, with the trigger process 2 of the older designs (no DMA, no port)
// that the camera set-up step prepares. Built twice: as OlderTestApplet, and
// as OlderStrictTestApplet, which refuses flags bit 0 as the later older
// applets do.
#include "TestAppletWrapper.h"

#ifndef KELO_OLDER_TEST_APPLET_NAME
#error "KELO_OLDER_TEST_APPLET_NAME names the library"
#endif
#ifndef KELO_OLDER_TEST_APPLET_REFUSES_FLAGS_BIT0
#define KELO_OLDER_TEST_APPLET_REFUSES_FLAGS_BIT0 false
#endif

using namespace kelo::testapplet;

namespace {

// The trigger set-up narrows the gain range, so a test can see on the tree
// that it ran.
constexpr uint32_t kPreparedGainMax = 500;

class OlderTestAppletWrapper final : public TestAppletWrapper {
  public:
    using TestAppletWrapper::TestAppletWrapper;

    void prepareCameraProcesses() override {
        for (int32_t camera = 0; camera < kPortCount; ++camera) {
            writeDesign("Device1_Process2_Trigger_TriggerCam" + std::to_string(camera) + "_Enable", 1);
            if (ParameterInfoNode* gain = parameterNodeIndex[camera][kGainId]) {
                gain->v.u32.max = static_cast<int32_t>(kPreparedGainMax);
            }
        }
    }

    // The older generation has no self-description; this must never run.
    void readDesignDescription() override { writeDesign("Device1_Process0_DescriptionRead", 1); }

  private:
    void writeDesign(const std::string& name, uint32_t value) {
        const int32_t id = sdkGetParameterIdByName(name.c_str());
        sdkSetParameterWithType(id, &value, 0, FG_TYPE_UINT32);
    }
};

AppletWrapper* createOlderTestApplet(const AppletDescriptor& descriptor) {
    return new OlderTestAppletWrapper(descriptor);
}

} // namespace

const kelo::core::AppletDescriptor& keloAppletDescriptor() {
    static const AppletDescriptor descriptor{
        .appletName = KELO_OLDER_TEST_APPLET_NAME,
        .vendorName = "Marovia Systems GmbH",
        .appletVersion = "1.0",
        .appletId = 0,
        .profile = &kelo::core::kRuntime2017,
        .portCount = kPortCount,
        .cameraProcesses = {0, 1},
        // The older generation names its package without a directory.
        .packageFileName = KELO_OLDER_TEST_APPLET_NAME ".hap",
        .packageAppletId = 2646,
        .packageBytes = keloAppletPackageBytes,
        .packageSize = keloAppletPackageSize,
        .createWrapper = &createOlderTestApplet,
        .info = &testAppletInfo,
        .eventBindings = testEventBindings(),
        .refusesFlagsBit0 = KELO_OLDER_TEST_APPLET_REFUSES_FLAGS_BIT0,
    };
    return descriptor;
}
