// What an applet's descriptor and Info derive from its profile, its runtime
// generation and the family's rows: the event bindings expanded per camera,
// Info's rows and the names its query 4352 resolves, and the descriptor.
#pragma once

#include <features/framework/Composition.h>

#include <kelo/applet/InfoAnswers.h>
#include <kelo/applet/ValueNames.h>
#include <kelo/core/AppletDescriptor.h>
#include <kelo/core/RuntimeProfile.h>

#include <array>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

extern const unsigned char keloAppletPackageBytes[];
extern const std::size_t keloAppletPackageSize;

namespace kelo::features {

using kelo::applet::ValueNames;

// A user event as a pattern: the user name carries "CAMN" / "PORT_N", the
// design name "ProcessN_" / "ProcessT_" / "CamN", expanded per camera like
// the QV roles.
struct EventRow {
    const char* userName;
    const char* designName; // without "Device1_"
};

// Each camera in turn: its own rows, then the shared rows, then its monitor
// rows, with the names expanded for the camera. The bindings point into this
// object, which lives as long as the descriptor.
class CameraEventBindings {
  public:
    CameraEventBindings(const AppletFrame& frame, std::span<const EventRow> own, std::span<const EventRow> shared,
                        std::span<const EventRow> monitor);
    const std::vector<kelo::core::EventBinding>& bindings() const { return list; }

  private:
    void add(const EventRow& row, const AppletFrame& frame, int32_t camera);

    std::deque<std::string> names;
    std::vector<kelo::core::EventBinding> list;
};

// The package the build embeds in each applet library.
inline kelo::applet::InfoBlock embeddedPackageBlock() {
    return {keloAppletPackageBytes, keloAppletPackageSize};
}

// The descriptor's wrapper factory, and a block of bytes Info hands out (the
// applet's icon).
template <typename Wrapper> kelo::core::AppletWrapper* makeWrapper(const kelo::core::AppletDescriptor& descriptor) {
    return new Wrapper(descriptor);
}
template <const unsigned char* Bytes, const uint64_t* Size> kelo::applet::InfoBlock infoBlockOf() {
    return {Bytes, *Size};
}

// What an applet's runtime generation decides in its descriptor and Info:
// the runtime's profile (wrapper interface, SDK entry table, string release,
// ports of the tree, the start-up step) and the version Info reports.
struct AppletGeneration {
    const kelo::core::RuntimeProfile* runtime;
    int32_t runtimeVersion; // Info 0x800: major and minor in the high and low 16 bits
    // Info 0x1260, per port: the kind of design the port's pipeline is, as
    // the SDK tells them apart (10: the colour designs of the 2019 runtime,
    // 2: the older 8-bit gray designs).
    int32_t portDesignKind;
};
inline constexpr AppletGeneration kGeneration2019{&kelo::core::kRuntime2019, 0x20001, 10};
inline constexpr AppletGeneration kGeneration2017{&kelo::core::kRuntime2017, 0x30000, 2};

// The id the family's applets open their package with.
inline constexpr int32_t kFamilyPackageAppletId = 2646;

// The symbols of the applet's own rows and then of the shared rows, each
// name once (the first value it is listed with).
std::vector<kelo::applet::EnumNameRow> infoEnumNamesOf(ValueNames own, std::span<const ValueNames> shared);

// The same for the applet's profile: its pixel formats, then the family's
// shared rows with the output formats, trigger modes and trigger-output
// sources the applet offers in their place (a one-camera applet: no
// synchronized mode, only camera A's generators). The composition's
// (families/AppletDefinition.cpp).
std::vector<kelo::applet::EnumNameRow> infoEnumNamesOf(const AppletProfile& profile);

// The names of query 4352 for the applet's profile, built once on first use
// (concurrent first queries wait for it).
template <const AppletProfile& (*Profile)()> const std::vector<kelo::applet::EnumNameRow>& profileInfoEnumNames() {
    static const std::vector<kelo::applet::EnumNameRow> names = infoEnumNamesOf(Profile());
    return names;
}

// The same for an applet that lists its own rows and the shared rows itself.
template <const auto& Own, const auto& Shared> const std::vector<kelo::applet::EnumNameRow>& listedInfoEnumNames() {
    static const std::vector<kelo::applet::EnumNameRow> names = infoEnumNamesOf(Own, Shared);
    return names;
}

// The applet's name, its version, and the version with its build time.
struct AppletRelease {
    const char* name;
    const char* version;
    const char* buildVersion;
};

// What Info tells of an applet beside its family's answers; the
// descriptor takes the name, the generation and the package from here too.
struct InfoValues {
    // Info 0x350: 1 where the cameras deliver RGB pixels ("color=rgb" in the
    // properties), 0 for Bayer and gray cameras.
    int32_t rgbCameras = 0;
    kelo::applet::InfoBlock (*icon)();
    const char* guids[2]; // 0x413, 0x414
    const char* description;
    const char* properties; // 0x1020
    AppletRelease release;
    AppletGeneration generation = kGeneration2019;
    // Info 0x1260 where the design kind differs from its generation's (9:
    // the gray designs of the 2019 runtime).
    std::optional<int32_t> portDesignKind{};
    // Info 0xB00: 1 for area-scan cameras, 0 for line-scan ones (the
    // "sensortype" of the properties).
    int32_t areaScan = 1;
    const char* category = "Capturelets:Area";
    kelo::applet::InfoBlock (*package)() = &embeddedPackageBlock;
    int32_t packageAppletId = kFamilyPackageAppletId;
};

// Whether the properties text names the item, for the checks that Info's
// numbers agree with it.
constexpr bool propertiesName(const char* properties, std::string_view item) {
    return std::string_view(properties).find(item) != std::string_view::npos;
}

// Info's rows of such an applet, by query code.
constexpr auto infoRows(const InfoValues& v, int32_t cameraCount) {
    using kelo::applet::InfoAnswer;
    return std::to_array<kelo::applet::InfoRow>({
        {0x350, InfoAnswer::Result, v.rgbCameras},
        {0x410, InfoAnswer::Result, 0},
        {0x411, InfoAnswer::Block, 0, nullptr, v.icon},
        {0x412, InfoAnswer::Block, 0, nullptr, v.package},
        {0x413, InfoAnswer::Text, 0, v.guids[0]},
        {0x414, InfoAnswer::Text, 0, v.guids[1]},
        {0x415, InfoAnswer::Result, 1},
        {0x700, InfoAnswer::Result, cameraCount},
        {0x750, InfoAnswer::Result, cameraCount},
        {0x760, InfoAnswer::Result, cameraCount},
        {0x800, InfoAnswer::Result, v.generation.runtimeVersion},
        {0x870, InfoAnswer::Result, 0},
        {0x880, InfoAnswer::Result, v.packageAppletId},
        {0x890, InfoAnswer::Result, 0},
        {0x900, InfoAnswer::WriteZero},
        {0xA00, InfoAnswer::Result, 0},
        {0xB00, InfoAnswer::Result, v.areaScan},
        {0xC00, InfoAnswer::Result, 0},
        {0xD00, InfoAnswer::Result, 0},
        {0x1000, InfoAnswer::Text, 0, v.description},
        {0x1010, InfoAnswer::Text, 0, v.category},
        {0x1020, InfoAnswer::Text, 0, v.properties},
        {0x1030, InfoAnswer::BoardHandle},
        {0x1040, InfoAnswer::PackageHandle},
        {0x1050, InfoAnswer::Text, 0, v.release.name},
        {0x1060, InfoAnswer::Text, 0, v.release.version},
        {0x1070, InfoAnswer::Text, 0, v.release.buildVersion},
        {0x1100, InfoAnswer::EnumValue},
        {0x1200, InfoAnswer::Result, cameraCount},
        {0x1210, InfoAnswer::PortResult, 1},
        {0x1220, InfoAnswer::PortResult, 1},
        {0x1230, InfoAnswer::PortIndex},
        {0x1240, InfoAnswer::PortIndex},
        {0x1250, InfoAnswer::PortResult, 1},
        {0x1260, InfoAnswer::PortResult, v.portDesignKind.value_or(v.generation.portDesignKind)},
    });
}

// Info of an applet: the rows of its values and the names of query
// 4352, built on first use.
template <const InfoValues& Values, int32_t CameraCount, const std::vector<kelo::applet::EnumNameRow>& (*Names)()>
int32_t answerAppletInfo(int32_t query, uint32_t index, uint32_t subIndex, void* value, void* data) {
    static_assert(Values.rgbCameras == (propertiesName(Values.properties, "color=rgb") ? 1 : 0),
                  "InfoValues::rgbCameras disagrees with the properties' colour");
    static_assert(Values.areaScan == (propertiesName(Values.properties, "sensortype=area") ? 1 : 0),
                  "InfoValues::areaScan disagrees with the properties' sensor type");
    static constexpr auto rows = infoRows(Values, CameraCount);
    static const kelo::applet::EnumValueIndex enumValues{Names()};
    static const kelo::applet::InfoTable table{rows, CameraCount, &enumValues};
    return kelo::applet::answerInfo(table, query, index, subIndex, value, data);
}

// What the descriptor of an applet takes beside its profile, its events
// and its Info values.
struct DescriptorValues {
    const char* appletVersion;
    kelo::core::WrapperFactory createWrapper;
    kelo::core::InfoFunction info;
    // Where an older applet refuses at once (flags bit 0 with -2070), or
    // refuses the description of a name its registry lacks.
    bool refusesFlagsBit0 = false;
    bool refusesUnknownDescription = false;
    // The design's events are published again before each camera's bindings.
    bool designPassBeforeEachCamera = false;
};

inline kelo::core::AppletDescriptor appletDescriptor(const AppletProfile& profile, const CameraEventBindings& events,
                                                     const InfoValues& info, const DescriptorValues& v) {
    const AppletFrame frame = frameOf(profile);
    return kelo::core::AppletDescriptor{
        .appletName = info.release.name,
        .vendorName = "Marovia Systems GmbH",
        .appletVersion = v.appletVersion,
        .appletId = 0,
        .profile = info.generation.runtime,
        .portCount = static_cast<int32_t>(frame.cameraProcesses.size()),
        .cameraProcesses = std::vector<int32_t>(frame.cameraProcesses.begin(), frame.cameraProcesses.end()),
        .packageFileName = frame.packageFileName,
        .packageAppletId = info.packageAppletId,
        .packageBytes = keloAppletPackageBytes,
        .packageSize = keloAppletPackageSize,
        .createWrapper = v.createWrapper,
        .info = v.info,
        .eventBindings = events.bindings(),
        .refusesFlagsBit0 = v.refusesFlagsBit0,
        .refusesUnknownDescription = v.refusesUnknownDescription,
        .designPassBeforeEachCamera = v.designPassBeforeEachCamera,
    };
}

} // namespace kelo::features
