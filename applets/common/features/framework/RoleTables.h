// The tables of the roles of the internal (QV) parameters the modules use, as
// the applet base resolves them: per camera and once per board, each declared
// by its family (the *Roles.def beside the family's modules, assembled by the
// composition in families/CameraRoles.h). A role names the parameter without
// "Device1_", with placeholders the applet base expands for each camera of
// the profile when it resolves the ids of the families the profile lists:
//   "ProcessN_"  the camera's own process,
//   "ProcessT_"  the process of the shared trigger block,
//   "CamN", "ControlN", "CamTriggerN"  the camera's index in the trigger block.
#pragma once

#include <features/framework/Family.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace kelo::features {

// Every family's roles, family by family, enumerated by the composition.
enum class CameraQv : uint16_t;
enum class BoardQv : uint16_t;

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

// The roles of one kind (a camera's or the board's), by role: its name
// pattern, its family, its place among its family's roles and its pulse.
struct RoleTable {
    std::span<const char* const> names;
    std::span<const FamilyId> families;
    std::span<const uint16_t> places;
    std::span<const RolePulse> pulses;
};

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
    std::array<uint16_t, kMaxFamilies> next{};
    for (size_t i = 0; i < N; ++i) {
        places[i] = next[static_cast<size_t>(families[i])]++;
    }
    return places;
}

// An applet's own name pattern for a role (same placeholders as the roles).
struct CameraRoleName {
    CameraQv role;
    const char* name;
};

// The name pattern of a role: the applet's row where it has one, else the
// table's.
const char* cameraRoleName(std::span<const CameraRoleName> appletNames, const RoleTable& roles, CameraQv role);

// Every occurrence of `from` in `text` replaced by `to`.
void replaceAll(std::string& text, const std::string& from, const std::string& to);

// The design's full name of a role: "Device1_" + the role with "ProcessN_"
// the camera's process, "ProcessT_" the trigger process, and "CamN" and
// "ControlN" (and "CamTriggerN") the camera's index in the trigger block.
std::string expandRole(const char* role, int32_t process, int32_t triggerProcess, int32_t camera);

} // namespace kelo::features
