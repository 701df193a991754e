// The rows an applet describes its parameter-info tree with: categories with
// their parent, and one node row per published user parameter in creation
// order. A node row names its user parameter by index into the applet's
// user-parameter table, so the node's name and id cannot differ from the
// registry's.
#pragma once

#include <kelo/applet/UserParameters.h>
#include <kelo/applet/ValueNames.h>

#include <cstdint>
#include <span>

namespace kelo::applet {

inline constexpr int16_t kTopLevel = -1;

struct CategoryRow {
    const char* name;
    int16_t parent; // index of the parent category, or kTopLevel
};

enum class NodeKind : uint8_t {
    Enumeration, // type 3
    UInt32,      // type 1
    UInt64,      // type 9
    Double,      // type 6
    String,      // type 5
    UInt32Field, // type 7
    DoubleField, // type 8
    Int32,       // type 11
    Int64,       // type 12
};

struct NodeRow {
    int16_t category;  // index into the category table
    int16_t parameter; // index into the user-parameter table
    NodeKind kind;
    const char* displayName;
    // Integer kinds use the integer range, Double the double range, the
    // fields the element count and the range of the matching width.
    uint64_t minimum = 0, maximum = 0, increment = 0;
    double minimumReal = 0.0, maximumReal = 0.0, incrementReal = 0.0;
    int32_t elementCount = 0;
    ValueNames entries{};  // Enumeration
    const char* text = ""; // String: the text given at creation
    const char* unit = ""; // never null for a user parameter
    int32_t access = 7;    // 1 read-only, 3 or 7 read/write
    int32_t aux = 1;
};

// A port whose enumeration entries differ from the node row's (for example
// a mode only the second camera has).
struct PortEntries {
    int32_t port;
    int16_t parameter;
    ValueNames entries;
};

struct ParameterInfoTables {
    std::span<const CategoryRow> categories;
    std::span<const NodeRow> nodes;
    UserParameterRows parameters;
    std::span<const PortEntries> portEntries{};
};

// ---- Table invariants, for static_assert --------------------------------

// Categories are created lazily, right before the first node or
// sub-category that needs them; the table lists them in exactly that order,
// parents before children.
constexpr bool categoriesAppearInCreationOrder(const ParameterInfoTables& t) {
    int16_t created = 0;
    bool seen[256] = {};
    if (t.categories.size() > 256) {
        return false;
    }
    for (const NodeRow& node : t.nodes) {
        if (node.category < 0 || static_cast<size_t>(node.category) >= t.categories.size()) {
            return false;
        }
        // The chain from the top down must be created in table order.
        int16_t chain[256];
        int depth = 0;
        for (int16_t c = node.category; c != kTopLevel; c = t.categories[c].parent) {
            if (depth >= 256 || c < 0 || static_cast<size_t>(c) >= t.categories.size()) {
                return false;
            }
            chain[depth++] = c;
        }
        while (depth > 0) {
            int16_t c = chain[--depth];
            if (!seen[c]) {
                if (c != created) {
                    return false;
                }
                seen[c] = true;
                ++created;
            }
        }
    }
    return static_cast<size_t>(created) == t.categories.size();
}

// Each node's kind fits its parameter's value form, and a read-only
// parameter is published read-only (and only those).
constexpr bool nodesMatchParameters(const ParameterInfoTables& t) {
    for (size_t i = 0; i < t.nodes.size(); ++i) {
        const NodeRow& node = t.nodes[i];
        if (node.parameter < 0 || static_cast<size_t>(node.parameter) >= t.parameters.size()) {
            return false;
        }
        for (size_t j = i + 1; j < t.nodes.size(); ++j) {
            if (t.nodes[j].parameter == node.parameter) {
                return false; // one node per parameter and port
            }
        }
        const UserParameterRow& p = t.parameters[node.parameter];
        ValueForm expected = ValueForm::Int32;
        switch (node.kind) {
        case NodeKind::Enumeration:
            expected = ValueForm::Int32;
            break;
        case NodeKind::UInt32:
            expected = ValueForm::UInt32;
            break;
        case NodeKind::UInt64:
            expected = ValueForm::UInt64;
            break;
        case NodeKind::Double:
            expected = ValueForm::Double;
            break;
        case NodeKind::String:
            expected = ValueForm::Text;
            break;
        case NodeKind::UInt32Field:
            expected = ValueForm::UInt32Array;
            break;
        case NodeKind::DoubleField:
            expected = ValueForm::DoubleArray;
            break;
        case NodeKind::Int32:
            expected = ValueForm::Int32;
            break;
        case NodeKind::Int64:
            expected = ValueForm::Int64;
            break;
        }
        if (p.form != expected || p.readOnly() != (node.access == 1) || node.unit == nullptr ||
            (node.kind == NodeKind::Enumeration && node.entries.empty())) {
            return false;
        }
    }
    return true;
}

} // namespace kelo::applet
