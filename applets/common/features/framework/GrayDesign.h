// The gray designs of the newer generation (one or two cameras, area and
// line scan): one 14-bit to 16-bit table per camera, held by the design in
// several banks LUT_0, LUT_1, ... and switched on and off; mono camera
// formats and gray output formats; no white balance. What differs between
// them (window steps, simulator unit, bank count) stays with the applet.
#pragma once

#include <features/framework/AreaParameterTree.h>
#include <features/framework/CameraRoles.h>
#include <features/vocabulary/GrayValueNameRows.h>

#include <array>
#include <span>

namespace kelo::features {

// Without white balance and with the table's switch: 148 - 3 - 2 + 1.
inline constexpr size_t kGrayAreaNodeCount = 144;

inline constexpr int32_t kMaxGrayLutBanks = 16;

// The kind of design each port's pipeline is, as Info's query 0x1260
// answers it for these designs.
inline constexpr int32_t kGrayDesignPortKind = 9;

// One gray table of 16384 entries, 14 bits in and 16 out, in `banks` banks,
// with the design's switch; the processing gain goes up to 16384.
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

// The role names of a gray design with `banks` banks.
constexpr std::span<const CameraRoleName> grayLutBankRoleNames(int32_t banks) {
    return std::span<const CameraRoleName>(grayLutBankRoles).first(static_cast<size_t>(banks));
}

// A gray area tree: mono and gray formats, no white balance, the table with
// its switch; the simulator's active and passive parts count from 1.
constexpr AreaTreeValues grayAreaTreeValues(const kelo::applet::GeometryProfile& geometry,
                                            const kelo::applet::SimulatorProfile& simulator,
                                            const LookupTableProfile& lookupTable,
                                            kelo::applet::ValueNames outputSources = triggerOutputSourceRows) {
    return AreaTreeValues{.pixelFormats = grayPixelFormatRows,
                          .outputFormats = grayOutputFormatRows,
                          .geometry = geometry,
                          .simulator = simulatorNodeValues(simulator, 1),
                          .lookupTable = lookupTable,
                          .whiteBalanceGains = {},
                          .outputSources = outputSources,
                          .whiteBalance = false};
}

} // namespace kelo::features
