/*
 * Builds the SDK's ParameterInfoNode tree from a Design's flat node list in two passes. The first
 * pass counts each parent's children. The second creates one record per node in list order: it
 * copies strings into owned buffers through keep, fills the value fields for the node's type, and
 * links the node into its parent's child array or into the chain of top-level categories. Every
 * string and array the records point to is owned by the tree's vectors of unique_ptr, so the
 * pointers stay valid as long as the tree does.
 */
#include "SdkTree.h"

#include <cstring>

namespace kelo::sim {

// Copies the terminating NUL too (size + 1). The pointer stays valid when texts_ grows, because
// moving a unique_ptr does not move its heap buffer.
char* SdkTree::keep(const std::string& text) {
    auto copy = std::make_unique<char[]>(text.size() + 1);
    std::memcpy(copy.get(), text.c_str(), text.size() + 1);
    return texts_.emplace_back(std::move(copy)).get();
}

SdkTree::SdkTree(const Design& design) {
    const size_t count = design.nodes.size();
    // Counted before any record exists, so each category's child array is allocated once at its
    // final size; a category with three children gets an array of 3, filled at slots 0, 1 and 2.
    std::vector<int32_t> childCounts(count, 0);
    for (const DesignNode& n : design.nodes)
        if (n.parent >= 0)
            ++childCounts[static_cast<size_t>(n.parent)];

    ParameterInfoNode* lastTopLevel = nullptr;
    for (size_t k = 0; k < count; ++k) {
        const DesignNode& source = design.nodes[k];
        auto& node = *nodes_.emplace_back(std::make_unique<ParameterInfoNode>());
        node.type = source.type;
        node.displayName = keep(source.displayName);
        node.name = source.hasName ? keep(source.name) : nullptr;
        node.port = 0;
        if (source.type == PI_NODE_CATEGORY) {
            if (childCounts[k] > 0) {
                node.v.category.children =
                    childArrays_
                        .emplace_back(std::make_unique<ParameterInfoNode*[]>(static_cast<size_t>(childCounts[k])))
                        .get();
            }
        } else {
            // Access, aux, visibility, id and unit are set for leaf nodes only; categories leave
            // them as the record's defaults.
            node.access = source.access;
            node.aux = source.aux;
            node.visible = source.visible;
            node.id = source.id;
            node.unit = source.hasUnit ? keep(source.unit) : nullptr;
        }
        switch (source.type) {
        case PI_NODE_UINT32:
            // The 64-bit design values are narrowed to the record's 32-bit fields.
            node.v.u32 = {static_cast<uint32_t>(source.u[0]), static_cast<uint32_t>(source.u[1]),
                          static_cast<uint32_t>(source.u[2]), static_cast<uint32_t>(source.u[3])};
            break;
        case PI_NODE_INT32:
            node.v.i32 = {static_cast<int32_t>(source.i[0]), static_cast<int32_t>(source.i[1]),
                          static_cast<int32_t>(source.i[2]), static_cast<int32_t>(source.i[3])};
            break;
        case PI_NODE_UINT64:
            node.v.u64 = {source.u[0], source.u[1], source.u[2], source.u[3]};
            break;
        case PI_NODE_INT64:
            node.v.i64 = {source.i[0], source.i[1], source.i[2], source.i[3]};
            break;
        case PI_NODE_DOUBLE:
            node.v.dbl = {source.d[0], source.d[1], source.d[2], source.d[3]};
            break;
        case PI_NODE_STRING:
            node.v.string.text = source.hasText ? keep(source.text) : nullptr;
            break;
        case PI_NODE_ENUMERATION: {
            const size_t entries = source.entries.size();
            node.v.enumeration.entryCount = static_cast<int32_t>(entries);
            node.v.enumeration.value = source.enumValue;
            // An enumeration without entries gets a count of 0 and no entry arrays.
            if (entries == 0)
                break;
            // Three parallel arrays of `entries` slots; entry e's text, symbol and value share
            // index e.
            char** texts = textArrays_.emplace_back(std::make_unique<char*[]>(entries)).get();
            char** symbols = textArrays_.emplace_back(std::make_unique<char*[]>(entries)).get();
            int32_t* values = valueArrays_.emplace_back(std::make_unique<int32_t[]>(entries)).get();
            for (size_t e = 0; e < entries; ++e) {
                texts[e] = keep(source.entries[e].text);
                symbols[e] = source.entries[e].hasSymbol ? keep(source.entries[e].symbol) : nullptr;
                values[e] = source.entries[e].value;
            }
            node.v.enumeration.entryTexts = texts;
            node.v.enumeration.entrySymbols = symbols;
            node.v.enumeration.entryValues = values;
            break;
        }
        default:
            break;
        }

        // The package names parents before their children, so the parent
        // record exists already.
        if (source.parent >= 0) {
            // Indexes nodes_ by the design index, which works because records are created in
            // design order.
            ParameterInfoNode& parent = *nodes_[static_cast<size_t>(source.parent)];
            // childIndex is the node's position among its siblings. childCount is rewritten on
            // every attach, so it always equals the children linked so far and ends equal to
            // childCounts of the parent.
            node.childIndex = parent.v.category.nextChildIndex;
            parent.v.category.children[parent.v.category.nextChildIndex++] = &node;
            parent.v.category.childCount = parent.v.category.nextChildIndex;
            if (source.type == PI_NODE_CATEGORY) {
                // Only category children get a depth and a parentName; parentName is a separate
                // copy of the parent's display name.
                node.depth = parent.depth + 1;
                node.parentName = keep(design.nodes[static_cast<size_t>(source.parent)].displayName);
            }
        } else if (source.type == PI_NODE_CATEGORY) {
            // Top-level categories form a doubly linked chain in design order, and the first one
            // becomes root_. A top-level node that is not a category is linked nowhere.
            if (lastTopLevel) {
                lastTopLevel->next = &node;
                node.previous = lastTopLevel;
            } else {
                root_ = &node;
            }
            lastTopLevel = &node;
        }
    }
}

} // namespace kelo::sim
