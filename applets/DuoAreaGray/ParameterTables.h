// DuoAreaGray's tables: its user parameters (the gray area applets' rows),
// its QV names and the parameter-info tree built from them with the numbers
// of its profile.
#pragma once

#include <features/designs/TwoLinkGrayDesign.h>
#include <features/vocabulary/ParameterIds.h>

#include <kelo/applet/ParameterInfoRows.h>
#include <kelo/applet/QvParameters.h>
#include <kelo/applet/UserParameters.h>

#include <cstdint>
#include <iterator>

namespace kelo::duoareagray {

// QV parameters: one enumerator per parameter (the accessor family's keys),
// in the order their ids are resolved. The modules reach them by role; the
// base matches roles to these names per camera.
#include <kelo/applet/QvTableBody.h>

static_assert(std::size(qvNames) == 255, "QvParameters.def: DuoAreaGray's design names 255 QV parameters");
// 216 writers and 62 readers; 23 names are both.
static_assert(kelo::applet::countQvDirection(qvNames, kelo::applet::QvDirection::Write) == 216,
              "QvParameters.def: 216 of its names are written");
static_assert(kelo::applet::countQvDirection(qvNames, kelo::applet::QvDirection::Read) == 62,
              "QvParameters.def: 62 of its names are read");

#include <features/framework/UserParameterTable.inc>
static_assert(std::size(userParameters) == 151, "UserParameters.def: the gray area applets have 151 user parameters");

// The two-link gray designs' window, simulator and eight-bank table, which
// DuoLineGray has too.
inline constexpr const kelo::features::GeometryProfile& kGeometry = kelo::features::kTwoLinkGrayGeometry;
inline constexpr const kelo::features::SimulatorProfile& kSimulator = kelo::features::kTwoLinkGraySimulator;
inline constexpr const kelo::features::LookupTableProfile& kLookupTable = kelo::features::kTwoLinkGrayLookupTable;

inline constexpr kelo::features::ParameterTreeValues treeValues =
    kelo::features::grayTreeValues(kGeometry, kSimulator, kLookupTable);

inline constexpr auto tree =
    kelo::features::areaParameterTree<kelo::features::kGrayAreaNodeCount>(userParameters, treeValues);

// Only camera B may follow camera A's trigger.
inline constexpr kelo::applet::PortEntries portEntries[] = {
    {1, static_cast<int16_t>(Row::FG_AREATRIGGERMODE), kelo::features::areaTriggerModeRowsPort1},
};

#define KELO_PORT_ENTRIES portEntries
#include <features/framework/ParameterInfoTables.inc>

static_assert(std::size(parameterNodes) == 144 && tree.categoryCount == 29,
              "the parameter-info tree: 144 nodes in 29 categories");

} // namespace kelo::duoareagray
