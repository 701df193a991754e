// DuoAreaBayer's user parameters and the parameter-info tree built from them.
#pragma once

#include "ValueNameTables.h"

#include <features/framework/AreaParameterTree.h>
#include <features/vocabulary/ParameterIds.h>

#include <kelo/applet/ParameterInfoRows.h>
#include <kelo/applet/UserParameters.h>

#include <iterator>

namespace kelo::duoareabayer {

#include <features/framework/UserParameterTable.inc>
static_assert(std::size(userParameters) == 155);

// What the tree takes from the applet's profile values.
inline constexpr kelo::features::AreaTreeValues treeValues{
    .pixelFormats = pixelFormatRows,
    .outputFormats = outputFormatRows,
    .geometry = {},
    .simulator = kelo::features::simulatorNodeValues({}, 4),
    .lookupTable = {16384, 14, 14, 3, 4, {"[red]", "[green]", "[blue]"}, 16384.0},
    .whiteBalanceGains = {kelo::features::Param::FG_SCALINGFACTOR_GREEN, kelo::features::Param::FG_SCALINGFACTOR_RED,
                          kelo::features::Param::FG_SCALINGFACTOR_BLUE},
};

inline constexpr auto tree = kelo::features::areaParameterTree(userParameters, treeValues);
inline constexpr const auto& parameterNodes = tree.nodes;

inline constexpr kelo::applet::PortEntries portEntries[] = {
    {1, static_cast<int16_t>(Row::FG_AREATRIGGERMODE), areaTriggerModeRowsPort1},
};

inline constexpr kelo::applet::ParameterInfoTables parameterInfoTables{tree.categories(), parameterNodes,
                                                                       userParameters, portEntries};

static_assert(std::size(parameterNodes) == 148 && tree.categoryCount == 30);
static_assert(kelo::applet::categoriesAppearInCreationOrder(parameterInfoTables));
static_assert(kelo::applet::nodesMatchParameters(parameterInfoTables));

} // namespace kelo::duoareabayer
