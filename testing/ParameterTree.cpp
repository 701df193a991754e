/*
 * Walks a parameter-info tree depth first, with top-level nodes chained through next and category
 * nodes holding child arrays. It also finds a non-category node by id and maps a node type to the
 * matching value type.
 */
#include "kelo/testing/ParameterTree.h"

namespace kelo::testing {

namespace {
// Bounds recursion: a node at depth 32 is still visited, but its children are not.
constexpr int kMaxDepth = 32;

void visitTree(const ParameterInfoNode& node, int depth, const std::function<void(const ParameterInfoNode&)>& visit) {
    // Each parent is visited before its children.
    visit(node);
    if (node.type == PI_NODE_CATEGORY && depth < kMaxDepth) {
        for (int32_t i = 0; i < node.v.category.childCount; ++i) {
            visitTree(*node.v.category.children[i], depth + 1, visit);
        }
    }
}
} // namespace

void walk(const ParameterInfoNode* first, const std::function<void(const ParameterInfoNode&)>& visit) {
    for (const ParameterInfoNode* top = first; top != nullptr; top = top->next) {
        visitTree(*top, 0, visit);
    }
}

// The first match in walk order wins; category nodes are never compared, and the walk finishes the
// whole tree even after a match.
const ParameterInfoNode* nodeOf(const ParameterInfoNode* first, int32_t id) {
    const ParameterInfoNode* found = nullptr;
    walk(first, [&](const ParameterInfoNode& node) {
        if (found == nullptr && node.type != PI_NODE_CATEGORY && node.id == id) {
            found = &node;
        }
    });
    return found;
}

int32_t valueTypeOfNode(int32_t nodeType) {
    switch (nodeType) {
    case PI_NODE_UINT32:
        return FG_TYPE_UINT32;
    case PI_NODE_INT32:
    case PI_NODE_ENUMERATION:
        // An enumeration's value is read as a signed 32-bit integer.
        return FG_TYPE_INT32;
    case PI_NODE_UINT64:
        return FG_TYPE_UINT64;
    case PI_NODE_INT64:
        return FG_TYPE_INT64;
    case PI_NODE_DOUBLE:
        return FG_TYPE_DOUBLE;
    default:
        // Node types with no value type, such as categories, give 0.
        return 0;
    }
}

} // namespace kelo::testing
