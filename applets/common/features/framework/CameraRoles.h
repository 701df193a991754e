// The roles of the internal (QV) parameters the modules use: per camera and
// once per board. A role names the parameter with placeholders; the applet
// base expands it for each camera of the profile when ids are resolved.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace kelo::features {

enum class CameraQv : uint16_t {
#define KELO_CAMERA_ROLE(role) role,
#include <features/framework/CameraRoles.def>
#undef KELO_CAMERA_ROLE
    Count
};

enum class BoardQv : uint16_t {
#define KELO_BOARD_ROLE(role) role,
#include <features/framework/BoardRoles.def>
#undef KELO_BOARD_ROLE
    Count
};

inline constexpr size_t kCameraQvCount = static_cast<size_t>(CameraQv::Count);
inline constexpr size_t kBoardQvCount = static_cast<size_t>(BoardQv::Count);
using CameraQvIds = std::array<int32_t, kCameraQvCount>;

inline constexpr const char* cameraQvRoles[] = {
#define KELO_CAMERA_ROLE(role) #role,
#include <features/framework/CameraRoles.def>
#undef KELO_CAMERA_ROLE
};

inline constexpr const char* boardQvRoles[] = {
#define KELO_BOARD_ROLE(role) #role,
#include <features/framework/BoardRoles.def>
#undef KELO_BOARD_ROLE
};

// The line-scan applets' roles: a camera's line-trigger module and the
// shared trigger I/O block.
enum class LineCameraQv : uint16_t {
#define KELO_LINE_CAMERA_ROLE(role) role,
#define KELO_LINE_BOARD_ROLE(role)
#include <features/linescan/LineScanRoles.def>
#undef KELO_LINE_BOARD_ROLE
#undef KELO_LINE_CAMERA_ROLE
    Count
};

enum class LineBoardQv : uint16_t {
#define KELO_LINE_CAMERA_ROLE(role)
#define KELO_LINE_BOARD_ROLE(role) role,
#include <features/linescan/LineScanRoles.def>
#undef KELO_LINE_BOARD_ROLE
#undef KELO_LINE_CAMERA_ROLE
    Count
};

inline constexpr size_t kLineCameraQvCount = static_cast<size_t>(LineCameraQv::Count);
inline constexpr size_t kLineBoardQvCount = static_cast<size_t>(LineBoardQv::Count);
using LineCameraQvIds = std::array<int32_t, kLineCameraQvCount>;

inline constexpr const char* lineCameraQvRoles[] = {
#define KELO_LINE_CAMERA_ROLE(role) #role,
#define KELO_LINE_BOARD_ROLE(role)
#include <features/linescan/LineScanRoles.def>
#undef KELO_LINE_BOARD_ROLE
#undef KELO_LINE_CAMERA_ROLE
};

inline constexpr const char* lineBoardQvRoles[] = {
#define KELO_LINE_CAMERA_ROLE(role)
#define KELO_LINE_BOARD_ROLE(role) #role,
#include <features/linescan/LineScanRoles.def>
#undef KELO_LINE_BOARD_ROLE
#undef KELO_LINE_CAMERA_ROLE
};

// An applet's own name pattern for a role (same placeholders as the roles).
struct CameraRoleName {
    CameraQv role;
    const char* name;
};

// The name pattern of a role: the applet's row where it has one.
const char* cameraRoleName(std::span<const CameraRoleName> appletNames, CameraQv role);

// Every occurrence of `from` in `text` replaced by `to`.
void replaceAll(std::string& text, const std::string& from, const std::string& to);

// The design's full name of a role: "Device1_" + the role with "ProcessN_"
// the camera's process, "ProcessT_" the trigger process, and "CamN" and
// "ControlN" (and "CamTriggerN") the camera's index in the trigger block.
std::string expandRole(const char* role, int32_t process, int32_t triggerProcess, int32_t camera);

} // namespace kelo::features
