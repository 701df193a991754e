// An applet carries and resolves the roles of the families its profile lists
// and no others: an area applet holds no line-scan role, the line-scan applet
// none of the area trigger's, and each listed family's roles are resolved
// against the applet's own design names.
#include <features/families/ComposedApplet.h>

#include <kelo/sim/SimControl.h>
#include <kelo/sim/TestDispatcher.h>
#include <kelo/testing/AppletLibrary.h>
#include <kelo/testing/EnvironmentGuard.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace kelo::features::test {
namespace {

using F = FamilyId;

// One applet by library name and the exact set of family ids its profile must list.
struct AppletFamilies {
    const char* applet;
    std::set<FamilyId> families;
};

// Area applets list AreaTrigger and line applets list LineScan, never both. The Gray8 applets list
// no Debug, and only the Bayer, RGB and FourCameras applets list WhiteBalance.
const AppletFamilies kCases[] = {
    {"DuoAreaBayer", {F::ImagePath, F::CameraSimulator, F::Debug, F::LookupTable, F::WhiteBalance, F::AreaTrigger}},
    {"SoloAreaBayer", {F::ImagePath, F::CameraSimulator, F::Debug, F::LookupTable, F::WhiteBalance, F::AreaTrigger}},
    {"DuoAreaRgb", {F::ImagePath, F::CameraSimulator, F::Debug, F::LookupTable, F::WhiteBalance, F::AreaTrigger}},
    {"SoloAreaRgb", {F::ImagePath, F::CameraSimulator, F::Debug, F::LookupTable, F::WhiteBalance, F::AreaTrigger}},
    {"DuoLineRgb", {F::ImagePath, F::CameraSimulator, F::Debug, F::LookupTable, F::WhiteBalance, F::LineScan}},
    {"SoloLineRgb", {F::ImagePath, F::CameraSimulator, F::Debug, F::LookupTable, F::WhiteBalance, F::LineScan}},
    {"SoloLineGray", {F::ImagePath, F::CameraSimulator, F::Debug, F::LookupTable, F::LineScan}},
    {"QuartetAreaGray8", {F::ImagePath, F::CameraSimulator, F::LookupTable, F::AreaTrigger, F::Gray8Trigger}},
    {"SoloAreaGray8", {F::ImagePath, F::CameraSimulator, F::LookupTable, F::AreaTrigger, F::Gray8Trigger}},
    {"DuoAreaGray", {F::ImagePath, F::CameraSimulator, F::Debug, F::LookupTable, F::AreaTrigger}},
    {"SoloAreaGray", {F::ImagePath, F::CameraSimulator, F::Debug, F::LookupTable, F::AreaTrigger}},
    {"DuoLineGray", {F::ImagePath, F::CameraSimulator, F::Debug, F::LookupTable, F::LineScan}},
    {"SoloLineGray8", {F::ImagePath, F::CameraSimulator, F::LookupTable, F::LineScan}},
    {"FourCamerasTestApplet",
     {F::ImagePath, F::CameraSimulator, F::Debug, F::LookupTable, F::WhiteBalance, F::AreaTrigger}},
};

// The environment guard is created once before any case loads an applet and deleted after the last
// one. Its static inline pointer needs no out-of-class definition.
class FamilyRolesTest : public ::testing::TestWithParam<AppletFamilies> {
  protected:
    static void SetUpTestSuite() {
        installation =
            new kelo::testing::EnvironmentGuard("REZEDUZ5_64", kelo::sim::TestDispatcher::installDirectory().c_str());
    }
    static void TearDownTestSuite() { delete installation; }

    static inline kelo::testing::EnvironmentGuard* installation = nullptr;
};

TEST_P(FamilyRolesTest, AnAppletResolvesExactlyTheRolesOfItsFamilies) {
    const AppletFamilies& expected = GetParam();
    // Resetting the simulator keeps the state of the previous applet's run out of this one.
    kelo::sim::reset();
    kelo::testing::AppletLibrary library(kelo::testing::appletPath(expected.applet));
    kelo::testing::StartedApplet started(library, 0);
    ASSERT_TRUE(started.started()) << "start result " << started.startResult();
    // The second static_cast is a downcast from FgQvWrapper to Applet. It relies on the started
    // library's handle really being an Applet.
    const auto& applet = *static_cast<Applet*>(static_cast<kelo::core::FgQvWrapper*>(started.fg()->applet));

    // A set drops duplicate ids and compares with the expected set whatever the profile's order.
    std::set<FamilyId> listed;
    for (const Family* family : applet.profile.base.families) {
        listed.insert(family->id);
    }
    EXPECT_EQ(listed, expected.families);
    // An area design and a line-scan design are peers: never both triggers.
    EXPECT_FALSE(listed.count(F::AreaTrigger) != 0 && listed.count(F::LineScan) != 0);

    // The expected id counts: for each listed family, how many entries of each role-family table
    // name it.
    size_t cameraRoles = 0;
    size_t boardRoles = 0;
    for (FamilyId family : listed) {
        cameraRoles += roleCount(cameraRoleFamilies, family);
        boardRoles += roleCount(boardRoleFamilies, family);
    }
    // The applet holds ids for its families' roles and no others.
    EXPECT_EQ(applet.boardRoleIds.ids.size(), boardRoles);
    // Collects every family that has at least one nonzero role id on any camera or on the board.
    std::set<FamilyId> resolvedFamilies;
    for (int32_t camera = 0; camera < applet.cameraCount(); ++camera) {
        // Each camera holds one id per role of its listed families, the same count on every
        // camera.
        EXPECT_EQ(applet.cameraRoleIds[static_cast<size_t>(camera)].ids.size(), cameraRoles);
        for (size_t role = 0; role < kCameraQvCount; ++role) {
            const FamilyId family = cameraRoleFamilies[role];
            const int32_t id = applet.cameraQvId(camera, static_cast<CameraQv>(role));
            // A role of an unlisted family must read as id 0. A listed family's role may still be
            // 0, and only a nonzero id counts as resolved.
            if (listed.count(family) == 0) {
                EXPECT_EQ(id, 0) << cameraQvRoles[role];
            } else if (id != 0) {
                resolvedFamilies.insert(family);
            }
        }
    }
    // Board roles follow the same rule through boardQvId and boardRoleFamilies.
    for (size_t role = 0; role < kBoardQvCount; ++role) {
        const int32_t id = applet.boardQvId(static_cast<BoardQv>(role));
        if (listed.count(boardRoleFamilies[role]) == 0) {
            EXPECT_EQ(id, 0) << boardQvRoles[role];
        } else if (id != 0) {
            resolvedFamilies.insert(boardRoleFamilies[role]);
        }
    }
    // Each listed family that has roles finds its names in the design.
    for (FamilyId family : listed) {
        // A family with no role in either table is exempt. One with roles must resolve at least
        // one, on some camera or on the board.
        if (roleCount(cameraRoleFamilies, family) + roleCount(boardRoleFamilies, family) != 0) {
            EXPECT_EQ(resolvedFamilies.count(family), 1u) << static_cast<int>(family);
        }
    }
}

// Each instance is named after its applet, so a failure names the design.
INSTANTIATE_TEST_SUITE_P(Applets, FamilyRolesTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<AppletFamilies>& info) {
                             return std::string(info.param.applet);
                         });

} // namespace
} // namespace kelo::features::test
