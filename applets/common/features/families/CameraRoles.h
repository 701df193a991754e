// Every family's roles assembled (each family declares its own in the
// *Roles.def beside its modules; FamilyRoles.inc lists them): the role enums
// the modules name, and the tables the applet base resolves them with.
#pragma once

#include <features/families/Families.h>
#include <features/framework/RoleTables.h>

#include <array>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>

namespace kelo::features {

// Every family's roles, family by family (a family's roles follow each
// other).
enum class CameraQv : uint16_t {
// FamilyRoles.inc is expanded with these macros. Only camera roles, both plain and pulse, become
// enumerators, while family rows and board roles expand to nothing.
#define KELO_ROLE_FAMILY(family)
#define KELO_CAMERA_ROLE(role) role,
#define KELO_BOARD_ROLE(role)
#define KELO_CAMERA_PULSE_ROLE(role, pulse) KELO_CAMERA_ROLE(role)
#define KELO_BOARD_PULSE_ROLE(role, pulse) KELO_BOARD_ROLE(role)
#include <features/families/FamilyRoles.inc>
    // Count follows the last camera role, so its value is the number of camera roles.
    Count
};

// Built the same way as CameraQv, but from the board roles only, so Count is the number of board
// roles.
enum class BoardQv : uint16_t {
#define KELO_ROLE_FAMILY(family)
#define KELO_CAMERA_ROLE(role)
#define KELO_BOARD_ROLE(role) role,
#define KELO_CAMERA_PULSE_ROLE(role, pulse) KELO_CAMERA_ROLE(role)
#define KELO_BOARD_PULSE_ROLE(role, pulse) KELO_BOARD_ROLE(role)
#include <features/families/FamilyRoles.inc>
    Count
};

inline constexpr size_t kCameraQvCount = static_cast<size_t>(CameraQv::Count);
inline constexpr size_t kBoardQvCount = static_cast<size_t>(BoardQv::Count);

// Each camera role's name as a string, made by stringizing, in the same order as CameraQv.
// Indexing with a role therefore gives its name.
inline constexpr const char* cameraQvRoles[] = {
#define KELO_ROLE_FAMILY(family)
#define KELO_CAMERA_ROLE(role) #role,
#define KELO_BOARD_ROLE(role)
#define KELO_CAMERA_PULSE_ROLE(role, pulse) KELO_CAMERA_ROLE(role)
#define KELO_BOARD_PULSE_ROLE(role, pulse) KELO_BOARD_ROLE(role)
#include <features/families/FamilyRoles.inc>
};

// The board roles' names, in BoardQv order.
inline constexpr const char* boardQvRoles[] = {
#define KELO_ROLE_FAMILY(family)
#define KELO_CAMERA_ROLE(role)
#define KELO_BOARD_ROLE(role) #role,
#define KELO_CAMERA_PULSE_ROLE(role, pulse) KELO_CAMERA_ROLE(role)
#define KELO_BOARD_PULSE_ROLE(role, pulse) KELO_BOARD_ROLE(role)
#include <features/families/FamilyRoles.inc>
};

// The family of each role: the family its .def file names.
struct RoleMark {
    // True for a row that opens a family's roles. For a role, id is only a placeholder.
    bool family; // a KELO_ROLE_FAMILY row, not a role
    FamilyId id;
};
// One mark for each family row and each camera role, in .inc order. familiesOf turns these marks
// into each role's family.
inline constexpr RoleMark cameraRoleMarks[] = {
#define KELO_ROLE_FAMILY(family) RoleMark{true, FamilyId::family},
#define KELO_CAMERA_ROLE(role) RoleMark{false, FamilyId::Count},
#define KELO_BOARD_ROLE(role)
#define KELO_CAMERA_PULSE_ROLE(role, pulse) KELO_CAMERA_ROLE(role)
#define KELO_BOARD_PULSE_ROLE(role, pulse) KELO_BOARD_ROLE(role)
#include <features/families/FamilyRoles.inc>
};
inline constexpr RoleMark boardRoleMarks[] = {
#define KELO_ROLE_FAMILY(family) RoleMark{true, FamilyId::family},
#define KELO_CAMERA_ROLE(role)
#define KELO_BOARD_ROLE(role) RoleMark{false, FamilyId::Count},
#define KELO_CAMERA_PULSE_ROLE(role, pulse) KELO_CAMERA_ROLE(role)
#define KELO_BOARD_PULSE_ROLE(role, pulse) KELO_BOARD_ROLE(role)
#include <features/families/FamilyRoles.inc>
};
// Each family mark sets the current family, and each role mark takes it, in role order. For
// example, marks {ImagePath, role, role, LineScan, role} give {ImagePath, ImagePath, LineScan}. A
// role before any family row gets Count. The role < Roles test keeps extra role marks from writing
// past the array.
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
// These spot checks confirm that roles from different .def files land in the family that file
// names.
static_assert(cameraRoleFamilies[static_cast<size_t>(CameraQv::ProcessN_Buffer_0_SensorWidth)] == FamilyId::ImagePath,
              "a role belongs to the family its .def file names");
static_assert(cameraRoleFamilies[static_cast<size_t>(CameraQv::ProcessN_Trigger_Trigger_YOffset)] == FamilyId::LineScan,
              "a role belongs to the family its .def file names");
static_assert(boardRoleFamilies[static_cast<size_t>(BoardQv::ProcessT_Trigger_Monitoring_ReadQueueStatus_Status)] ==
                  FamilyId::AreaTrigger,
              "a role belongs to the family its .def file names");

// One pulse entry per camera role in CameraQv order. A plain role gets a default RolePulse, and a
// pulse role gets the pulse its row gives.
inline constexpr RolePulse cameraRolePulses[] = {
#define KELO_ROLE_FAMILY(family)
#define KELO_CAMERA_ROLE(role) RolePulse{},
#define KELO_BOARD_ROLE(role)
#define KELO_CAMERA_PULSE_ROLE(role, pulse) pulse,
#define KELO_BOARD_PULSE_ROLE(role, pulse)
#include <features/families/FamilyRoles.inc>
};
inline constexpr RolePulse boardRolePulses[] = {
#define KELO_ROLE_FAMILY(family)
#define KELO_CAMERA_ROLE(role)
#define KELO_BOARD_ROLE(role) RolePulse{},
#define KELO_CAMERA_PULSE_ROLE(role, pulse)
#define KELO_BOARD_PULSE_ROLE(role, pulse) pulse,
#include <features/families/FamilyRoles.inc>
};
// Each role macro must emit exactly one entry, or indexing these arrays by role would drift.
static_assert(std::size(cameraRolePulses) == kCameraQvCount && std::size(boardRolePulses) == kBoardQvCount,
              "every role has its pulse mark");

// Each role's place, computed by rolePlaces from the families of the roles.
inline constexpr std::array<uint16_t, kCameraQvCount> cameraRolePlaces = rolePlaces(cameraRoleFamilies);
inline constexpr std::array<uint16_t, kBoardQvCount> boardRolePlaces = rolePlaces(boardRoleFamilies);

// The tables the applet base resolves the roles with.
inline constexpr RoleTable cameraRoleTable{cameraQvRoles, cameraRoleFamilies, cameraRolePlaces, cameraRolePulses};
// The names, families, places and pulses are all indexed by BoardQv, so they must stay in that
// order.
inline constexpr RoleTable boardRoleTable{boardQvRoles, boardRoleFamilies, boardRolePlaces, boardRolePulses};

// The name pattern of a camera's role: the applet's row where it has one.
inline const char* cameraRoleName(std::span<const CameraRoleName> appletNames, CameraQv role) {
    // Resolves the name against the camera role table. Board roles have no overload here.
    return cameraRoleName(appletNames, cameraRoleTable, role);
}

} // namespace kelo::features
