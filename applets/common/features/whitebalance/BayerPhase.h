// The Bayer colour stage of an area pipeline: the camera's Bayer pixel
// formats, where the white balance sits, and the phase of the first pixel,
// which follows the pixel format's pattern, the window and the mirror.
#pragma once

#include <features/families/ComposedApplet.h>

namespace kelo::features {

// Camera pixel formats: 785 + 16 x pattern (GR, RG, GB, BG) + depth (8, 10, 12, 14 bit).
inline constexpr ValueNameRow bayerPixelFormatRows[] = {
    {"BayerGR8", 785, "BayerGR8"},   {"BayerGR10", 786, "BayerGR10"}, {"BayerGR12", 787, "BayerGR12"},
    {"BayerGR14", 788, "BayerGR14"}, {"BayerRG8", 801, "BayerRG8"},   {"BayerRG10", 802, "BayerRG10"},
    {"BayerRG12", 803, "BayerRG12"}, {"BayerRG14", 804, "BayerRG14"}, {"BayerGB8", 817, "BayerGB8"},
    {"BayerGB10", 818, "BayerGB10"}, {"BayerGB12", 819, "BayerGB12"}, {"BayerGB14", 820, "BayerGB14"},
    {"BayerBG8", 833, "BayerBG8"},   {"BayerBG10", 834, "BayerBG10"}, {"BayerBG12", 835, "BayerBG12"},
    {"BayerBG14", 836, "BayerBG14"},
};

static_assert(std::size(bayerPixelFormatRows) == 16, "bayerPixelFormatRows: four phases, four depths each");
static_assert(kelo::applet::valuesAreDistinct(bayerPixelFormatRows));

// The white balance sits in the Bayer stage.
inline constexpr CameraRoleName bayerWhiteBalanceRoleNames[] = {
    {CameraQv::WhiteBalanceGreenCoefficient, "ProcessN_Bayer_White_GreenCoefficient"},
    {CameraQv::WhiteBalanceRedCoefficient, "ProcessN_Bayer_White_RedCoefficient"},
    {CameraQv::WhiteBalanceBlueCoefficient, "ProcessN_Bayer_White_BlueCoefficient"},
};

// A new pixel format: remembers its pattern and writes the phase.
void acceptBayerPixelFormat(Applet& applet, const Camera& camera, int32_t format, int32_t vantagePoint,
                            kelo::features::Rollback& rollback);
// The window or the vantage point changed: the remembered pattern's phase.
void bayerWindowChanged(Applet& applet, const Camera& camera, int32_t vantagePoint, kelo::features::Rollback& rollback);

// The white balance hooks of a Bayer pipeline whose design starts with
// pattern 2.
inline constexpr WhiteBalanceHooks bayerWhiteBalanceHooks{&acceptBayerPixelFormat, &bayerWindowChanged, 2};

} // namespace kelo::features
