// DuoAreaGray's user parameters (the gray area applets' rows), its QV names
// and the parameter-info tree built from them with the numbers of its
// profile.
#pragma once

#include <features/framework/GrayDesign.h>
#include <features/vocabulary/ParameterIds.h>

#include <kelo/applet/ParameterInfoRows.h>
#include <kelo/applet/QvParameters.h>
#include <kelo/applet/UserParameters.h>

#include <iterator>

namespace kelo::duoareagray {

#include <features/framework/UserParameterTable.inc>
static_assert(std::size(userParameters) == 151, "UserParameters.def: the gray area applets have 151 user parameters");

// The design's names in the order their ids are resolved.
inline constexpr kelo::applet::QvName qvNames[] = {
#define KELO_QV(name, direction) {"Device1_" #name, kelo::applet::QvDirection::direction},
#include "QvParameters.def"
#undef KELO_QV
};
static_assert(std::size(qvNames) == 255);
static_assert(kelo::applet::countQvDirection(qvNames, kelo::applet::QvDirection::Write) == 216);
static_assert(kelo::applet::countQvDirection(qvNames, kelo::applet::QvDirection::Read) == 62);

// Two links a camera: a 16-pixel horizontal step up to 32704 pixels.
inline constexpr kelo::applet::GeometryProfile kGeometry{.maxLineEnd = 32704,
                                                         .minSensorWidth = 32,
                                                         .maxSensorWidth = 32704,
                                                         .minWidth = 32,
                                                         .minHeight = 1,
                                                         .horizontalStep = 16};

// Groups of 12 pixels a tick at 1.5 GPixel/s; a line holds 65412 pixels.
inline constexpr kelo::applet::SimulatorProfile kSimulator{.granularity = 12, .maxLinePixels = 65412};

// Eight banks of the one gray table.
inline constexpr kelo::features::LookupTableProfile kLookupTable = kelo::features::grayLookupTable(8);

inline constexpr kelo::features::AreaTreeValues treeValues =
    kelo::features::grayAreaTreeValues(kGeometry, kSimulator, kLookupTable);

inline constexpr auto tree =
    kelo::features::areaParameterTree<kelo::features::kGrayAreaNodeCount>(userParameters, treeValues);
inline constexpr const auto& parameterNodes = tree.nodes;

inline constexpr kelo::applet::PortEntries portEntries[] = {
    {1, kelo::features::parameterIndex(userParameters, kelo::features::Param::FG_AREATRIGGERMODE),
     kelo::features::areaTriggerModeRowsPort1},
};

inline constexpr kelo::applet::ParameterInfoTables parameterInfoTables{tree.categories(), parameterNodes,
                                                                       userParameters, portEntries};

static_assert(tree.categoryCount == 29);
static_assert(kelo::applet::categoriesAppearInCreationOrder(parameterInfoTables));
static_assert(kelo::applet::nodesMatchParameters(parameterInfoTables));

} // namespace kelo::duoareagray
