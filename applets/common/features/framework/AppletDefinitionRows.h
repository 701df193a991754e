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

// What tells one applet of the 2019 family from another in Info; the codes
// and the rest of the answers are the family's.
struct InfoIdentity {
    int32_t answer848;  // 0x350
    int32_t answer2816; // 0xB00
    int32_t packageAppletId;
    int32_t portCount;
    const char* firstIdentifier;  // 0x413
    const char* secondIdentifier; // 0x414
    const char* description;      // 0x1000
    const char* category;         // 0x1010
    const char* classes;          // 0x1020
    const char* name;             // 0x1050
    const char* version;          // 0x1060
    const char* buildVersion;     // 0x1070
    kelo::applet::InfoBlock (*icon)();
    kelo::applet::InfoBlock (*package)();
};

constexpr std::array<kelo::applet::InfoRow, 35> familyInfoRows(const InfoIdentity& id) {
    using kelo::applet::InfoAnswer;
    return {{
        {0x350, InfoAnswer::Result, id.answer848},
        {0x410, InfoAnswer::Result, 0},
        {0x411, InfoAnswer::Block, 0, nullptr, id.icon},
        {0x412, InfoAnswer::Block, 0, nullptr, id.package},
        {0x413, InfoAnswer::Text, 0, id.firstIdentifier},
        {0x414, InfoAnswer::Text, 0, id.secondIdentifier},
        {0x415, InfoAnswer::Result, 1},
        {0x700, InfoAnswer::Result, 2},
        {0x750, InfoAnswer::Result, 2},
        {0x760, InfoAnswer::Result, 2},
        {0x800, InfoAnswer::Result, 0x20001},
        {0x870, InfoAnswer::Result, 0},
        {0x880, InfoAnswer::Result, id.packageAppletId},
        {0x890, InfoAnswer::Result, 0},
        {0x900, InfoAnswer::WriteZero},
        {0xA00, InfoAnswer::Result, 0},
        {0xB00, InfoAnswer::Result, id.answer2816},
        {0xC00, InfoAnswer::Result, 0},
        {0xD00, InfoAnswer::Result, 0},
        {0x1000, InfoAnswer::Text, 0, id.description},
        {0x1010, InfoAnswer::Text, 0, id.category},
        {0x1020, InfoAnswer::Text, 0, id.classes},
        {0x1030, InfoAnswer::BoardHandle},
        {0x1040, InfoAnswer::PackageHandle},
        {0x1050, InfoAnswer::Text, 0, id.name},
        {0x1060, InfoAnswer::Text, 0, id.version},
        {0x1070, InfoAnswer::Text, 0, id.buildVersion},
        {0x1100, InfoAnswer::EnumValue},
        {0x1200, InfoAnswer::Result, id.portCount},
        {0x1210, InfoAnswer::PortResult, 1},
        {0x1220, InfoAnswer::PortResult, 1},
        {0x1230, InfoAnswer::PortIndex},
        {0x1240, InfoAnswer::PortIndex},
        {0x1250, InfoAnswer::PortResult, 1},
        {0x1260, InfoAnswer::PortResult, 10},
    }};
}

// The symbols of the applet's own rows and then of the shared rows, each
// name once (the first value it is listed with).
std::vector<kelo::applet::EnumNameRow> infoEnumNamesOf(ValueNames own, std::span<const ValueNames> shared);

} // namespace kelo::features
