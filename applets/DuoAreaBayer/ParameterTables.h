// DuoAreaBayer's user parameters and the parameter-info tree built from them.
#pragma once

#include "ValueNameTables.h"

#include <features/framework/AreaParameterTree.h>
#include <features/framework/AreaUserParameters.h>
#include <features/vocabulary/ParameterIds.h>

#include <kelo/applet/ParameterInfoRows.h>
#include <kelo/applet/UserParameters.h>

#include <iterator>

namespace kelo::duoareabayer {

using kelo::applet::Access;
using kelo::applet::CategoryRow;
using kelo::applet::NodeKind;
using kelo::applet::NodeRow;
using kelo::applet::UserParameterRow;
using kelo::applet::ValueForm;
using kelo::applet::ValueNames;

using Row = kelo::features::AreaRow;

inline constexpr kelo::features::AreaUserParameterRows userParameters = kelo::features::areaUserParameters({});

static_assert(kelo::applet::namesAndIdsAreDistinct(userParameters));

constexpr const UserParameterRow& parameter(Row p) {
    return userParameters[static_cast<size_t>(p)];
}

using kelo::features::Category;

inline constexpr kelo::features::AreaTreeLimits treeLimits{
    .pixelFormats = pixelFormatRows,
    .outputSources = triggerOutputSourceRows,
    .minSensorWidth = 32,
    .maxSensorWidth = 16384,
    .minWidth = 32,
    .maxXOffset = 16352,
    .horizontalStep = 8,
    .maxSimulatorLine = 28680,
};

// One port's nodes in creation order; both ports get the same rows, except
// the entries of FG_AREATRIGGERMODE (portEntries below).
inline constexpr auto parameterNodes = kelo::features::areaParameterNodes<Row>(treeLimits);

inline constexpr kelo::applet::PortEntries portEntries[] = {
    {1, static_cast<int16_t>(Row::FG_AREATRIGGERMODE), areaTriggerModeRowsPort1},
};

inline constexpr kelo::applet::ParameterInfoTables parameterInfoTables{kelo::features::areaCategories, parameterNodes,
                                                                       userParameters, portEntries};

static_assert(std::size(parameterNodes) == 148);
static_assert(kelo::applet::categoriesAppearInCreationOrder(parameterInfoTables));
static_assert(kelo::applet::nodesMatchParameters(parameterInfoTables));

} // namespace kelo::duoareabayer
