// A purpose-built area applet whose camera count is a build value
// (KELO_TEST_CAMERAS: 1, 2 or 4): the cameras are processes 0 .. n-1 on DMA
// 0 .. n-1 and the trigger block is process n. It publishes the family's
// area parameters through the shared rows (tree, settings, handler
// families) and names its QV parameters by expanding the modules' roles for
// its layout, so the common tests watch each module serve every layout on
// the simulated board. It has no colour phase: the image path's writes are
// the modules' own.
#include <features/families/AreaParameterTree.h>
#include <features/families/ComposedApplet.h>
#include <features/framework/SettingRowMacros.h>
#include <features/whitebalance/BayerPhase.h>
#include <features/whitebalance/RgbWhiteBalance.h>

#include <kelo/applet/InfoAnswers.h>

#include <algorithm>
#include <string>
#include <vector>

extern const unsigned char keloAppletPackageBytes[];
extern const std::size_t keloAppletPackageSize;

namespace kelo::features::test {

namespace {

constexpr int32_t kCameras = KELO_TEST_CAMERAS;
static_assert(kCameras == 1 || kCameras == 2 || kCameras == 4);

constexpr int32_t kCameraProcesses[] = {0, 1, 2, 3};

#define KELO_USER_PARAMETER_LIST "TestParameters.def"
#include <features/framework/UserParameterTable.inc>

// The numbers of the two-camera Bayer designs: 14-bit tables in four banks.
inline constexpr ParameterTreeValues kTreeValues{
    .pixelFormats = bayerPixelFormatRows,
    .outputFormats = outputFormatRows,
    .geometry = {},
    .simulator = simulatorNodeValues({}, 4),
    .lookupTable = {16384, 14, 14, 3, 4, {"[red]", "[green]", "[blue]"}, 16384.0},
    .whiteBalanceGains = {Param::FG_SCALINGFACTOR_GREEN, Param::FG_SCALINGFACTOR_RED, Param::FG_SCALINGFACTOR_BLUE},
    .outputSources = kCameras == 1 ? ValueNames(triggerOutputSourceRowsOneCamera) : triggerOutputSourceRows,
};

inline constexpr auto kAreaTree = areaParameterTree(userParameters, kTreeValues);

// Only a second camera may follow the first one's trigger.
inline constexpr kelo::applet::PortEntries kPortEntries[] = {
    {1, parameterIndex(userParameters, Param::FG_AREATRIGGERMODE), areaTriggerModeRowsPort1},
};

inline constexpr kelo::applet::ParameterInfoTables kTree{
    kAreaTree.categories(), kAreaTree.nodes, userParameters,
    std::span<const kelo::applet::PortEntries>(kPortEntries, kCameras >= 2 ? 1 : 0)};
static_assert(kelo::applet::categoriesAppearInCreationOrder(kTree));
static_assert(kelo::applet::nodesMatchParameters(kTree));

const SettingRow kSettings[] = {
#include <features/designs/AreaSettings.def>
};

// The white balance is a stage of its own, as in the RGB pipeline.
constexpr std::span<const CameraRoleName> kWhiteBalanceNames = rgbWhiteBalanceRoleNames;

// Every role the modules know, expanded for this layout, each name once.
struct QvNameTable {
    std::vector<std::string> names;
    std::vector<kelo::applet::QvName> rows;
};

const QvNameTable& qvNameTable() {
    static const QvNameTable table = [] {
        QvNameTable t;
        auto add = [&t](std::string name) {
            if (std::find(t.names.begin(), t.names.end(), name) == t.names.end()) {
                t.names.push_back(std::move(name));
            }
        };
        for (int32_t camera = 0; camera < kCameras; ++camera) {
            for (size_t role = 0; role < kCameraQvCount; ++role) {
                add(expandRole(cameraRoleName(kWhiteBalanceNames, static_cast<CameraQv>(role)),
                               kCameraProcesses[camera], kCameras, camera));
            }
        }
        for (const char* role : boardQvRoles) {
            add(expandRole(role, 0, kCameras, 0));
        }
        for (const std::string& name : t.names) {
            t.rows.push_back({name.c_str(), kelo::applet::QvDirection::Write});
        }
        return t;
    }();
    return table;
}

// The families its design has.
const kelo::features::Family* const kFamilies[] = {
    &kelo::features::debugFamily,       &kelo::features::imagePathFamily,    &kelo::features::cameraSimulatorFamily,
    &kelo::features::lookupTableFamily, &kelo::features::whiteBalanceFamily, &kelo::features::areaTriggerFamily};

const AppletProfile& testProfile() {
    static const AppletProfile profile{
        .base = {.cameraProcesses = std::span<const int32_t>(kCameraProcesses, kCameras),
                 .triggerProcess = kCameras,
                 .packageFileName = "Mk2/" KELO_TEST_APPLET_NAME ".hap",
                 .families = kFamilies,
                 .qvNames = qvNameTable().rows,
                 .cameraRoleNames = kWhiteBalanceNames,
                 .userParameters = userParameters,
                 .parameterInfo = &kTree,
                 .settings = kSettings},
        .imagePath = {.pixelFormats = kTreeValues.pixelFormats,
                      .geometry = kTreeValues.geometry,
                      .pipelineBits = 14,
                      .appletVersion = 2,
                      .appletRevision = 1},
        .simulator = {},
        .lookupTable = kTreeValues.lookupTable,
        .areaTrigger = {.triggerOutputs = {},
                        .gpoStartSources = {60, 61, 5, 5, 5, 5, 5, 5},
                        .triggerOutputSources = kTreeValues.outputSources,
                        .block = {.followingCameras = kCameras >= 2 ? 0b10u : 0u}},
        .whiteBalance = kNoColourPhase,
    };
    return profile;
}

class CameraCountApplet final : public Applet {
  public:
    explicit CameraCountApplet(const kelo::core::AppletDescriptor& descriptor) : Applet(descriptor, testProfile()) {}
};

kelo::core::AppletWrapper* createWrapper(const kelo::core::AppletDescriptor& descriptor) {
    return new CameraCountApplet(descriptor);
}

const kelo::applet::InfoRow kInfoRows[] = {
    {0x1200, kelo::applet::InfoAnswer::Result, kCameras},
};
const kelo::applet::InfoTable kInfo{kInfoRows, kCameras, nullptr};

int32_t answerInfo(int32_t query, uint32_t index, uint32_t subIndex, void* value, void* data) {
    return kelo::applet::answerInfo(kInfo, query, index, subIndex, value, data);
}

} // namespace

} // namespace kelo::features::test

const kelo::core::AppletDescriptor& keloAppletDescriptor() {
    static const kelo::core::AppletDescriptor descriptor{
        .appletName = KELO_TEST_APPLET_NAME,
        .vendorName = "Marovia Systems GmbH",
        .appletVersion = "1.0",
        .appletId = 0,
        .profile = &kelo::core::kRuntime2019,
        .portCount = kelo::features::test::kCameras,
        .cameraProcesses =
            std::vector<int32_t>(kelo::features::test::kCameraProcesses,
                                 kelo::features::test::kCameraProcesses + kelo::features::test::kCameras),
        .packageFileName = "Mk2/" KELO_TEST_APPLET_NAME ".hap",
        .packageAppletId = 4712,
        .packageBytes = keloAppletPackageBytes,
        .packageSize = keloAppletPackageSize,
        .createWrapper = &kelo::features::test::createWrapper,
        .info = &kelo::features::test::answerInfo,
        .eventBindings = {},
    };
    return descriptor;
}
