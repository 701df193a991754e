// DuoAreaBayer's own value names: its Bayer pixel formats. The family's
// shared rows come from the common vocabulary.
#pragma once

#include <features/vocabulary/ValueNameRows.h>

namespace kelo::duoareabayer {

using namespace kelo::features;

// Camera pixel formats: 785 + 16 x pattern (GR, RG, GB, BG) + depth (8, 10, 12, 14 bit).
inline constexpr ValueNameRow pixelFormatRows[] = {
    {"BayerGR8", 785, "BayerGR8"},   {"BayerGR10", 786, "BayerGR10"}, {"BayerGR12", 787, "BayerGR12"},
    {"BayerGR14", 788, "BayerGR14"}, {"BayerRG8", 801, "BayerRG8"},   {"BayerRG10", 802, "BayerRG10"},
    {"BayerRG12", 803, "BayerRG12"}, {"BayerRG14", 804, "BayerRG14"}, {"BayerGB8", 817, "BayerGB8"},
    {"BayerGB10", 818, "BayerGB10"}, {"BayerGB12", 819, "BayerGB12"}, {"BayerGB14", 820, "BayerGB14"},
    {"BayerBG8", 833, "BayerBG8"},   {"BayerBG10", 834, "BayerBG10"}, {"BayerBG12", 835, "BayerBG12"},
    {"BayerBG14", 836, "BayerBG14"},
};

static_assert(std::size(pixelFormatRows) == 16);
static_assert(kelo::applet::valuesAreDistinct(pixelFormatRows));

} // namespace kelo::duoareabayer
