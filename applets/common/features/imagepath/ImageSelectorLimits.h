// The image selector's fixed ranges, as its nodes publish them and its
// setters take them: of every period of up to 256 images one passes.
#pragma once

#include <cstdint>

namespace kelo::features {

inline constexpr uint32_t kMinImageSelectPeriod = 1;
inline constexpr uint32_t kMaxImageSelectPeriod = 256;
inline constexpr uint32_t kMaxImageSelect = kMaxImageSelectPeriod - 1;

} // namespace kelo::features
