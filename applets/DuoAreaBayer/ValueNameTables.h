// DuoAreaBayer's own value names: the Bayer pixel formats. The family's
// shared rows come from the common vocabulary.
#pragma once

#include <features/colour/BayerPhase.h>
#include <features/vocabulary/ValueNameRows.h>

namespace kelo::duoareabayer {

using namespace kelo::features;

inline constexpr const auto& pixelFormatRows = bayerPixelFormatRows;

} // namespace kelo::duoareabayer
