// DuoLineGray's tables: its user parameters, its QV names and the
// parameter-info tree built from them: the line applets' tree with the gray
// image path (mono and gray formats, the table with its switch, no white
// balance).
#pragma once

#include <features/designs/TwoLinkGrayDesign.h>
#include <features/families/LineParameterTree.h>
#include <features/vocabulary/ParameterIds.h>

#include <kelo/applet/ParameterInfoRows.h>
#include <kelo/applet/QvParameters.h>
#include <kelo/applet/UserParameters.h>

#include <array>
#include <cstdint>
#include <iterator>

namespace kelo::duolinegray {

// QV parameters: one enumerator per parameter (the accessor family's keys),
// in the order their ids are resolved. The modules reach them by role; the
// base matches roles to these names per camera.
#include <kelo/applet/QvTableBody.h>

inline constexpr size_t kQvCount = std::size(qvNames);
static_assert(kQvCount == 199, "QvParameters.def: DuoLineGray's design names 199 QV parameters");

// Every QV parameter is written, read or both: 168 writers, 37 readers (the
// link's pixel parallelism is only read).
static_assert(kelo::applet::countQvDirection(qvNames, kelo::applet::QvDirection::Write) == 168,
              "QvParameters.def: 168 of its names are written");
static_assert(kelo::applet::countQvDirection(qvNames, kelo::applet::QvDirection::Read) == 37,
              "QvParameters.def: 37 of its names are read");

#include <features/framework/UserParameterTable.inc>

static_assert(std::size(userParameters) == 151, "UserParameters.def: DuoLineGray has 151 user parameters");

inline constexpr kelo::features::ParameterTreeValues treeValues =
    kelo::features::grayTreeValues(kelo::features::kTwoLinkGrayGeometry, kelo::features::kTwoLinkGraySimulator,
                                   kelo::features::kTwoLinkGrayLookupTable);

// One port's categories and nodes: DuoLineRgb's without the white balance,
// with one table and its switch in place of three; both ports get the same
// rows.
inline constexpr size_t kNodeCount = 144;
inline constexpr auto tree = kelo::features::lineParameterTree<kNodeCount>(userParameters, treeValues);

#include <features/framework/ParameterInfoTables.inc>
// 14 top-level categories and 15 below them.
static_assert(tree.categoryCount == 29, "the parameter-info tree: 29 categories");

static_assert(std::size(parameterNodes) == kNodeCount, "the parameter-info tree: 144 nodes");

} // namespace kelo::duolinegray
