// The values a fault sweep reads and sets: a parameter's row as the trees
// describe it, a value as a set takes it, the values a move tries, and how
// a value or a range is shown in a report.
#pragma once

#include "kelo/core/AppletWrapper.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelo::testing::sweep {

using kelo::core::ValueForm;

// A parameter of the registry as the trees describe it.
struct Row {
    int32_t id = 0;
    std::string name;
    // Rows without a node (read-only counters) are read as opaque bytes.
    bool described = false;
    ValueForm form = ValueForm::UInt32;
    int32_t nodeType = 0;
    uint32_t elementCount = 0;
    bool writable = false;
};

// A value as a set takes it.
struct Value {
    std::vector<char> bytes;
    IndexedValue element{};
    int32_t type = 0;
    const void* data() const {
        return type == FG_TYPE_INDEXED_VALUE ? static_cast<const void*>(&element) : bytes.data();
    }
};

uint64_t checksum(const void* data, size_t size);
std::string printable(double v);
// The caller's bytes of a value ("<result>:<bytes>") as a reader wants them.
std::string printable(const std::string& value, ValueForm form);
std::string rangeOf(const ParameterInfoNode& node);
// The value form a consumer of the tree reads a node type in.
ValueForm formOf(int32_t nodeType);
int32_t scalarType(ValueForm form);
// A text as the row's value form takes it; nothing when it is not one.
std::optional<Value> parsedValue(const Row& row, const std::string& text);

template <typename T> void addCandidate(std::vector<T>& out, T candidate, T current) {
    if (candidate != current && std::find(out.begin(), out.end(), candidate) == out.end()) {
        out.push_back(candidate);
    }
}

// Values inside [min, max] on the inc grid, nearest to the present one first;
// region setters often want multiples of 8 beyond what the node says.
template <typename T> std::vector<T> integerCandidates(T min, T max, T inc, T current) {
    const T step = std::max<T>(inc, 1);
    std::vector<T> raw;
    for (T delta : {step, static_cast<T>(8 * step), static_cast<T>(64 * step)}) {
        if (current <= max - delta) {
            raw.push_back(current + delta);
        }
        if (current >= min + delta) {
            raw.push_back(current - delta);
        }
    }
    raw.push_back(max);
    raw.push_back(min);
    raw.push_back(static_cast<T>(min + (max - min) / 2 / step * step));
    std::vector<T> out;
    for (T v : raw) {
        if (v >= min && v <= max && (v - min) % step == 0) {
            addCandidate(out, v, current);
        }
    }
    return out;
}

std::vector<double> doubleCandidates(double min, double max, double inc, double current);

} // namespace kelo::testing::sweep
