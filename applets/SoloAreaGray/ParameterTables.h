// SoloAreaGray's tables: its user parameters (the gray area applets' rows),
// its QV names and the parameter-info tree of its one port, built from them
// with the numbers of its profile.
#pragma once

#include <features/designs/FourLinkGrayDesign.h>
#include <features/vocabulary/ParameterIds.h>

#include <kelo/applet/ParameterInfoRows.h>
#include <kelo/applet/QvParameters.h>
#include <kelo/applet/UserParameters.h>

#include <cstdint>
#include <iterator>

namespace kelo::soloareagray {

// QV parameters: one enumerator per parameter (the accessor family's keys),
// in the order their ids are resolved. The modules reach them by role; the
// base matches roles to these names for the camera.
#include <kelo/applet/QvTableBody.h>

static_assert(std::size(qvNames) == 152, "QvParameters.def: SoloAreaGray's design names 152 QV parameters");
// 124 writers and 40 readers; 12 names are both.
static_assert(kelo::applet::countQvDirection(qvNames, kelo::applet::QvDirection::Write) == 124,
              "QvParameters.def: 124 of its names are written");
static_assert(kelo::applet::countQvDirection(qvNames, kelo::applet::QvDirection::Read) == 40,
              "QvParameters.def: 40 of its names are read");

#include <features/framework/UserParameterTable.inc>
static_assert(std::size(userParameters) == 151, "UserParameters.def: the gray area applets have 151 user parameters");

// The four-link gray designs' window and sixteen-bank table, which
// SoloLineGray has too; the simulator starts on the width its setter gives
// 1024 (1040).
inline constexpr const kelo::features::GeometryProfile& kGeometry = kelo::features::kFourLinkGrayGeometry;
inline constexpr kelo::features::SimulatorProfile kSimulator = [] {
    kelo::features::SimulatorProfile simulator = kelo::features::kFourLinkGraySimulator;
    simulator.startWidth = 1040;
    return simulator;
}();
inline constexpr const kelo::features::LookupTableProfile& kLookupTable = kelo::features::kFourLinkGrayLookupTable;

// Only camera A's pulse-form generators exist.
inline constexpr kelo::features::ParameterTreeValues treeValues = kelo::features::grayTreeValues(
    kGeometry, kSimulator, kLookupTable, kelo::features::triggerOutputSourceRowsOneCamera);

inline constexpr auto tree =
    kelo::features::areaParameterTree<kelo::features::kGrayAreaNodeCount>(userParameters, treeValues);

#include <features/framework/ParameterInfoTables.inc>

static_assert(std::size(parameterNodes) == 144 && tree.categoryCount == 29,
              "the parameter-info tree: 144 nodes in 29 categories");

} // namespace kelo::soloareagray
