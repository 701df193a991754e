/*
 * Looks up a camera role's name pattern, where an applet's own rows take priority over the shared
 * table. It also expands a pattern into the full design name.
 */
#include <features/framework/RoleTables.h>

namespace kelo::features {

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a `to` that contains `from` is not scanned
    // again.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

const char* cameraRoleName(std::span<const CameraRoleName> appletNames, const RoleTable& roles, CameraQv role) {
    for (const CameraRoleName& row : appletNames) {
        if (row.role == role) {
            return row.name;
        }
    }
    // The fallback indexes the table by the role's value, so that value must be below
    // names.size().
    return roles.names[static_cast<size_t>(role)];
}

std::string expandRole(const char* role, int32_t process, int32_t triggerProcess, int32_t camera) {
    std::string name = role;
    if (name.starts_with("ProcessN_")) {
        name.replace(0, 9, "Process" + std::to_string(process) + "_");
    } else if (name.starts_with("ProcessT_")) {
        name.replace(0, 9, "Process" + std::to_string(triggerProcess) + "_");
    }
    replaceAll(name, "CamTriggerN", "CamTrigger" + std::to_string(camera));
    replaceAll(name, "CamN", "Cam" + std::to_string(camera));
    replaceAll(name, "ControlN", "Control" + std::to_string(camera));
    // For example, "ProcessN_CamN_Width" with process 0 and camera 1 becomes
    // "Device1_Process0_Cam1_Width".
    return "Device1_" + name;
}

} // namespace kelo::features
