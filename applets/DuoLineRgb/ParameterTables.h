// DuoLineRgb's tables: its user parameters, its QV names and the
// parameter-info tree built from them.
#pragma once

#include <features/designs/RgbDesign.h>
#include <features/families/LineParameterTree.h>
#include <features/vocabulary/ParameterIds.h>

#include <kelo/applet/ParameterInfoRows.h>
#include <kelo/applet/QvParameters.h>
#include <kelo/applet/UserParameters.h>

#include <array>
#include <cstdint>
#include <iterator>

namespace kelo::duolinergb {

// QV parameters: one enumerator per parameter (the accessor family's keys),
// in the order their ids are resolved. The modules reach them by role; the
// base matches roles to these names per camera.
#include <kelo/applet/QvTableBody.h>

inline constexpr size_t kQvCount = std::size(qvNames);
static_assert(kQvCount == 199, "QvParameters.def: DuoLineRgb's design names 199 QV parameters");

// Every QV parameter is written, read or both: 170 writers, 35 readers.
static_assert(kelo::applet::countQvDirection(qvNames, kelo::applet::QvDirection::Write) == 170,
              "QvParameters.def: 170 of its names are written");
static_assert(kelo::applet::countQvDirection(qvNames, kelo::applet::QvDirection::Read) == 35,
              "QvParameters.def: 35 of its names are read");

#include <features/framework/UserParameterTable.inc>

static_assert(std::size(userParameters) == 155, "UserParameters.def: DuoLineRgb has 155 user parameters");

inline constexpr const kelo::features::ParameterTreeValues& treeValues = kelo::features::rgbTreeValues;

// One port's categories and nodes: the area applets' without the area
// trigger, with the line-scan family's rows in its place; both ports get the
// same rows.
inline constexpr auto tree = kelo::features::lineParameterTree<148>(userParameters, treeValues);

#include <features/framework/ParameterInfoTables.inc>
// 15 top-level categories and 15 below them.
static_assert(tree.categoryCount == 30, "the parameter-info tree: 30 categories");

static_assert(std::size(parameterNodes) == 148, "the parameter-info tree: 148 nodes");

} // namespace kelo::duolinergb
