// The camera port's acquisition timeout: the seconds the SDK waits for an
// image, as the node publishes them and the setter takes them.
#pragma once

#include <cstdint>

namespace kelo::features {

inline constexpr uint32_t kMinTimeoutSeconds = 2;
inline constexpr uint32_t kMaxTimeoutSeconds = 2147483646;

} // namespace kelo::features
