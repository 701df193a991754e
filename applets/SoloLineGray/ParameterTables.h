// SoloLineGray's tables: its user parameters, its QV names and the
// parameter-info tree of its one port, built from them with the numbers of
// its profile.
#pragma once

#include <features/designs/FourLinkGrayDesign.h>
#include <features/families/LineParameterTree.h>
#include <features/vocabulary/ParameterIds.h>

#include <kelo/applet/ParameterInfoRows.h>
#include <kelo/applet/QvParameters.h>
#include <kelo/applet/UserParameters.h>

#include <cstdint>
#include <iterator>

namespace kelo::sololinegray {

// QV parameters: one enumerator per parameter (the accessor family's keys),
// in the order their ids are resolved. The modules reach them by role; the
// base matches roles to these names for the camera.
#include <kelo/applet/QvTableBody.h>

static_assert(std::size(qvNames) == 133, "QvParameters.def: SoloLineGray's design names 133 QV parameters");
// 105 writers and 31 readers; 3 names are both.
static_assert(kelo::applet::countQvDirection(qvNames, kelo::applet::QvDirection::Write) == 105,
              "QvParameters.def: 105 of its names are written");
static_assert(kelo::applet::countQvDirection(qvNames, kelo::applet::QvDirection::Read) == 31,
              "QvParameters.def: 31 of its names are read");

#include <features/framework/UserParameterTable.inc>
static_assert(std::size(userParameters) == 151, "UserParameters.def: SoloLineGray has 151 user parameters");

// The four-link gray designs' window, simulator and sixteen-bank table,
// which SoloAreaGray has too.
inline constexpr const kelo::features::GeometryProfile& kGeometry = kelo::features::kFourLinkGrayGeometry;
inline constexpr const kelo::features::SimulatorProfile& kSimulator = kelo::features::kFourLinkGraySimulator;
inline constexpr const kelo::features::LookupTableProfile& kLookupTable = kelo::features::kFourLinkGrayLookupTable;

inline constexpr kelo::features::ParameterTreeValues treeValues =
    kelo::features::grayTreeValues(kGeometry, kSimulator, kLookupTable);

// The line applets' nodes without the white balance, with one table and
// its switch; the trigger I/O block routes only camera 0's signals.
inline constexpr auto tree =
    kelo::features::lineParameterTree<144>(userParameters, treeValues, {}, kelo::features::triggerIoNodeValuesOf(1));

#include <features/framework/ParameterInfoTables.inc>
static_assert(std::size(parameterNodes) == 144 && tree.categoryCount == 29,
              "the parameter-info tree: 144 nodes in 29 categories");

} // namespace kelo::sololinegray
