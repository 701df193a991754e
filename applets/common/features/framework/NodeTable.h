// What the applets' parameter-info trees are built from: a builder of node
// rows that names categories (vocabulary/TreeCategories.h) and parameters by
// the board family's names. The groups of rows sit with their
// families (<family>/<Family>Nodes.h); what differs between applets within a
// group (ranges, entry rows, the rows an older design lacks) is an argument
// of the group, so a row is written once for all applets.
#pragma once

#include <features/vocabulary/ParameterIds.h>
#include <features/vocabulary/TreeCategories.h>

#include <kelo/applet/ParameterInfoRows.h>
#include <kelo/applet/ValueNames.h>

#include <array>
#include <cstdint>
#include <span>

namespace kelo::features {

// The registry index of a parameter in the applet's rows, -1 without it.
constexpr int16_t parameterIndex(kelo::applet::UserParameterRows parameters, Param p) {
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].id == idOf(p)) {
            return static_cast<int16_t>(i);
        }
    }
    return -1;
}

// The increment of most double nodes: 2^-52.
inline constexpr double kFineStep = 2.220446049250313e-16;
// Bytes of "µs" in the 8-bit code page the descriptions are written in.
inline constexpr const char* kMicroseconds = "\xB5s";

inline constexpr size_t kMaxTreeCategories = static_cast<size_t>(TreeCategory::TopLevel);

// An applet's tree rows: its N node rows, and its categories in the order
// the nodes create them.
template <size_t N> struct TreeRows {
    std::array<kelo::applet::NodeRow, N> nodes{};
    std::array<kelo::applet::CategoryRow, kMaxTreeCategories> categoryRows{};
    size_t categoryCount = 0;

    constexpr std::span<const kelo::applet::CategoryRow> categories() const {
        return std::span<const kelo::applet::CategoryRow>(categoryRows).first(categoryCount);
    }
};

// Builds an applet's N node rows one after the other; a row names its
// category and parameter by the family's names. A category is listed when
// the first node below it is added (its parents before it), which is the
// order the tree creates them in. A parameter the applet lacks gets index
// -1, and a table of another length than N comes out empty: the table checks
// refuse both.
template <size_t N> class NodeTable {
  public:
    constexpr explicit NodeTable(kelo::applet::UserParameterRows parameters) : parameters(parameters) {}

    constexpr void enumeration(TreeCategory c, Param p, const char* display, kelo::applet::ValueNames entries,
                               int32_t access = 7) {
        kelo::applet::NodeRow& row = add(c, p, kelo::applet::NodeKind::Enumeration, display, access, 1);
        row.entries = entries;
    }
    constexpr void uint32(TreeCategory c, Param p, const char* display, uint64_t min, uint64_t max, uint64_t inc,
                          const char* unit, int32_t access, int32_t aux) {
        integer(kelo::applet::NodeKind::UInt32, c, p, display, min, max, inc, unit, access, aux);
    }
    constexpr void uint64(TreeCategory c, Param p, const char* display, uint64_t min, uint64_t max, uint64_t inc,
                          int32_t access, int32_t aux) {
        integer(kelo::applet::NodeKind::UInt64, c, p, display, min, max, inc, "", access, aux);
    }
    // Signed ranges keep their two's-complement bits in the unsigned columns.
    constexpr void int32(TreeCategory c, Param p, const char* display, int32_t min, int32_t max, const char* unit,
                         int32_t access, int32_t aux) {
        integer(kelo::applet::NodeKind::Int32, c, p, display, static_cast<uint64_t>(int64_t{min}),
                static_cast<uint64_t>(int64_t{max}), 1, unit, access, aux);
    }
    constexpr void int64(TreeCategory c, Param p, const char* display, int64_t min, int64_t max, const char* unit,
                         int32_t access, int32_t aux) {
        integer(kelo::applet::NodeKind::Int64, c, p, display, static_cast<uint64_t>(min), static_cast<uint64_t>(max), 1,
                unit, access, aux);
    }
    constexpr void real(TreeCategory c, Param p, const char* display, double min, double max, double inc,
                        const char* unit, int32_t access, int32_t aux) {
        kelo::applet::NodeRow& row = add(c, p, kelo::applet::NodeKind::Double, display, access, aux);
        row.minimumReal = min;
        row.maximumReal = max;
        row.incrementReal = inc;
        row.unit = unit;
    }
    constexpr void text(TreeCategory c, Param p, const char* display, const char* text, int32_t access) {
        kelo::applet::NodeRow& row = add(c, p, kelo::applet::NodeKind::String, display, access, 1);
        row.text = text;
    }
    constexpr void uint32Field(TreeCategory c, Param p, const char* display, uint32_t count, uint32_t max) {
        integer(kelo::applet::NodeKind::UInt32Field, c, p, display, 0, max, 1, "", 7, 1);
        rows.nodes[last()].elementCount = static_cast<int32_t>(count);
    }
    constexpr void doubleField(TreeCategory c, Param p, const char* display, const char* unit) {
        real(c, p, display, -100000, 100000, 0.0, unit, 1, 1);
        rows.nodes[last()].kind = kelo::applet::NodeKind::DoubleField;
        rows.nodes[last()].elementCount = 4;
    }

    constexpr TreeRows<N> tree() const {
        TreeRows<N> result = rows;
        if (count != N) {
            result.nodes = {};
        }
        return result;
    }

  private:
    constexpr size_t last() const { return count <= N ? count - 1 : N - 1; }

    // The category's index, listing it (and its parents) on first use.
    constexpr int16_t category(TreeCategory c) {
        if (c == TreeCategory::TopLevel) {
            return -1;
        }
        for (size_t i = 0; i < rows.categoryCount; ++i) {
            if (created[i] == c) {
                return static_cast<int16_t>(i);
            }
        }
        const TreeCategoryName& entry = treeCategoryNames[static_cast<size_t>(c)];
        const int16_t parent =
            entry.parent == TreeCategory::TopLevel ? kelo::applet::kTopLevel : category(entry.parent);
        if (rows.categoryCount >= kMaxTreeCategories) {
            return -1;
        }
        created[rows.categoryCount] = c;
        rows.categoryRows[rows.categoryCount] = {entry.name, parent};
        return static_cast<int16_t>(rows.categoryCount++);
    }
    constexpr kelo::applet::NodeRow& add(TreeCategory c, Param p, kelo::applet::NodeKind kind, const char* display,
                                         int32_t access, int32_t aux) {
        const int16_t index = category(c);
        ++count;
        kelo::applet::NodeRow& row = rows.nodes[last()];
        row = kelo::applet::NodeRow{index, parameterIndex(parameters, p), kind, display};
        row.access = access;
        row.aux = aux;
        return row;
    }
    constexpr void integer(kelo::applet::NodeKind kind, TreeCategory c, Param p, const char* display, uint64_t min,
                           uint64_t max, uint64_t inc, const char* unit, int32_t access, int32_t aux) {
        kelo::applet::NodeRow& row = add(c, p, kind, display, access, aux);
        row.minimum = min;
        row.maximum = max;
        row.increment = inc;
        row.unit = unit;
    }

    kelo::applet::UserParameterRows parameters;
    TreeRows<N> rows{};
    std::array<TreeCategory, kMaxTreeCategories> created{};
    size_t count = 0;
};

} // namespace kelo::features
