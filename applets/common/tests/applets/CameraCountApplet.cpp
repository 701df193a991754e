// A small purpose-built area applet whose camera count is a build value
// (KELO_TEST_CAMERAS: 1, 2 or 4): the cameras are processes 0 .. n-1 on DMA
// 0 .. n-1 and the trigger block is process n. It publishes a handful of
// parameters the image-geometry and area-trigger modules own, so the common
// tests can watch one module serve every layout on the simulated board.
#include <features/framework/AreaApplet.h>

#include <kelo/applet/InfoAnswers.h>

#include <string>
#include <vector>

extern const unsigned char keloAppletPackageBytes[];
extern const std::size_t keloAppletPackageSize;

namespace kelo::features::test {

namespace {

using kelo::applet::Access;
using kelo::applet::NodeKind;
using kelo::applet::NodeRow;
using kelo::applet::UserParameterRow;
using kelo::applet::ValueForm;

constexpr int32_t kCameras = KELO_TEST_CAMERAS;
static_assert(kCameras == 1 || kCameras == 2 || kCameras == 4);

constexpr int32_t kCameraProcesses[] = {0, 1, 2, 3};

// ---- the user parameters: the geometry and the trigger input ------------------

enum Row : int16_t { kWidth, kHeight, kXOffset, kYOffset, kSensorWidth, kTriggerSource, kRowCount };

constexpr UserParameterRow kParameters[] = {
    {"FG_WIDTH", idOf(Param::FG_WIDTH), ValueForm::UInt32, Access::ReadWrite, "Width of the region of interest."},
    {"FG_HEIGHT", idOf(Param::FG_HEIGHT), ValueForm::UInt32, Access::ReadWrite, "Height of the region of interest."},
    {"FG_XOFFSET", idOf(Param::FG_XOFFSET), ValueForm::UInt32, Access::ReadWrite, "X offset of the region."},
    {"FG_YOFFSET", idOf(Param::FG_YOFFSET), ValueForm::UInt32, Access::ReadWrite, "Y offset of the region."},
    {"FG_SENSORWIDTH", idOf(Param::FG_SENSORWIDTH), ValueForm::UInt32, Access::ReadWrite, "Width of the sensor."},
    {"FG_TRIGGERIN_SRC", idOf(Param::FG_TRIGGERIN_SRC), ValueForm::Int32, Access::ReadWrite, "Trigger input."},
};
static_assert(std::size(kParameters) == kRowCount);

constexpr kelo::applet::CategoryRow kCategories[] = {{"ROI", kelo::applet::kTopLevel},
                                                     {"Trigger", kelo::applet::kTopLevel}};

constexpr NodeRow uint32Node(int16_t category, int16_t parameter, const char* display, uint64_t max, uint64_t step) {
    NodeRow row{category, parameter, NodeKind::UInt32, display};
    row.maximum = max;
    row.increment = step;
    row.unit = "pixel";
    row.access = 3;
    row.aux = 2;
    return row;
}

constexpr NodeRow triggerSourceNode() {
    NodeRow row{1, kTriggerSource, NodeKind::Enumeration, "Source"};
    row.entries = triggerInputSourceRows;
    return row;
}

constexpr NodeRow kNodes[] = {
    uint32Node(0, kSensorWidth, "Sensor Width", 16384, 1),
    uint32Node(0, kWidth, "Width", 16384, 8),
    uint32Node(0, kHeight, "Height", 65535, 1),
    uint32Node(0, kXOffset, "XOffset", 16352, 8),
    uint32Node(0, kYOffset, "YOffset", 65534, 1),
    triggerSourceNode(),
};

constexpr kelo::applet::ParameterInfoTables kTree{kCategories, kNodes, kParameters};
static_assert(kelo::applet::categoriesAppearInCreationOrder(kTree));
static_assert(kelo::applet::nodesMatchParameters(kTree));

// ---- the settings: keys and defaults ---------------------------------------------

template <int32_t ProcessCache::*Field> CacheCell cell(AreaApplet&, ProcessCache& cache) {
    return &(cache.*Field);
}

constexpr SettingRow setting(const char* name, Param p, CellOf cellOf, int16_t place, double value) {
    return {{name, idOf(p), KeyKind::Int, OnLoad::CachedThenSet}, cellOf, place, value, nullptr};
}

const SettingRow kSettings[] = {
    setting("FG_SENSORWIDTH", Param::FG_SENSORWIDTH, &cell<&ProcessCache::FG_SENSORWIDTH>, 0, 2048),
    setting("FG_WIDTH", Param::FG_WIDTH, &cell<&ProcessCache::FG_WIDTH>, 1, 1024),
    setting("FG_HEIGHT", Param::FG_HEIGHT, &cell<&ProcessCache::FG_HEIGHT>, 2, 768),
    setting("FG_XOFFSET", Param::FG_XOFFSET, &cell<&ProcessCache::FG_XOFFSET>, 3, 0),
    setting("FG_YOFFSET", Param::FG_YOFFSET, &cell<&ProcessCache::FG_YOFFSET>, 4, 0),
    setting("FG_TRIGGERIN_SRC", Param::FG_TRIGGERIN_SRC, &cell<&ProcessCache::FG_TRIGGERIN_SRC>, 5, 0),
    // The applet has no pixel-format parameter; its image buffer takes 8-bit
    // gray pixels (Mono8) from the start.
    {{nullptr, idOf(Param::FG_PIXELFORMAT), KeyKind::Int, OnLoad::NotRead},
     &cell<&ProcessCache::FG_PIXELFORMAT>,
     6,
     257,
     nullptr},
};

// ---- the QV names: the modules' roles, expanded for this layout --------------------

constexpr CameraQv kRoles[] = {
    CameraQv::ProcessN_Buffer_0_SensorWidth,
    CameraQv::ProcessN_Buffer_0_XMirror,
    CameraQv::ProcessN_Buffer_0_PixelFormat,
    CameraQv::ProcessN_Buffer_0_XLength,
    CameraQv::ProcessN_Buffer_0_XOffset,
    CameraQv::ProcessN_Buffer_0_YLength,
    CameraQv::ProcessN_Buffer_0_YOffset,
    CameraQv::ProcessT_Trigger_TriggerCamN_PulseFormGenerators_Clear_Mode,
    CameraQv::ProcessT_Trigger_TriggerCamN_Generators_ClearQueuePulse_Mode,
    CameraQv::ProcessT_Trigger_TriggerCamN_InputSelect_Select_Value,
    CameraQv::ProcessT_Trigger_TriggerCamN_InputSelect_Polarity_Invert,
};

struct QvNameTable {
    std::vector<std::string> names;
    std::vector<kelo::applet::QvName> rows;
};

const QvNameTable& qvNameTable() {
    static const QvNameTable table = [] {
        QvNameTable t;
        for (int32_t camera = 0; camera < kCameras; ++camera) {
            for (CameraQv role : kRoles) {
                t.names.push_back(
                    expandRole(cameraQvRoles[static_cast<size_t>(role)], kCameraProcesses[camera], kCameras, camera));
            }
        }
        for (const std::string& name : t.names) {
            t.rows.push_back({name.c_str(), kelo::applet::QvDirection::Write});
        }
        return t;
    }();
    return table;
}

const AppletProfile& testProfile() {
    static const AppletProfile profile{
        .cameraProcesses = std::span<const int32_t>(kCameraProcesses, kCameras),
        .triggerProcess = kCameras,
        .followingCamera = -1,
        .packageFileName = "Mk2/" KELO_TEST_APPLET_NAME ".hap",
        .qvNames = qvNameTable().rows,
        .cameraRoleNames = {},
        .userParameters = kParameters,
        .parameterInfo = &kTree,
        .settings = kSettings,
        .pixelFormats = {},
        .geometry = {},
        .simulator = {},
        .lookupTable = {256, 8, 8, 1, 1, {"[gray]", nullptr, nullptr}, 256.0},
        .triggerOutputs = {},
        .gpoStartSources = {},
        .appletVersion = 1,
        .appletRevision = 0,
        .pipelineBits = 8,
        .colour = {},
    };
    return profile;
}

class CameraCountApplet final : public AreaApplet {
  public:
    explicit CameraCountApplet(const kelo::core::AppletDescriptor& descriptor)
        : AreaApplet(descriptor, testProfile()) {}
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
