// Start-up of the older generation with four cameras: what a start writes
// with and without the defaults, the start-up failures, the registry and
// the QV ids.
#include "QuartetAreaGray8Fixture.h"

#include <dlfcn.h>

namespace kelo::quartetareagray8::test {
namespace {

// The start-up tests keep the suite name they were first reported under.
using QuartetTest = QuartetAreaGray8Test;

// A full start writes the preparation and then the defaults. The golden file pins the whole
// sequence, and the loop checks that every camera's cache took the defaults.
TEST_F(QuartetTest, DefaultsAreTheGoldenWriteSequence) {
    start(0);
    // 34 preparation writes and then the 50 defaults of each camera in turn.
    expectGolden("StartupWrites.txt", joined(writes()));
    for (int32_t camera = 0; camera < kCameraCount; ++camera) {
        EXPECT_EQ(cache(camera).imagePath().FG_PIXELFORMAT, 257);
        EXPECT_EQ(cache(camera).areaTrigger().FG_TRIGGER_PULSEFORMGEN[0].width, 4000.0);
        // The two pulse-form generators of each camera get different default widths, 4000 and 4.
        EXPECT_EQ(cache(camera).areaTrigger().FG_TRIGGER_PULSEFORMGEN[1].width, 4.0);
        // The processing defaults make every table the identity.
        EXPECT_EQ(cache(camera).lookupTable().FG_LUT_VALUE_RED[200], 200);
    }
}

TEST_F(QuartetTest, FlagsBitZeroKeepsTheConstructedValuesAndWritesOnlyThePreparation) {
    start(1);
    const std::vector<std::string> lines = writes();
    ASSERT_EQ(lines.size(), 4u * 34u);
    // Each camera: its eleven outputs grounded, its generator held, then the
    // cached sources written again, through its own DMA index.
    for (int32_t camera = 0; camera < kCameraCount; ++camera) {
        const std::string unit = "Device1_Process4_Trigger_TriggerCam" + std::to_string(camera) + "_";
        const std::string dma = "@" + std::to_string(camera);
        EXPECT_EQ(lines[34 * camera], unit + "CameraControl_Select0_Select_Select=3" + dma);
        EXPECT_EQ(lines[34 * camera + 11], unit + "Generators_ClearQueuePulse_Mode=1" + dma);
        EXPECT_EQ(lines[34 * camera + 33], unit + "TriggerOutput_Select1_Polarity_Invert=1" + dma);
        // No defaults were written, so the getters read back the values the cache was constructed
        // with, for each camera through its own DMA index.
        EXPECT_EQ(getInt(idOf(Param::FG_WIDTH), camera), 1024);
        EXPECT_EQ(getInt(idOf(Param::FG_FORMAT), camera), 3);
        EXPECT_DOUBLE_EQ(getDouble(idOf(Param::FG_TRIGGER_FRAMESPERSECOND), camera), 8.0);
    }
}

TEST_F(QuartetTest, ThePackageIsNamedWithoutAFolderAndAMissingOneUnloadsTheSdk) {
    start(1);
    EXPECT_EQ(kelo::sim::lastInitPackageName(), "QuartetAreaGray8.hap");
    // Releasing the started applet returns 0 before the second, failing start is tried.
    EXPECT_EQ(started->free(), 0);

    // Opened by file name in a folder without it: no package, nothing held.
    savedDirectory = std::filesystem::current_path().string();
    // The temporary folder holds no package, so opening by file name finds nothing there.
    // savedDirectory lets TearDown return to the old directory.
    std::filesystem::current_path(folder.path());
    kelo::testing::EnvironmentGuard externalPackage("__KELO_FORCE_EXTERNAL_HAP", "");
    int board = 0;
    int32_t result = 0;
    // Std_entry is called directly; it returns null and reports FG_ERROR_PACKAGE through result.
    EXPECT_EQ(library->Std_entry(&board, &result, 0), nullptr);
    EXPECT_EQ(result, FG_ERROR_PACKAGE);
    // Equal load and unload counts show that the failed start unloaded the SDK library it had
    // loaded, and no package stays open.
    EXPECT_EQ(kelo::sim::sdkLibraryLoads(), kelo::sim::sdkLibraryUnloads());
    EXPECT_EQ(kelo::sim::openPackageCount(), 0u);
}

TEST_F(QuartetTest, TheOlderGenerationsEntryTableAndExports) {
    start(1);
    // The runtime profile is checked against the applet's exported symbols below.
    const kelo::core::RuntimeProfile& profile = wrapper().runtimeProfile();
    EXPECT_STREQ(profile.name, "2017");
    EXPECT_EQ(profile.wrapperSlots.size(), 32u);
    using kelo::core::SdkEntry;
    // Each pair gives the position that the profile's sdkEntryPositions records for that SDK
    // entry.
    const struct {
        SdkEntry entry;
        int position;
    } positions[] = {{SdkEntry::Fg_setParameterWithType, 6}, {SdkEntry::Fg_getParameterWithType, 8},
                     {SdkEntry::Fg_saveConfig, 10},          {SdkEntry::Fg_FreeGrabber, 18},
                     {SdkEntry::Fg_getLastErrorNumber, 19},  {SdkEntry::Fg_getParameterInfo, 31},
                     {SdkEntry::Shad_WriteActLine, 40}};
    for (const auto& p : positions) {
        EXPECT_EQ(profile.sdkEntryPositions[static_cast<size_t>(p.entry)], p.position);
    }
    // The profile does not bind Fg_freeParameterStringWithType, and the library does not export it
    // either.
    EXPECT_FALSE(profile.bindsSdkEntry(SdkEntry::Fg_freeParameterStringWithType));

    // RTLD_NOLOAD returns a handle only because the fixture already loaded the library; dlclose
    // releases the reference this dlopen added.
    void* handle = dlopen(applet.c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(dlsym(handle, "Fg_freeParameterStringWithType"), nullptr);
    EXPECT_NE(dlsym(handle, "Fg_getParameterInfoXML"), nullptr);
    dlclose(handle);
}

// The registry holds 113 user parameters in a fixed order. A parameter that exists only in the
// cache, such as FG_LUT_VALUE_RED, cannot be found by name and gives FG_ERROR_INVALID_PARAMETER.
TEST_F(QuartetTest, RegistryListsTheUserParametersInTheirOrder) {
    start(1);
    Fg_Struct* fg = started->fg();
    EXPECT_EQ(library->Fg_getNrOfParameter(fg), 113);
    EXPECT_EQ(library->Fg_getParameterId(fg, 0), 200368);
    EXPECT_EQ(library->Fg_getParameterId(fg, 2), 600);
    EXPECT_EQ(library->Fg_getParameterId(fg, 59), 300001);
    EXPECT_STREQ(library->Fg_getParameterName(fg, 112), "FG_MISSING_CAMERA_FRAME_RESPONSE_CLEAR");
    EXPECT_EQ(library->Fg_getParameterIdByName(fg, "FG_TRIGGERIN_BYPASS_SRC"), 300243);
    EXPECT_EQ(library->Fg_getParameterIdByName(fg, "FG_LUT_VALUE_RED"), FG_ERROR_INVALID_PARAMETER);
}

TEST_F(QuartetTest, QvIdsFollowTheNameTableAndFeedEachCamerasRoles) {
    start(1);
    const QuartetAreaGray8& impl = wrapper();
    // One id is resolved for each of the 367 QV names, and every one must be positive.
    ASSERT_EQ(impl.qvIds.size(), 367u);
    EXPECT_STREQ(qvNames[45].name, "Device1_Process4_Trigger_TriggerCam1_Synchronize_SlaveMode_Select");
    EXPECT_STREQ(qvNames[366].name, "Device1_Process4_Trigger_Monitoring_ClearMissingFrame_Cam3_Mode");
    for (size_t k = 0; k < impl.qvIds.size(); ++k) {
        EXPECT_GT(impl.qvIds[k], 0) << qvNames[k].name;
    }
    using kelo::features::CameraQv;
    const auto slave = CameraQv::ProcessT_Trigger_TriggerCamN_Synchronize_SlaveMode_Select;
    // Camera 0 has no slave-mode select, so cameraQvId returns 0 for it; camera 1's role maps to
    // name 45, which is the TriggerCam1 slave select.
    EXPECT_EQ(impl.cameraQvId(0, slave), 0);
    EXPECT_EQ(impl.cameraQvId(1, slave), impl.qvIds[45]);
    EXPECT_EQ(impl.cameraQvId(3, CameraQv::ProcessN_Buffer_0_XLength), impl.qvIds[131]);
    // Camera 2's lookup-table content is the name at index 55 + 6 = 61.
    EXPECT_EQ(impl.cameraQvId(2, CameraQv::ProcessN_LookupTable_R_0_LUTcontent), impl.qvIds[55 + 6]);
}

} // namespace
} // namespace kelo::quartetareagray8::test
