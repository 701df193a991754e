// SoloAreaBayer's user parameters and the parameter-info tree of its one
// port, built from them with the numbers of its profile.
#pragma once

#include <features/framework/AreaParameterTree.h>
#include <features/colour/BayerPhase.h>
#include <features/vocabulary/ParameterIds.h>

#include <kelo/applet/ParameterInfoRows.h>
#include <kelo/applet/UserParameters.h>

#include <iterator>

namespace kelo::soloareabayer {

#include <features/framework/UserParameterTable.inc>
static_assert(std::size(userParameters) == 155);

// One camera over four links: a 32-pixel horizontal step up to 32704 pixels.
inline constexpr kelo::applet::GeometryProfile kGeometry{
    .maxLineEnd = 32704, .minSensorWidth = 64, .maxSensorWidth = 32704, .minWidth = 64, .horizontalStep = 32};

// The four links carry 2.5 GPixel/s; the simulator works in units of 20
// pixels and starts on that unit.
inline constexpr kelo::applet::SimulatorProfile kSimulator{.granularity = 20,
                                                           .maxLinePixels = 57240,
                                                           .pixelClock = 2.5e9,
                                                           .otherModesPixelFrequency = 2500.0,
                                                           .nodePixelFrequencyLimit = 2500.0,
                                                           .startWidth = 1040};

// Eight banks of each colour, 14 bits in and out.
inline constexpr kelo::features::LookupTableProfile kLookupTable{16384,  14, 14, 3, 8, {"[red]", "[green]", "[blue]"},
                                                                 16384.0};

inline constexpr kelo::features::AreaTreeValues treeValues{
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
inline constexpr const auto& parameterNodes = tree.nodes;

inline constexpr kelo::applet::ParameterInfoTables parameterInfoTables{tree.categories(), parameterNodes,
                                                                       userParameters};
static_assert(kelo::applet::categoriesAppearInCreationOrder(parameterInfoTables));
static_assert(kelo::applet::nodesMatchParameters(parameterInfoTables));

} // namespace kelo::soloareabayer
