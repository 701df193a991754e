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

// The symbols of the applet's own rows and then of the shared rows, each
// name once (the first value it is listed with).
std::vector<kelo::applet::EnumNameRow> infoEnumNamesOf(ValueNames own, std::span<const ValueNames> shared);

// The same for the applet's profile: its pixel formats, then the family's
// shared rows with the output formats the applet offers in their place.
std::vector<kelo::applet::EnumNameRow> infoEnumNamesOf(const AppletProfile& profile);

// What Info tells of an area applet beside its family's answers.
struct AreaInfoValues {
    int32_t query848; // 0x350
    kelo::applet::InfoBlock (*icon)();
    kelo::applet::InfoBlock (*package)();
    const char* guids[2]; // 0x413, 0x414
    int32_t packageAppletId;
    const char* description;
    const char* properties; // 0x1020
    const char* name;
    const char* version;
    const char* buildVersion; // the version with its build time
    int32_t cameraCount;
    int32_t query2048 = 0x20001; // 0x800
    int32_t portQuery4704 = 10;  // 0x1260, for each port
};

// Info's rows of such an applet, by query code.
constexpr std::array<kelo::applet::InfoRow, 35> areaInfoRows(const AreaInfoValues& v) {
    using kelo::applet::InfoAnswer;
    return {{
        {0x350, InfoAnswer::Result, v.query848},
        {0x410, InfoAnswer::Result, 0},
        {0x411, InfoAnswer::Block, 0, nullptr, v.icon},
        {0x412, InfoAnswer::Block, 0, nullptr, v.package},
        {0x413, InfoAnswer::Text, 0, v.guids[0]},
        {0x414, InfoAnswer::Text, 0, v.guids[1]},
        {0x415, InfoAnswer::Result, 1},
        {0x700, InfoAnswer::Result, v.cameraCount},
        {0x750, InfoAnswer::Result, v.cameraCount},
        {0x760, InfoAnswer::Result, v.cameraCount},
        {0x800, InfoAnswer::Result, v.query2048},
        {0x870, InfoAnswer::Result, 0},
        {0x880, InfoAnswer::Result, v.packageAppletId},
        {0x890, InfoAnswer::Result, 0},
        {0x900, InfoAnswer::WriteZero},
        {0xA00, InfoAnswer::Result, 0},
        {0xB00, InfoAnswer::Result, 1},
        {0xC00, InfoAnswer::Result, 0},
        {0xD00, InfoAnswer::Result, 0},
        {0x1000, InfoAnswer::Text, 0, v.description},
        {0x1010, InfoAnswer::Text, 0, "Capturelets:Area"},
        {0x1020, InfoAnswer::Text, 0, v.properties},
        {0x1030, InfoAnswer::BoardHandle},
        {0x1040, InfoAnswer::PackageHandle},
        {0x1050, InfoAnswer::Text, 0, v.name},
        {0x1060, InfoAnswer::Text, 0, v.version},
        {0x1070, InfoAnswer::Text, 0, v.buildVersion},
        {0x1100, InfoAnswer::EnumValue},
        {0x1200, InfoAnswer::Result, v.cameraCount},
        {0x1210, InfoAnswer::PortResult, 1},
        {0x1220, InfoAnswer::PortResult, 1},
        {0x1230, InfoAnswer::PortIndex},
        {0x1240, InfoAnswer::PortIndex},
        {0x1250, InfoAnswer::PortResult, 1},
        {0x1260, InfoAnswer::PortResult, v.portQuery4704},
    }};
}

} // namespace kelo::features
