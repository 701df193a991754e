// DuoAreaBayer's tables: its user parameters, its QV names, its own value
// names and the parameter-info tree built from them.
#pragma once

#include <features/families/AreaParameterTree.h>
#include <features/vocabulary/ParameterIds.h>
#include <features/vocabulary/ValueNameRows.h>
#include <features/whitebalance/BayerPhase.h>

#include <kelo/applet/ParameterInfoRows.h>
#include <kelo/applet/QvParameters.h>
#include <kelo/applet/UserParameters.h>

#include <array>
#include <cstdint>
#include <iterator>

namespace kelo::duoareabayer {

using namespace kelo::features;

// QV parameters: one enumerator per parameter (the accessor family's keys),
// in the order their ids are resolved. The modules reach them by role; the
// base matches roles to these names per camera.
#include <kelo/applet/QvTableBody.h>

inline constexpr size_t kQvCount = std::size(qvNames);
static_assert(kQvCount == 271, "QvParameters.def: DuoAreaBayer's design names 271 QV parameters");

// Every QV parameter is written, read or both: 232 writers, 62 readers.
static_assert(kelo::applet::countQvDirection(qvNames, kelo::applet::QvDirection::Write) == 232,
              "QvParameters.def: 232 of its names are written");
static_assert(kelo::applet::countQvDirection(qvNames, kelo::applet::QvDirection::Read) == 62,
              "QvParameters.def: 62 of its names are read");

// The applet's own value names are the Bayer pixel formats; the family's
// shared rows come from the common vocabulary.
inline constexpr const auto& pixelFormatRows = bayerPixelFormatRows;

#include <features/framework/UserParameterTable.inc>
static_assert(std::size(userParameters) == 155, "UserParameters.def: DuoAreaBayer has 155 user parameters");

// What the tree takes from the applet's profile values.
inline constexpr kelo::features::ParameterTreeValues treeValues{
    .pixelFormats = pixelFormatRows,
    .outputFormats = outputFormatRows,
    .geometry = {},
    .simulator = kelo::features::simulatorNodeValues({}, 4),
    .lookupTable = {16384, 14, 14, 3, 4, {"[red]", "[green]", "[blue]"}, 16384.0},
    .whiteBalanceGains = {kelo::features::Param::FG_SCALINGFACTOR_GREEN, kelo::features::Param::FG_SCALINGFACTOR_RED,
                          kelo::features::Param::FG_SCALINGFACTOR_BLUE},
};

inline constexpr auto tree = kelo::features::areaParameterTree(userParameters, treeValues);

inline constexpr kelo::applet::PortEntries portEntries[] = {
    {1, static_cast<int16_t>(Row::FG_AREATRIGGERMODE), areaTriggerModeRowsPort1},
};

#define KELO_PORT_ENTRIES portEntries
#include <features/framework/ParameterInfoTables.inc>

static_assert(std::size(parameterNodes) == 148 && tree.categoryCount == 30,
              "the parameter-info tree: 148 nodes in 30 categories");

} // namespace kelo::duoareabayer
