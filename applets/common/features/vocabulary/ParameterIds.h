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
