/*
 * Expands event patterns into per-camera bindings and merges value-name tables into Info's symbol
 * list. Bindings hold c_str pointers into a deque of names, which keeps earlier strings in place
 * as more are appended.
 */
#include <features/framework/AppletDefinitionRows.h>

#include <features/framework/RoleTables.h>

#include <array>
#include <iterator>
#include <set>

namespace kelo::features {

// Camera-major order: camera 0's own, shared and monitor rows, then camera 1's, and so on.
CameraEventBindings::CameraEventBindings(const AppletFrame& frame, std::span<const EventRow> own,
                                         std::span<const EventRow> shared, std::span<const EventRow> monitor) {
    for (int32_t camera = 0; camera < static_cast<int32_t>(frame.cameraProcesses.size()); ++camera) {
        for (const EventRow& row : own) {
            add(row, frame, camera);
        }
        for (const EventRow& row : shared) {
            add(row, frame, camera);
        }
        for (const EventRow& row : monitor) {
            add(row, frame, camera);
        }
    }
}

void CameraEventBindings::add(const EventRow& row, const AppletFrame& frame, int32_t camera) {
    std::string user = row.userName;
    // Both patterns take the camera index: camera 1 turns "CAMN" into "CAM1" and "PORT_N" into
    // "PORT_1".
    replaceAll(user, "CAMN", "CAM" + std::to_string(camera));
    replaceAll(user, "PORT_N", "PORT_" + std::to_string(camera));
    names.push_back(std::move(user));
    // Taken before the design name is pushed; deque push_back leaves existing elements where they
    // are.
    const char* userName = names.back().c_str();
    names.push_back(
        expandRole(row.designName, frame.cameraProcesses[static_cast<size_t>(camera)], frame.triggerProcess, camera));
    list.push_back({userName, names.back().c_str()});
}

std::vector<kelo::applet::EnumNameRow> infoEnumNamesOf(ValueNames own, std::span<const ValueNames> shared) {
    std::vector<kelo::applet::EnumNameRow> rows;
    std::set<std::string> seen;
    auto addAll = [&](ValueNames names) {
        for (const kelo::applet::ValueNameRow& row : names) {
            // A symbol seen before is dropped, so the applet's own rows and earlier tables win.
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

} // namespace kelo::features
