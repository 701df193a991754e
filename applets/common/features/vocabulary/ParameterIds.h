// The family's user-parameter ids as an enumeration: Param::FG_WIDTH is the
// id of FG_WIDTH in every applet that has it.
#pragma once

#include <cstdint>
#include <string_view>

namespace kelo::features {

enum class Param : int32_t {
#define KELO_PARAMETER_ID(name, id) name = id,
#include <features/vocabulary/ParameterIds.def>
#undef KELO_PARAMETER_ID
};

constexpr int32_t idOf(Param p) {
    return static_cast<int32_t>(p);
}

// The family's names with their ids, for checking an applet's own rows.
struct FamilyParameter {
    std::string_view name;
    int32_t id;
};

inline constexpr FamilyParameter familyParameters[] = {
#define KELO_PARAMETER_ID(name, id) {#name, id},
#include <features/vocabulary/ParameterIds.def>
#undef KELO_PARAMETER_ID
};

// The family's name of a parameter, which is also its configuration key.
constexpr std::string_view nameOf(Param p) {
    for (const FamilyParameter& family : familyParameters) {
        if (family.id == idOf(p)) {
            return family.name;
        }
    }
    return {};
}

// Every row's id is the family's id of its name (for static_assert over an
// applet's user-parameter rows, which carry name and id).
template <typename Rows> constexpr bool usesFamilyIds(const Rows& rows) {
    for (const auto& row : rows) {
        bool found = false;
        // Ids first: names are compared only where the id agrees, which keeps
        // the check within the compilers' evaluation limits.
        for (const FamilyParameter& family : familyParameters) {
            if (family.id == row.id && family.name == std::string_view(row.name)) {
                found = true;
            }
        }
        if (!found) {
            return false;
        }
    }
    return true;
}

} // namespace kelo::features
