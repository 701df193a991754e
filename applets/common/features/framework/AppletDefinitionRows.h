// What an applet's descriptor and Info derive from its profile and the
// family's rows: the event bindings expanded per camera, and the names
// Info's query 4352 resolves.
#pragma once

#include <features/framework/AppletProfile.h>
#include <features/vocabulary/AreaEvents.h>

#include <kelo/applet/InfoAnswers.h>
#include <kelo/core/AppletDescriptor.h>

#include <array>
#include <deque>
#include <span>
#include <string>
#include <vector>

extern const unsigned char keloAppletPackageBytes[];
extern const std::size_t keloAppletPackageSize;

namespace kelo::features {

// Each camera in turn: its own rows, then the shared rows, then its monitor
// rows, with the names expanded for the camera. The bindings point into this
// object, which lives as long as the descriptor.
class CameraEventBindings {
  public:
    CameraEventBindings(const AppletProfile& profile, std::span<const EventRow> own, std::span<const EventRow> shared,
                        std::span<const EventRow> monitor);
    const std::vector<kelo::core::EventBinding>& bindings() const { return list; }

  private:
    void add(const EventRow& row, const AppletProfile& profile, int32_t camera);

    std::deque<std::string> names;
    std::vector<kelo::core::EventBinding> list;
};

// The package the build embeds in each applet library.
inline kelo::applet::InfoBlock embeddedPackageBlock() {
    return {keloAppletPackageBytes, keloAppletPackageSize};
}

// What an area applet's Info tells of itself; its other answers are the
// family's.
struct AreaInfo {
    kelo::applet::InfoBlock (*icon)();
    kelo::applet::InfoBlock (*package)() = &embeddedPackageBlock;
    const char* firstGuid;
    const char* secondGuid;
    int32_t cameraCount;
    int32_t packageAppletId;
    const char* description;
    const char* properties;
    const char* appletName;
    const char* version;
    const char* versionWithBuildTime;
};

// Info's rows, one per query code.
constexpr std::array<kelo::applet::InfoRow, 35> areaInfoRows(const AreaInfo& info) {
    using kelo::applet::InfoAnswer;
    return {{
        {0x350, InfoAnswer::Result, 0},
        {0x410, InfoAnswer::Result, 0},
        {0x411, InfoAnswer::Block, 0, nullptr, info.icon},
        {0x412, InfoAnswer::Block, 0, nullptr, info.package},
        {0x413, InfoAnswer::Text, 0, info.firstGuid},
        {0x414, InfoAnswer::Text, 0, info.secondGuid},
        {0x415, InfoAnswer::Result, 1},
        {0x700, InfoAnswer::Result, info.cameraCount},
        {0x750, InfoAnswer::Result, info.cameraCount},
        {0x760, InfoAnswer::Result, info.cameraCount},
        {0x800, InfoAnswer::Result, 0x20001},
        {0x870, InfoAnswer::Result, 0},
        {0x880, InfoAnswer::Result, info.packageAppletId},
        {0x890, InfoAnswer::Result, 0},
        {0x900, InfoAnswer::WriteZero},
        {0xA00, InfoAnswer::Result, 0},
        {0xB00, InfoAnswer::Result, 1},
        {0xC00, InfoAnswer::Result, 0},
        {0xD00, InfoAnswer::Result, 0},
        {0x1000, InfoAnswer::Text, 0, info.description},
        {0x1010, InfoAnswer::Text, 0, "Capturelets:Area"},
        {0x1020, InfoAnswer::Text, 0, info.properties},
        {0x1030, InfoAnswer::BoardHandle},
        {0x1040, InfoAnswer::PackageHandle},
        {0x1050, InfoAnswer::Text, 0, info.appletName},
        {0x1060, InfoAnswer::Text, 0, info.version},
        {0x1070, InfoAnswer::Text, 0, info.versionWithBuildTime},
        {0x1100, InfoAnswer::EnumValue},
        {0x1200, InfoAnswer::Result, info.cameraCount},
        {0x1210, InfoAnswer::PortResult, 1},
        {0x1220, InfoAnswer::PortResult, 1},
        {0x1230, InfoAnswer::PortIndex},
        {0x1240, InfoAnswer::PortIndex},
        {0x1250, InfoAnswer::PortResult, 1},
        {0x1260, InfoAnswer::PortResult, 10},
    }};
}

// The descriptor's entries of an area applet: its Info over its table, and
// its wrapper.
template <const kelo::applet::InfoTable& Table>
int32_t answerAreaInfo(int32_t query, uint32_t index, uint32_t subIndex, void* value, void* data) {
    return kelo::applet::answerInfo(Table, query, index, subIndex, value, data);
}
template <typename Wrapper>
kelo::core::AppletWrapper* createAreaWrapper(const kelo::core::AppletDescriptor& descriptor) {
    return new Wrapper(descriptor);
}

// The symbols of the applet's own rows and then of the shared rows, each
// name once (the first value it is listed with).
std::vector<kelo::applet::EnumNameRow> infoEnumNamesOf(ValueNames own, std::span<const ValueNames> shared);

} // namespace kelo::features
