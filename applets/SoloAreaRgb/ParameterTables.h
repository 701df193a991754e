// SoloAreaRgb's tables: its user parameters, its QV names and the
// parameter-info tree of its one port, built from them with the numbers of
// its profile.
#pragma once

#include <features/designs/Rgb16Design.h>
#include <features/families/AreaParameterTree.h>
#include <features/vocabulary/ParameterIds.h>

#include <kelo/applet/ParameterInfoRows.h>
#include <kelo/applet/QvParameters.h>
#include <kelo/applet/UserParameters.h>

#include <cstdint>
#include <iterator>

namespace kelo::soloareargb {

// QV parameters: one enumerator per parameter (the accessor family's keys),
// in the order their ids are resolved. The modules reach them by role; the
// base matches roles to these names for the camera.
#include <kelo/applet/QvTableBody.h>

static_assert(std::size(qvNames) == 151, "QvParameters.def: SoloAreaRgb's design names 151 QV parameters");
// 123 writers and 40 readers; 12 names are both.
static_assert(kelo::applet::countQvDirection(qvNames, kelo::applet::QvDirection::Write) == 123,
              "QvParameters.def: 123 of its names are written");
static_assert(kelo::applet::countQvDirection(qvNames, kelo::applet::QvDirection::Read) == 40,
              "QvParameters.def: 40 of its names are read");

#include <features/framework/UserParameterTable.inc>
static_assert(std::size(userParameters) == 156, "UserParameters.def: SoloAreaRgb has 156 user parameters");

// The four-link RGB designs' window and simulator; a line holds up to
// 131088 pixels.
inline constexpr const kelo::features::GeometryProfile& kGeometry = kelo::features::kRgb16Geometry;
inline constexpr kelo::features::SimulatorProfile kSimulator = kelo::features::rgb16Simulator(131088);

// Only camera A's pulse-form generators exist.
inline constexpr kelo::features::ParameterTreeValues treeValues =
    kelo::features::rgb16TreeValues(kSimulator, kelo::features::triggerOutputSourceRowsOneCamera);

// The area applets' nodes and the table's switch.
inline constexpr auto tree =
    kelo::features::areaParameterTree<kelo::features::kAreaNodeCount + 1>(userParameters, treeValues);

#include <features/framework/ParameterInfoTables.inc>
static_assert(tree.categoryCount == 30, "the parameter-info tree: 30 categories");
static_assert(std::size(parameterNodes) == 149, "the parameter-info tree: 149 nodes");

} // namespace kelo::soloareargb
