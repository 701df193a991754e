// DuoAreaRgb's user parameters, its QV names and the parameter-info tree
// built from them with the numbers of its profile.
#pragma once

#include <features/designs/RgbDesign.h>
#include <features/vocabulary/ParameterIds.h>

#include <kelo/applet/ParameterInfoRows.h>
#include <kelo/applet/QvParameters.h>
#include <kelo/applet/UserParameters.h>

#include <iterator>

namespace kelo::duoareargb {

#include <features/framework/UserParameterTable.inc>
// userParameters is emitted by UserParameterTable.inc. Checking its size turns an edit to
// UserParameters.def into a build error here rather than a shift in the rows.
static_assert(std::size(userParameters) == 155, "UserParameters.def: DuoAreaRgb has 155 user parameters");

// The design's names in the order their ids are resolved.
inline constexpr kelo::applet::QvName qvNames[] = {
#define KELO_QV(name, direction) {"Device1_" #name, kelo::applet::QvDirection::direction},
#include "QvParameters.def"
#undef KELO_QV
};
static_assert(std::size(qvNames) == 255, "QvParameters.def: DuoAreaRgb's design names 255 QV parameters");
// 216 written names plus 62 read names is 278, which is more than the 255 names. So 23 names count
// in both directions.
static_assert(kelo::applet::countQvDirection(qvNames, kelo::applet::QvDirection::Write) == 216,
              "QvParameters.def: 216 of its names are written");
static_assert(kelo::applet::countQvDirection(qvNames, kelo::applet::QvDirection::Read) == 62,
              "QvParameters.def: 62 of its names are read");

// The tree values are a reference to the shared RGB design's values and are not computed from this
// applet's geometry, simulator and lookup table.
inline constexpr const kelo::features::ParameterTreeValues& treeValues = kelo::features::rgbTreeValues;

// The tree is built at compile time from the user parameters and the tree values. Here the node
// count is left to areaParameterTree's default.
inline constexpr auto tree = kelo::features::areaParameterTree(userParameters, treeValues);

// Port 1 is the only port with its own trigger-mode rows. The FG_AREATRIGGERMODE row is found by
// looking up the parameter in userParameters, so it stays correct if that table is reordered.
inline constexpr kelo::applet::PortEntries portEntries[] = {
    {1, kelo::features::parameterIndex(userParameters, kelo::features::Param::FG_AREATRIGGERMODE),
     kelo::features::areaTriggerModeRowsPort1},
};

// The macro must be defined before the include, because ParameterInfoTables.inc reads it when it
// builds the tables.
#define KELO_PORT_ENTRIES portEntries
#include <features/framework/ParameterInfoTables.inc>

} // namespace kelo::duoareargb
