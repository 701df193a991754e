// Value-name rows: one table per enumerated parameter gives both the entries
// of its parameter-info node and the exact set of values its setter accepts,
// so the description and the validation cannot drift apart.
#pragma once

#include <cstdint>
#include <span>

namespace kelo::applet {

struct ValueNameRow {
    const char* displayText; // what a user sees ("Rising Edge Only")
    int32_t value;
    const char* symbol; // the value's FG_ symbol ("FG_RISING_EDGE_ONLY")
};

using ValueNames = std::span<const ValueNameRow>;

constexpr const ValueNameRow* findValueName(ValueNames rows, int32_t value) {
    for (const ValueNameRow& row : rows) {
        if (row.value == value) {
            return &row;
        }
    }
    return nullptr;
}

// The setter's check: a value outside the rows is refused (-6000).
constexpr bool acceptsValue(ValueNames rows, int32_t value) {
    return findValueName(rows, value) != nullptr;
}

// A table invariant worth a static_assert: no value appears twice, so a value
// read back names exactly one entry.
constexpr bool valuesAreDistinct(ValueNames rows) {
    for (size_t i = 0; i < rows.size(); ++i) {
        for (size_t j = i + 1; j < rows.size(); ++j) {
            if (rows[i].value == rows[j].value) {
                return false;
            }
        }
    }
    return true;
}

} // namespace kelo::applet
