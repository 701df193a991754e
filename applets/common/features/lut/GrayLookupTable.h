// The lookup table of the gray designs of the newer generation (one or two
// cameras, area and line scan): one table of 16384 entries per camera, 14
// bits in and 16 out, which the design holds in several banks LUT_0,
// LUT_1, ... and switches on and off.
#pragma once

#include <features/families/CameraRoles.h>
#include <features/lut/LookupTable.h>

#include <cstdint>
#include <span>

namespace kelo::features {

inline constexpr int32_t kMaxGrayLutBanks = 16;

// The table in `banks` banks, with the design's switch; "[gray]" files; the
// processing gain goes up to 16384.
constexpr LookupTableProfile grayLookupTable(int32_t banks) {
    return LookupTableProfile{.entryCount = 16384,
                              .bitsIn = 14,
                              .bitsOut = 16,
                              .colourCount = 1,
                              .bankCount = banks,
                              .sections = {"[gray]", nullptr, nullptr},
                              .maxProcessingGain = 16384.0,
                              .enableSwitch = true};
}

// The gray banks by the family's bank roles: a one-colour table takes the
// roles in their order (bank k is role k), so role k names LUT_k.
inline constexpr CameraRoleName grayLutBankRoles[kMaxGrayLutBanks] = {
    {CameraQv::ProcessN_LookupTable_R_0_LUTcontent, "ProcessN_LookupTable_LUT_0_LUTcontent"},
    {CameraQv::ProcessN_LookupTable_G_0_LUTcontent, "ProcessN_LookupTable_LUT_1_LUTcontent"},
    {CameraQv::ProcessN_LookupTable_B_0_LUTcontent, "ProcessN_LookupTable_LUT_2_LUTcontent"},
    {CameraQv::ProcessN_LookupTable_R_1_LUTcontent, "ProcessN_LookupTable_LUT_3_LUTcontent"},
    {CameraQv::ProcessN_LookupTable_G_1_LUTcontent, "ProcessN_LookupTable_LUT_4_LUTcontent"},
    {CameraQv::ProcessN_LookupTable_B_1_LUTcontent, "ProcessN_LookupTable_LUT_5_LUTcontent"},
    {CameraQv::ProcessN_LookupTable_R_2_LUTcontent, "ProcessN_LookupTable_LUT_6_LUTcontent"},
    {CameraQv::ProcessN_LookupTable_G_2_LUTcontent, "ProcessN_LookupTable_LUT_7_LUTcontent"},
    {CameraQv::ProcessN_LookupTable_B_2_LUTcontent, "ProcessN_LookupTable_LUT_8_LUTcontent"},
    {CameraQv::ProcessN_LookupTable_R_3_LUTcontent, "ProcessN_LookupTable_LUT_9_LUTcontent"},
    {CameraQv::ProcessN_LookupTable_G_3_LUTcontent, "ProcessN_LookupTable_LUT_10_LUTcontent"},
    {CameraQv::ProcessN_LookupTable_B_3_LUTcontent, "ProcessN_LookupTable_LUT_11_LUTcontent"},
    {CameraQv::ProcessN_LookupTable_R_4_LUTcontent, "ProcessN_LookupTable_LUT_12_LUTcontent"},
    {CameraQv::ProcessN_LookupTable_G_4_LUTcontent, "ProcessN_LookupTable_LUT_13_LUTcontent"},
    {CameraQv::ProcessN_LookupTable_B_4_LUTcontent, "ProcessN_LookupTable_LUT_14_LUTcontent"},
    {CameraQv::ProcessN_LookupTable_R_5_LUTcontent, "ProcessN_LookupTable_LUT_15_LUTcontent"},
};

// The role names of a gray design with `banks` banks (at most 16).
constexpr std::span<const CameraRoleName> grayLutBankRoleNames(int32_t banks) {
    return std::span<const CameraRoleName>(grayLutBankRoles).first(static_cast<size_t>(banks));
}

} // namespace kelo::features
