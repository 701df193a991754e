// User-parameter rows: the identity of each published parameter, declared
// once. The registry, the parameter-info nodes, the dispatch rows and the
// description maps are derived from these rows.
#pragma once

#include <kelo/core/AppletWrapper.h>

#include <cstdint>
#include <span>
#include <string_view>

namespace kelo::applet {

// How a get or set carries the parameter's value. Finer than the runtime's
// form: the tree builder checks each node's kind against it.
enum class ValueForm : uint8_t {
    Int32, // enumerations and signed values
    UInt32,
    UInt64,
    Double,
    Text,
    UInt32Array, // FieldAccess or IndexedValue
    DoubleArray, // FieldAccess or IndexedDouble
    SdkOwned,    // the SDK's own parameter; the value type passes through
    Int64,       // signed 64-bit counts
};

enum class Access : uint8_t { ReadWrite, ReadOnly };

struct UserParameterRow {
    const char* name;
    int32_t id;
    ValueForm form;
    Access access;
    const char* description;

    constexpr bool readOnly() const { return access == Access::ReadOnly; }
};

using UserParameterRows = std::span<const UserParameterRow>;

constexpr kelo::core::ValueForm runtimeForm(ValueForm form) {
    switch (form) {
    case ValueForm::Int32:
        return kelo::core::ValueForm::Int32;
    case ValueForm::UInt32:
    case ValueForm::SdkOwned:
        return kelo::core::ValueForm::UInt32;
    case ValueForm::UInt64:
        return kelo::core::ValueForm::UInt64;
    case ValueForm::Int64:
        return kelo::core::ValueForm::Int64;
    case ValueForm::Double:
        return kelo::core::ValueForm::Double;
    case ValueForm::Text:
        return kelo::core::ValueForm::Text;
    case ValueForm::UInt32Array:
    case ValueForm::DoubleArray:
        return kelo::core::ValueForm::Array;
    }
    return kelo::core::ValueForm::Int32;
}

constexpr const UserParameterRow* findParameter(UserParameterRows rows, int32_t id) {
    for (const UserParameterRow& row : rows) {
        if (row.id == id) {
            return &row;
        }
    }
    return nullptr;
}

constexpr const UserParameterRow* findParameter(UserParameterRows rows, std::string_view name) {
    for (const UserParameterRow& row : rows) {
        if (name == row.name) {
            return &row;
        }
    }
    return nullptr;
}

// Stops at the first difference: the pairwise check below compares every
// pair of a table's names, which must stay within a compiler's constant
// evaluation budget.
constexpr bool sameName(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

// Table invariant: applications address parameters by name and by id, so
// neither may appear twice.
constexpr bool namesAndIdsAreDistinct(UserParameterRows rows) {
    for (size_t i = 0; i < rows.size(); ++i) {
        for (size_t j = i + 1; j < rows.size(); ++j) {
            if (rows[i].id == rows[j].id || sameName(rows[i].name, rows[j].name)) {
                return false;
            }
        }
    }
    return true;
}

// The runtime's dispatch row for a user parameter, without handlers: the
// applet attaches its setter and getter (and a default) before handing the
// row to the wrapper.
kelo::core::ParameterRow makeParameterRow(const UserParameterRow& row);

} // namespace kelo::applet
