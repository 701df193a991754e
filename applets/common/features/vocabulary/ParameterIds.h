// The family's user-parameter ids as an enumeration: Param::FG_WIDTH is the
// id of FG_WIDTH in every applet that has it.
#pragma once

#include <cstdint>

namespace kelo::features {

enum class Param : int32_t {
#define KELO_PARAMETER_ID(name, id) name = id,
#include <features/vocabulary/ParameterIds.def>
#undef KELO_PARAMETER_ID
};

constexpr int32_t idOf(Param p) {
    return static_cast<int32_t>(p);
}

} // namespace kelo::features

namespace kelo::features {

// The family's names with their ids, for checks of an applet's rows.
struct FamilyParameter {
    const char* name;
    int32_t id;
};

inline constexpr FamilyParameter familyParameters[] = {
#define KELO_PARAMETER_ID(name, id) {#name, id},
#include <features/vocabulary/ParameterIds.def>
#undef KELO_PARAMETER_ID
};

constexpr bool sameName(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

// Every row's id is the family's id of its name (rows: name and id fields).
template <typename Rows> constexpr bool rowsUseFamilyIds(const Rows& rows) {
    for (const auto& row : rows) {
        bool found = false;
        for (const FamilyParameter& family : familyParameters) {
            if (sameName(row.name, family.name)) {
                found = family.id == row.id;
                break;
            }
        }
        if (!found) {
            return false;
        }
    }
    return true;
}

} // namespace kelo::features
