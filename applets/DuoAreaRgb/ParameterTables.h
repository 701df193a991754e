// DuoAreaRgb's user parameters, its QV names and the parameter-info tree
// built from them with the numbers of its profile.
#pragma once

#include "ValueNameTables.h"

#include <features/framework/AreaParameterTree.h>
#include <features/vocabulary/ParameterIds.h>

#include <kelo/applet/ParameterInfoRows.h>
#include <kelo/applet/QvParameters.h>
#include <kelo/applet/UserParameters.h>

#include <iterator>

namespace kelo::duoareargb {

#include <features/framework/UserParameterTable.inc>
static_assert(std::size(userParameters) == 155);

// The design's names in the order their ids are resolved.
inline constexpr kelo::applet::QvName qvNames[] = {
#define KELO_QV(name, direction) {"Device1_" #name, kelo::applet::QvDirection::direction},
#include "QvParameters.def"
#undef KELO_QV
};
static_assert(std::size(qvNames) == 255);
static_assert(kelo::applet::countQvDirection(qvNames, kelo::applet::QvDirection::Write) == 216);
static_assert(kelo::applet::countQvDirection(qvNames, kelo::applet::QvDirection::Read) == 62);

// The numbers the modules and the tree share.
inline constexpr kelo::applet::GeometryProfile kGeometry{
    .minSensorWidth = 8, .minWidth = 8, .minHeight = 1, .horizontalStep = 4};

// Groups of 8 pixels a tick; the pixel-rate bound is the largest double
// below 1e9, and the pixel frequency outside its own mode reads as the
// largest double below 1000.
inline constexpr kelo::applet::SimulatorProfile kSimulator{.granularity = 8,
                                                           .maxLinePixels = 61440,
                                                           .pixelClock = 999999999.9999999,
                                                           .otherModesPixelFrequency = 999.9999999999999,
                                                           .nodePixelFrequencyLimit = 999.9999999999999};

// Two banks of 10-bit tables per colour, written R, G, B bank by bank.
inline constexpr kelo::features::LookupTableProfile kLookupTable{
    1024, 10, 10, 3, 2, {"[red]", "[green]", "[blue]"}, 1024.0,
};

inline constexpr kelo::features::AreaTreeValues treeValues{
    .pixelFormats = pixelFormatRows,
    .outputFormats = rgbOutputFormatRows,
    .geometry = kGeometry,
    .simulator = kelo::features::simulatorNodeValues(kSimulator, 1),
    .lookupTable = kLookupTable,
    .whiteBalanceGains = {kelo::features::Param::FG_SCALINGFACTOR_RED, kelo::features::Param::FG_SCALINGFACTOR_BLUE,
                          kelo::features::Param::FG_SCALINGFACTOR_GREEN},
};

inline constexpr auto tree = kelo::features::areaParameterTree(userParameters, treeValues);
inline constexpr const auto& parameterNodes = tree.nodes;

inline constexpr kelo::applet::PortEntries portEntries[] = {
    {1, kelo::features::parameterIndex(userParameters, kelo::features::Param::FG_AREATRIGGERMODE),
     kelo::features::areaTriggerModeRowsPort1},
};

inline constexpr kelo::applet::ParameterInfoTables parameterInfoTables{tree.categories(), parameterNodes,
                                                                       userParameters, portEntries};

static_assert(kelo::applet::categoriesAppearInCreationOrder(parameterInfoTables));
static_assert(kelo::applet::nodesMatchParameters(parameterInfoTables));

} // namespace kelo::duoareargb
