// SoloAreaBayer's tables: its user parameters, its QV names and the
// parameter-info tree of its one port, built from them with the numbers of
// its profile.
#pragma once

#include <features/families/AreaParameterTree.h>
#include <features/vocabulary/ParameterIds.h>
#include <features/whitebalance/BayerPhase.h>

#include <kelo/applet/ParameterInfoRows.h>
#include <kelo/applet/QvParameters.h>
#include <kelo/applet/UserParameters.h>

#include <cstdint>
#include <iterator>

namespace kelo::soloareabayer {

// QV parameters: one enumerator per parameter (the accessor family's keys),
// in the order their ids are resolved. The modules reach them by role; the
// base matches roles to these names for the camera.
#include <kelo/applet/QvTableBody.h>

static_assert(std::size(qvNames) == 164, "QvParameters.def: SoloAreaBayer's design names 164 QV parameters");
// 136 writers and 40 readers; 12 names are both.
static_assert(kelo::applet::countQvDirection(qvNames, kelo::applet::QvDirection::Write) == 136,
              "QvParameters.def: 136 of its names are written");
static_assert(kelo::applet::countQvDirection(qvNames, kelo::applet::QvDirection::Read) == 40,
              "QvParameters.def: 40 of its names are read");

#include <features/framework/UserParameterTable.inc>
static_assert(std::size(userParameters) == 155, "UserParameters.def: SoloAreaBayer has 155 user parameters");

// One camera over four links: a 32-pixel horizontal step up to 32704 pixels.
inline constexpr kelo::features::GeometryProfile kGeometry{
    .maxLineEnd = 32704, .minSensorWidth = 64, .maxSensorWidth = 32704, .minWidth = 64, .horizontalStep = 32};

// The four links carry 2.5 GPixel/s; the simulator works in units of 20
// pixels and starts on that unit.
inline constexpr kelo::features::SimulatorProfile kSimulator{.granularity = 20,
                                                             .maxLinePixels = 57240,
                                                             .pixelClock = 2.5e9,
                                                             .otherModesPixelFrequency = 2500.0,
                                                             .nodePixelFrequencyLimit = 2500.0,
                                                             .startWidth = 1040};

// Eight banks of each colour, 14 bits in and out.
inline constexpr kelo::features::LookupTableProfile kLookupTable{16384,  14, 14, 3, 8, {"[red]", "[green]", "[blue]"},
                                                                 16384.0};

inline constexpr kelo::features::ParameterTreeValues treeValues{
    .pixelFormats = kelo::features::bayerPixelFormatRows,
    .outputFormats = kelo::features::outputFormatRows,
    .geometry = kGeometry,
    .simulator = kelo::features::simulatorNodeValues(kSimulator, 4),
    .lookupTable = kLookupTable,
    .whiteBalanceGains = {kelo::features::Param::FG_SCALINGFACTOR_GREEN, kelo::features::Param::FG_SCALINGFACTOR_RED,
                          kelo::features::Param::FG_SCALINGFACTOR_BLUE},
    // Only camera A's pulse-form generators exist.
    .outputSources = kelo::features::triggerOutputSourceRowsOneCamera,
};

inline constexpr auto tree = kelo::features::areaParameterTree(userParameters, treeValues);

#include <features/framework/ParameterInfoTables.inc>

} // namespace kelo::soloareabayer
