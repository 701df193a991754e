// SoloAreaGray's user parameters (the gray area applets' rows), its QV names
// and the parameter-info tree of its one port, built from them with the
// numbers of its profile.
#pragma once

#include <features/framework/GrayDesign.h>
#include <features/vocabulary/ParameterIds.h>

#include <kelo/applet/ParameterInfoRows.h>
#include <kelo/applet/QvParameters.h>
#include <kelo/applet/UserParameters.h>

#include <iterator>

namespace kelo::soloareagray {

#include <features/framework/UserParameterTable.inc>
static_assert(std::size(userParameters) == 151, "UserParameters.def: the gray area applets have 151 user parameters");

// The design's names in the order their ids are resolved.
inline constexpr kelo::applet::QvName qvNames[] = {
#define KELO_QV(name, direction) {"Device1_" #name, kelo::applet::QvDirection::direction},
#include "QvParameters.def"
#undef KELO_QV
};
static_assert(std::size(qvNames) == 152);
// 124 writers and 40 readers; 12 names are both.
static_assert(kelo::applet::countQvDirection(qvNames, kelo::applet::QvDirection::Write) == 124);
static_assert(kelo::applet::countQvDirection(qvNames, kelo::applet::QvDirection::Read) == 40);

// One camera over four links: a 32-pixel horizontal step up to 32704 pixels.
inline constexpr kelo::applet::GeometryProfile kGeometry{.maxLineEnd = 32704,
                                                         .minSensorWidth = 64,
                                                         .maxSensorWidth = 32704,
                                                         .minWidth = 64,
                                                         .minHeight = 1,
                                                         .horizontalStep = 32};

// The four links carry 2.5 GPixel/s; the simulator works in units of 20
// pixels and starts on the width its setter gives 1024 (1040).
inline constexpr kelo::applet::SimulatorProfile kSimulator{.granularity = 20,
                                                           .maxLinePixels = 65420,
                                                           .pixelClock = 2.5e9,
                                                           .otherModesPixelFrequency = 2500.0,
                                                           .nodePixelFrequencyLimit = 2500.0,
                                                           .startWidth = 1040};

// Sixteen banks of the one gray table.
inline constexpr kelo::features::LookupTableProfile kLookupTable = kelo::features::grayLookupTable(16);

// Only camera A's pulse-form generators exist.
inline constexpr kelo::features::AreaTreeValues treeValues = kelo::features::grayAreaTreeValues(
    kGeometry, kSimulator, kLookupTable, kelo::features::triggerOutputSourceRowsOneCamera);

inline constexpr auto tree =
    kelo::features::areaParameterTree<kelo::features::kGrayAreaNodeCount>(userParameters, treeValues);
inline constexpr const auto& parameterNodes = tree.nodes;

inline constexpr kelo::applet::ParameterInfoTables parameterInfoTables{tree.categories(), parameterNodes,
                                                                       userParameters};
static_assert(tree.categoryCount == 29);
static_assert(kelo::applet::categoriesAppearInCreationOrder(parameterInfoTables));
static_assert(kelo::applet::nodesMatchParameters(parameterInfoTables));

} // namespace kelo::soloareagray
