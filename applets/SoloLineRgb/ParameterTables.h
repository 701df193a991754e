// SoloLineRgb's tables: its user parameters, its QV names and the
// parameter-info tree of its one port, built from them with the numbers of
// its profile.
#pragma once

#include <features/designs/Rgb16Design.h>
#include <features/families/LineParameterTree.h>
#include <features/vocabulary/ParameterIds.h>

#include <kelo/applet/ParameterInfoRows.h>
#include <kelo/applet/QvParameters.h>
#include <kelo/applet/UserParameters.h>

#include <cstdint>
#include <iterator>

namespace kelo::sololinergb {

// QV parameters: one enumerator per parameter (the accessor family's keys),
// in the order their ids are resolved. The modules reach them by role; the
// base matches roles to these names for the camera.
#include <kelo/applet/QvTableBody.h>

static_assert(std::size(qvNames) == 132, "QvParameters.def: SoloLineRgb's design names 132 QV parameters");
// 104 writers and 31 readers; 3 names are both.
static_assert(kelo::applet::countQvDirection(qvNames, kelo::applet::QvDirection::Write) == 104,
              "QvParameters.def: 104 of its names are written");
static_assert(kelo::applet::countQvDirection(qvNames, kelo::applet::QvDirection::Read) == 31,
              "QvParameters.def: 31 of its names are read");

#include <features/framework/UserParameterTable.inc>
static_assert(std::size(userParameters) == 156, "UserParameters.def: SoloLineRgb has 156 user parameters");

// The four-link RGB designs' window and simulator; a line holds up to
// 65480 pixels.
inline constexpr const kelo::features::GeometryProfile& kGeometry = kelo::features::kRgb16Geometry;
inline constexpr kelo::features::SimulatorProfile kSimulator = kelo::features::rgb16Simulator(65480);

inline constexpr kelo::features::ParameterTreeValues treeValues = kelo::features::rgb16TreeValues(kSimulator);

// The line applets' nodes with the table's switch; the trigger I/O block
// routes only camera 0's signals.
inline constexpr auto tree =
    kelo::features::lineParameterTree<149>(userParameters, treeValues, {}, kelo::features::triggerIoNodeValuesOf(1));

#include <features/framework/ParameterInfoTables.inc>
// 15 top-level categories and 15 below them.
static_assert(tree.categoryCount == 30, "the parameter-info tree: 30 categories");
static_assert(std::size(parameterNodes) == 149, "the parameter-info tree: 149 nodes");

} // namespace kelo::sololinergb
