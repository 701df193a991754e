/*
 * Changes the bounds and access modes of parameter-info nodes in place, and finds a node by id in
 * a node tree. Each setter does nothing when it gets a null node or a node of a type it does not
 * handle. The search walks the category children and the `next` sibling links. It uses an explicit
 * stack of chains still to walk, plus a set of visited nodes.
 */
#include <features/framework/ParameterRanges.h>

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace kelo::features {

void setNodeAccess(const PortNodeIndex& index, int32_t port, int32_t id, int32_t access) noexcept {
    if (ParameterInfoNode* node = findNode(index, port, id)) {
        node->access = access;
    }
}

void setIntegerMaximum(ParameterInfoNode* node, uint32_t value) noexcept {
    if (node == nullptr) {
        return;
    }
    switch (node->type) {
    case PI_NODE_UINT32:
        node->v.u32.max = value;
        break;
    case PI_NODE_INT32:
        // A value above INT32_MAX is clamped, so 0x80000000 gives a maximum of 2147483647 rather
        // than a negative one.
        node->v.i32.max = static_cast<int32_t>(std::min<uint32_t>(value, INT32_MAX));
        break;
    case PI_NODE_UINT64:
        node->v.u64.max = value;
        break;
    case PI_NODE_INT64:
        node->v.i64.max = value;
        break;
    // Category, double, string and other node types have no integer range here and are left
    // unchanged.
    default:
        break;
    }
}

void setIntegerMinimum(ParameterInfoNode* node, uint32_t value) noexcept {
    if (node == nullptr) {
        return;
    }
    switch (node->type) {
    case PI_NODE_UINT32:
        node->v.u32.min = value;
        break;
    case PI_NODE_INT32:
        node->v.i32.min = static_cast<int32_t>(std::min<uint32_t>(value, INT32_MAX));
        break;
    case PI_NODE_UINT64:
        node->v.u64.min = value;
        break;
    case PI_NODE_INT64:
        node->v.i64.min = value;
        break;
    default:
        break;
    }
}

void setDoubleMaximum(ParameterInfoNode* node, double value) noexcept {
    if (node != nullptr && node->type == PI_NODE_DOUBLE) {
        node->v.dbl.max = value;
    }
}

const ParameterInfoNode* findParameterInfoNodeById(const ParameterInfoNode* node, int32_t id) {
    // Each entry is a node whose own subtree and following siblings are still
    // to be searched, in depth-first order.
    std::vector<const ParameterInfoNode*> pending{node};
    std::unordered_set<const ParameterInfoNode*> seen;
    while (!pending.empty()) {
        const ParameterInfoNode* current = pending.back();
        pending.pop_back();
        // insert(...).second is false for a node already visited, which ends this chain, so a
        // cyclic `next` or child link cannot loop.
        while (current != nullptr && seen.insert(current).second) {
            if (current->type != PI_NODE_CATEGORY) {
                if (current->id == id) {
                    return current;
                }
            } else if (current->v.category.children != nullptr) {
                // A direct feature child wins before any subtree is entered.
                const int32_t count = current->v.category.childCount;
                for (int32_t i = 0; i < count; ++i) {
                    const ParameterInfoNode* child = current->v.category.children[i];
                    if (child != nullptr && child->type != PI_NODE_CATEGORY && child->id == id) {
                        return child;
                    }
                }
                // The rest of this chain is saved on the stack, and the walk then goes down into
                // the first child's chain.
                if (count > 0 && current->v.category.children[0] != nullptr) {
                    // The first child's chain covers its siblings; the rest of
                    // this chain comes after it.
                    pending.push_back(current->next);
                    current = current->v.category.children[0];
                    continue;
                }
            }
            // Reached for a feature node that did not match, or for a category with no usable
            // first child; the walk moves to the next sibling.
            current = current->next;
        }
    }
    // Reached when every node reachable from the start has been checked.
    return nullptr;
}

} // namespace kelo::features
