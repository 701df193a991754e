// The family's parameter ids by name, as callers address them, for the tests
// that drive an applet through its exported interface.
#pragma once

#include <cstdint>

namespace kelo::features::test::ids {

#define KELO_PARAMETER_ID(name, id) inline constexpr int32_t name = id;
#include <features/vocabulary/ParameterIds.def>
#undef KELO_PARAMETER_ID

} // namespace kelo::features::test::ids
