// DuoAreaBayer's user parameters and the parameter-info tree built from them.
#pragma once

#include "ValueNameTables.h"

#include <features/framework/AreaParameterTree.h>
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

// The user parameters by registry index.
enum class Row : int16_t {
#define KELO_USER_PARAMETER(name, id, form, access, description) name,
#include "UserParameters.def"
#undef KELO_USER_PARAMETER
};

inline constexpr UserParameterRow userParameters[] = {
#define KELO_USER_PARAMETER(name, id, form, access, description)                                                       \
    {#name, id, ValueForm::form, Access::access, description},
#include "UserParameters.def"
#undef KELO_USER_PARAMETER
};

static_assert(std::size(userParameters) == 155);
static_assert(kelo::applet::namesAndIdsAreDistinct(userParameters));

constexpr const UserParameterRow& parameter(Row p) {
    return userParameters[static_cast<int16_t>(p)];
}

// The rows repeat the family's ids, which the modules refer to; both agree.
constexpr bool idsAreTheFamilys() {
#define KELO_USER_PARAMETER(name, id, form, access, description)                                                       \
    if ((id) != kelo::features::idOf(kelo::features::Param::name)) {                                                   \
        return false;                                                                                                  \
    }
#include "UserParameters.def"
#undef KELO_USER_PARAMETER
    return true;
}
static_assert(idsAreTheFamilys());

// What the tree takes from the applet's profile values.
inline constexpr kelo::features::AreaTreeValues treeValues{
    .pixelFormats = pixelFormatRows,
    .outputFormats = outputFormatRows,
    .geometry = {},
    .simulator = {},
    .lookupTable = {16384, 14, 14, 3, 4, {"[red]", "[green]", "[blue]"}, 16384.0},
    .minSimulatorParts = 4,
    .whiteBalanceGains = {kelo::features::Param::FG_SCALINGFACTOR_GREEN, kelo::features::Param::FG_SCALINGFACTOR_RED,
                          kelo::features::Param::FG_SCALINGFACTOR_BLUE},
};

inline constexpr auto parameterNodes = kelo::features::areaParameterNodes(userParameters, treeValues);

inline constexpr kelo::applet::PortEntries portEntries[] = {
    {1, static_cast<int16_t>(Row::FG_AREATRIGGERMODE), areaTriggerModeRowsPort1},
};

inline constexpr kelo::applet::ParameterInfoTables parameterInfoTables{kelo::features::areaCategories, parameterNodes,
                                                                       userParameters, portEntries};

static_assert(std::size(parameterNodes) == 148);
static_assert(kelo::applet::categoriesAppearInCreationOrder(parameterInfoTables));
static_assert(kelo::applet::nodesMatchParameters(parameterInfoTables));

} // namespace kelo::duoareabayer
