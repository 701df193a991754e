#include <features/framework/AppletDefinitionRows.h>

#include <features/framework/CameraRoles.h>

#include <array>
#include <iterator>
#include <set>

namespace kelo::features {

CameraEventBindings::CameraEventBindings(const AppletProfile& profile, std::span<const EventRow> own,
                                         std::span<const EventRow> shared, std::span<const EventRow> monitor) {
    for (int32_t camera = 0; camera < static_cast<int32_t>(profile.cameraProcesses.size()); ++camera) {
        for (const EventRow& row : own) {
            add(row, profile, camera);
        }
        for (const EventRow& row : shared) {
            add(row, profile, camera);
        }
        for (const EventRow& row : monitor) {
            add(row, profile, camera);
        }
    }
}

void CameraEventBindings::add(const EventRow& row, const AppletProfile& profile, int32_t camera) {
    std::string user = row.userName;
    replaceAll(user, "CAMN", "CAM" + std::to_string(camera));
    replaceAll(user, "PORT_N", "PORT_" + std::to_string(camera));
    names.push_back(std::move(user));
    const char* userName = names.back().c_str();
    names.push_back(expandRole(row.designName, profile.cameraProcesses[static_cast<size_t>(camera)],
                               profile.triggerProcess, camera));
    list.push_back({userName, names.back().c_str()});
}

std::vector<kelo::applet::EnumNameRow> infoEnumNamesOf(ValueNames own, std::span<const ValueNames> shared) {
    std::vector<kelo::applet::EnumNameRow> rows;
    std::set<std::string> seen;
    auto addAll = [&](ValueNames names) {
        for (const kelo::applet::ValueNameRow& row : names) {
            if (seen.insert(row.symbol).second) {
                rows.push_back({row.symbol, row.value});
            }
        }
    };
    addAll(own);
    for (ValueNames names : shared) {
        addAll(names);
    }
    return rows;
}

std::vector<kelo::applet::EnumNameRow> infoEnumNamesOf(const AppletProfile& profile) {
    // Without a camera that may follow another, no port offers the
    // synchronized mode; a one-camera design names only its own generators.
    const bool following = profile.followingCamera >= 0 || profile.trigger.followingCameras != 0;
    std::array<ValueNames, sharedInfoValueNames.size()> shared = sharedInfoValueNames;
    for (ValueNames& names : shared) {
        if (names.data() == std::data(outputFormatRows)) {
            names = outputFormatsOf(profile);
        } else if (names.data() == std::data(areaTriggerModeRowsPort1) && !following) {
            names = areaTriggerModeRowsPort0;
        } else if (names.data() == std::data(triggerOutputSourceRows)) {
            names = profile.triggerOutputSources;
        }
    }
    return infoEnumNamesOf(profile.pixelFormats, shared);
}

} // namespace kelo::features
