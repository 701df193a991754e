// The registry rows of the area applets: one list of names, ids, value forms
// and access modes (AreaUserParameters.def), with the description texts an
// applet words in its own way put in place of the list's.
#pragma once

#include <features/vocabulary/ParameterIds.h>

#include <kelo/applet/UserParameters.h>

#include <array>
#include <cstdint>
#include <span>

namespace kelo::features {

// The user parameters by registry index.
enum class AreaRow : int16_t {
#define KELO_USER_PARAMETER(name, id, form, access, description) name,
#include <features/vocabulary/AreaUserParameters.def>
#undef KELO_USER_PARAMETER
    Count
};

inline constexpr size_t kAreaUserParameterCount = static_cast<size_t>(AreaRow::Count);
using AreaUserParameterRows = std::array<kelo::applet::UserParameterRow, kAreaUserParameterCount>;

// An applet's own description of a parameter of the list.
struct OwnDescription {
    AreaRow parameter;
    const char* text;
};

// The list's rows with the applet's own descriptions in place.
constexpr AreaUserParameterRows areaUserParameters(std::span<const OwnDescription> own) {
    AreaUserParameterRows rows{{
#define KELO_USER_PARAMETER(name, id, form, access, description)                                                       \
    {#name, id, kelo::applet::ValueForm::form, kelo::applet::Access::access, description},
#include <features/vocabulary/AreaUserParameters.def>
#undef KELO_USER_PARAMETER
    }};
    for (const OwnDescription& d : own) {
        rows[static_cast<size_t>(d.parameter)].description = d.text;
    }
    return rows;
}

// The rows repeat the family's ids, which the modules refer to; both agree.
constexpr bool areaIdsAreTheFamilys() {
#define KELO_USER_PARAMETER(name, id, form, access, description)                                                       \
    if ((id) != idOf(Param::name)) {                                                                                   \
        return false;                                                                                                  \
    }
#include <features/vocabulary/AreaUserParameters.def>
#undef KELO_USER_PARAMETER
    return true;
}
static_assert(areaIdsAreTheFamilys());
static_assert(kAreaUserParameterCount == 155);

} // namespace kelo::features
