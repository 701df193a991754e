// The value-name rows several families share (each family's own rows sit
// with it; families/InfoValueNames.h gathers them for Info). Each table is
// named after the first parameter that uses it; an applet's node rows say
// which parameters share it. The same rows give the enumeration entries of
// the parameter-info tree, the values a setter accepts and the names Info's
// query 4352 resolves.
#pragma once

#include <kelo/applet/ValueNames.h>

#include <array>
#include <initializer_list>
#include <iterator>
#include <span>

namespace kelo::features {

using kelo::applet::ValueNameRow;
using kelo::applet::ValueNames;

inline constexpr ValueNameRow onOffRows[] = {
    {"On", 1, "FG_ON"},
    {"Off", 0, "FG_OFF"},
};

inline constexpr ValueNameRow yesNoRows[] = {
    {"Yes", 1, "FG_YES"},
    {"No", 0, "FG_NO"},
};

inline constexpr ValueNameRow falseTrueRows[] = {
    {"False", 0, "FG_FALSE"},
    {"True", 1, "FG_TRUE"},
};

inline constexpr ValueNameRow triggerInputSourceRows[] = {
    {"GPI Trigger Source 0", 0, "TRGINSRC_GPI_0"},
    {"GPI Trigger Source 1", 1, "TRGINSRC_GPI_1"},
    {"GPI Trigger Source 2", 2, "TRGINSRC_GPI_2"},
    {"GPI Trigger Source 3", 3, "TRGINSRC_GPI_3"},
    {"GPI Trigger Source 4 (not available on Glowlink)", 4, "TRGINSRC_GPI_4"},
    {"GPI Trigger Source 5 (not available on Glowlink)", 5, "TRGINSRC_GPI_5"},
    {"GPI Trigger Source 6 (not available on Glowlink)", 6, "TRGINSRC_GPI_6"},
    {"GPI Trigger Source 7 (not available on Glowlink)", 7, "TRGINSRC_GPI_7"},
};

inline constexpr ValueNameRow polarityRows[] = {
    {"Low Active", 1, "LOW_ACTIVE"},
    {"High Active", 0, "HIGH_ACTIVE"},
};

inline constexpr ValueNameRow busyRows[] = {
    {"Busy Flag is set", 1, "IS_BUSY"},
    {"Busy Flag is not set", 0, "IS_NOT_BUSY"},
};

inline constexpr ValueNameRow applyRows[] = {
    {"Apply", 1, "FG_APPLY"},
};

// Lists of tables one after the other, for an applet whose Info lists a
// shared run of tables among its own.
template <size_t... N> constexpr std::array<ValueNames, (N + ...)> joinValueNames(const ValueNames (&... lists)[N]) {
    std::array<ValueNames, (N + ...)> joined{};
    size_t next = 0;
    for (std::span<const ValueNames> list : {std::span<const ValueNames>(lists)...}) {
        for (ValueNames names : list) {
            joined[next++] = names;
        }
    }
    return joined;
}

} // namespace kelo::features
