// The white balance's setters and getters.
#pragma once

#include <features/framework/Handlers.h>

#include <span>

namespace kelo::features {

std::span<const HandlerRow> whiteBalanceHandlers();

// A gain coefficient holds 2 integer and 10 fraction bits: steps of 1/1024
// up to 3.9990234375.
inline constexpr double kWhiteBalanceGainStep = 1.0 / 1024;
inline constexpr double kMaxWhiteBalanceGain = 4 - kWhiteBalanceGainStep;

} // namespace kelo::features
