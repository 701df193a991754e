// The roles of the internal (QV) parameters the modules use: per camera and
// once per board, each declared by its family (the *Roles.def beside the
// family's modules). A role names the parameter without "Device1_", with
// placeholders the applet base expands for each camera of the profile when it
// resolves the ids of the families the profile lists:
//   "ProcessN_"  the camera's own process,
//   "ProcessT_"  the process of the shared trigger block,
//   "CamN", "ControlN", "CamTriggerN"  the camera's index in the trigger block.
#pragma once

#include <features/framework/Family.h>

#include <array>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>

namespace kelo::features {

// Every family's roles, family by family (a family's roles follow each
// other).
enum class CameraQv : uint16_t {
#define KELO_ROLE_FAMILY(family)
#define KELO_CAMERA_ROLE(role) role,
#define KELO_BOARD_ROLE(role)
#define KELO_CAMERA_PULSE_ROLE(role, pulse) KELO_CAMERA_ROLE(role)
#define KELO_BOARD_PULSE_ROLE(role, pulse) KELO_BOARD_ROLE(role)
#include <features/framework/FamilyRoles.inc>
    Count
};

enum class BoardQv : uint16_t {
#define KELO_ROLE_FAMILY(family)
#define KELO_CAMERA_ROLE(role)
#define KELO_BOARD_ROLE(role) role,
#define KELO_CAMERA_PULSE_ROLE(role, pulse) KELO_CAMERA_ROLE(role)
#define KELO_BOARD_PULSE_ROLE(role, pulse) KELO_BOARD_ROLE(role)
#include <features/framework/FamilyRoles.inc>
    Count
};

inline constexpr size_t kCameraQvCount = static_cast<size_t>(CameraQv::Count);
inline constexpr size_t kBoardQvCount = static_cast<size_t>(BoardQv::Count);

inline constexpr const char* cameraQvRoles[] = {
#define KELO_ROLE_FAMILY(family)
#define KELO_CAMERA_ROLE(role) #role,
#define KELO_BOARD_ROLE(role)
#define KELO_CAMERA_PULSE_ROLE(role, pulse) KELO_CAMERA_ROLE(role)
#define KELO_BOARD_PULSE_ROLE(role, pulse) KELO_BOARD_ROLE(role)
#include <features/framework/FamilyRoles.inc>
};

inline constexpr const char* boardQvRoles[] = {
#define KELO_ROLE_FAMILY(family)
#define KELO_CAMERA_ROLE(role)
#define KELO_BOARD_ROLE(role) #role,
#define KELO_CAMERA_PULSE_ROLE(role, pulse) KELO_CAMERA_ROLE(role)
#define KELO_BOARD_PULSE_ROLE(role, pulse) KELO_BOARD_ROLE(role)
#include <features/framework/FamilyRoles.inc>
};

// The family of each role: the family its .def file names.
struct RoleMark {
    bool family; // a KELO_ROLE_FAMILY row, not a role
    FamilyId id;
};
inline constexpr RoleMark cameraRoleMarks[] = {
#define KELO_ROLE_FAMILY(family) RoleMark{true, FamilyId::family},
#define KELO_CAMERA_ROLE(role) RoleMark{false, FamilyId::Count},
#define KELO_BOARD_ROLE(role)
#define KELO_CAMERA_PULSE_ROLE(role, pulse) KELO_CAMERA_ROLE(role)
#define KELO_BOARD_PULSE_ROLE(role, pulse) KELO_BOARD_ROLE(role)
#include <features/framework/FamilyRoles.inc>
};
inline constexpr RoleMark boardRoleMarks[] = {
#define KELO_ROLE_FAMILY(family) RoleMark{true, FamilyId::family},
#define KELO_CAMERA_ROLE(role)
#define KELO_BOARD_ROLE(role) RoleMark{false, FamilyId::Count},
#define KELO_CAMERA_PULSE_ROLE(role, pulse) KELO_CAMERA_ROLE(role)
#define KELO_BOARD_PULSE_ROLE(role, pulse) KELO_BOARD_ROLE(role)
#include <features/framework/FamilyRoles.inc>
};
template <size_t Roles, size_t N> constexpr std::array<FamilyId, Roles> familiesOf(const RoleMark (&marks)[N]) {
    std::array<FamilyId, Roles> families{};
    FamilyId current = FamilyId::Count;
    size_t role = 0;
    for (const RoleMark& mark : marks) {
        if (mark.family) {
            current = mark.id;
        } else if (role < Roles) {
            families[role++] = current;
        }
    }
    return families;
}
inline constexpr std::array<FamilyId, kCameraQvCount> cameraRoleFamilies = familiesOf<kCameraQvCount>(cameraRoleMarks);
inline constexpr std::array<FamilyId, kBoardQvCount> boardRoleFamilies = familiesOf<kBoardQvCount>(boardRoleMarks);
static_assert(cameraRoleFamilies[static_cast<size_t>(CameraQv::ProcessN_Buffer_0_SensorWidth)] == FamilyId::ImagePath,
              "a role belongs to the family its .def file names");
static_assert(cameraRoleFamilies[static_cast<size_t>(CameraQv::ProcessN_Trigger_Trigger_YOffset)] == FamilyId::LineScan,
              "a role belongs to the family its .def file names");
static_assert(boardRoleFamilies[static_cast<size_t>(BoardQv::ProcessT_Trigger_Monitoring_ReadQueueStatus_Status)] ==
                  FamilyId::AreaTrigger,
              "a role belongs to the family its .def file names");

// The registers whose writes send a pulse, as their family declares them
// (KELO_CAMERA_PULSE_ROLE, KELO_BOARD_PULSE_ROLE): a write back after a
// failure never sends one again (kelo::core::DesignValueRecord).
struct RolePulse {
    bool pulses = false;
    bool everyWrite = false; // every write acts, whatever its value
    uint32_t value = 0;      // else the value that pulses (the others are levels)
};
constexpr RolePulse pulseOnValue(uint32_t value) {
    return {true, false, value};
}
inline constexpr RolePulse kPulseOnEveryWrite{true, true, 0};

inline constexpr RolePulse cameraRolePulses[] = {
#define KELO_ROLE_FAMILY(family)
#define KELO_CAMERA_ROLE(role) RolePulse{},
#define KELO_BOARD_ROLE(role)
#define KELO_CAMERA_PULSE_ROLE(role, pulse) pulse,
#define KELO_BOARD_PULSE_ROLE(role, pulse)
#include <features/framework/FamilyRoles.inc>
};
inline constexpr RolePulse boardRolePulses[] = {
#define KELO_ROLE_FAMILY(family)
#define KELO_CAMERA_ROLE(role)
#define KELO_BOARD_ROLE(role) RolePulse{},
#define KELO_CAMERA_PULSE_ROLE(role, pulse)
#define KELO_BOARD_PULSE_ROLE(role, pulse) pulse,
#include <features/framework/FamilyRoles.inc>
};
static_assert(std::size(cameraRolePulses) == kCameraQvCount && std::size(boardRolePulses) == kBoardQvCount,
              "every role has its pulse mark");

// How many roles a family has, and each role's place among its family's.
template <size_t N> constexpr size_t roleCount(const std::array<FamilyId, N>& families, FamilyId family) {
    size_t count = 0;
    for (FamilyId each : families) {
        count += each == family ? 1 : 0;
    }
    return count;
}
template <size_t N> constexpr std::array<uint16_t, N> rolePlaces(const std::array<FamilyId, N>& families) {
    std::array<uint16_t, N> places{};
    std::array<uint16_t, kFamilyCount> next{};
    for (size_t i = 0; i < N; ++i) {
        places[i] = next[static_cast<size_t>(families[i])]++;
    }
    return places;
}
inline constexpr std::array<uint16_t, kCameraQvCount> cameraRolePlaces = rolePlaces(cameraRoleFamilies);
inline constexpr std::array<uint16_t, kBoardQvCount> boardRolePlaces = rolePlaces(boardRoleFamilies);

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
