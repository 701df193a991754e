/*
 * Fills a parameter info tree for one port from three sources. These are the static tables of the
 * applet's own parameters, the registers a package lists, and copies of features from the SDK's
 * own tree. Each source places its nodes under categories made on first need, and every node made
 * is entered in the NodeIndex under its published id. Register ids are shifted by
 * DirectRegisterIdOffset and SDK feature ids by DirectQvIdOffset. Outside texts are cut to a bound
 * before use, and a node the tree refuses is skipped and not indexed.
 */
#include <kelo/applet/ParameterInfoBuilder.h>

#include <kelo/core/AppletWrapper.h>
#include <kelo/formats/ParameterInfoTree.h>
#include <kelo/platform/pkgrt.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kelo::applet {

namespace {

// Enumeration entries are shown with at most this many characters.
constexpr size_t kMaxEntryTextLength = 255;
// Names and texts of the design (registers, the SDK's own tree) are copied
// with this bound.
constexpr size_t kMaxDesignTextLength = 4096;

// Null gives an empty string. Longer text is cut at limit characters, and no terminator is needed
// past that point.
std::string bounded(const char* text, size_t limit = kMaxDesignTextLength) {
    return text != nullptr ? std::string(text, strnlen(text, limit)) : std::string();
}

ValueNames entriesFor(const ParameterInfoTables& tables, int32_t port, const NodeRow& node) {
    // A port's override of a parameter's entries wins over the node's own entries; the first
    // matching override is used.
    for (const PortEntries& override : tables.portEntries) {
        if (override.port == port && override.parameter == node.parameter) {
            return override.entries;
        }
    }
    return node.entries;
}

ParameterInfoNode* makeUserNode(ParameterInfoTree& tree, ParameterInfoNode* parent, int32_t port, const NodeRow& node,
                                const UserParameterRow& parameter, NodeIndex& index, ValueNames entries) {
    const char* name = parameter.name;
    const int32_t id = parameter.id;
    // Every user node is made visible.
    constexpr int32_t visible = 1;
    ParameterInfoNode* made = nullptr;
    switch (node.kind) {
    case NodeKind::Enumeration:
        // The count passed here matches the entries set below, one per index.
        made = tree.addEnumerationNode(parent, node.displayName, name, static_cast<int32_t>(entries.size()),
                                       node.access, node.aux, visible, node.unit, id, port);
        break;
    case NodeKind::UInt32:
        made = tree.addUInt32Node(parent, node.displayName, name, static_cast<uint32_t>(node.minimum),
                                  static_cast<uint32_t>(node.maximum), static_cast<uint32_t>(node.increment),
                                  node.access, node.aux, visible, node.unit, id, port);
        break;
    case NodeKind::UInt64:
        made = tree.addUInt64Node(parent, node.displayName, name, node.minimum, node.maximum, node.increment,
                                  node.access, node.aux, visible, node.unit, id, port);
        break;
    case NodeKind::Double:
        made = tree.addDoubleNode(parent, node.displayName, name, node.minimumReal, node.maximumReal,
                                  node.incrementReal, node.access, node.aux, visible, node.unit, id, port);
        break;
    case NodeKind::String:
        made = tree.addStringNode(parent, node.displayName, name, node.text, node.access, node.aux, visible, node.unit,
                                  id, port);
        break;
    case NodeKind::UInt32Field:
        // Field nodes use a fixed increment: 1 for integer fields and 0.0 for double fields.
        made = tree.addUInt32FieldNode(parent, node.displayName, name, node.elementCount,
                                       static_cast<uint32_t>(node.minimum), static_cast<uint32_t>(node.maximum), 1,
                                       node.access, node.aux, visible, node.unit, id, port);
        break;
    case NodeKind::DoubleField:
        made = tree.addDoubleFieldNode(parent, node.displayName, name, node.elementCount, node.minimumReal,
                                       node.maximumReal, 0.0, node.access, node.aux, visible, node.unit, id, port);
        break;
    // Signed ranges keep their two's-complement bits in the unsigned columns.
    case NodeKind::Int32:
        made = tree.addInt32Node(parent, node.displayName, name, static_cast<int32_t>(node.minimum),
                                 static_cast<int32_t>(node.maximum), static_cast<int32_t>(node.increment), node.access,
                                 node.aux, visible, node.unit, id, port);
        break;
    case NodeKind::Int64:
        made = tree.addInt64Node(parent, node.displayName, name, static_cast<int64_t>(node.minimum),
                                 static_cast<int64_t>(node.maximum), static_cast<int64_t>(node.increment), node.access,
                                 node.aux, visible, node.unit, id, port);
        break;
    }
    // A kind outside the cases, or a node the tree refuses, gives null and no index entry.
    if (made == nullptr) {
        return nullptr;
    }
    // A later node with the same id replaces the earlier one in the index.
    index[id] = made;
    if (node.kind == NodeKind::Enumeration) {
        for (size_t i = 0; i < entries.size(); ++i) {
            // Entry texts are cut at 255 characters.
            const std::string text = bounded(entries[i].displayText, kMaxEntryTextLength);
            tree.setEnumEntry(made, static_cast<int32_t>(i), text.c_str(), entries[i].value, entries[i].symbol);
        }
    }
    return made;
}

// The SDK's feature with the QV id, and the categories that lead to it from
// the top down. Walks last in, first out like the design lists its nodes; a
// node met twice is not walked again, so a foreign tree with a cycle ends.
const ParameterInfoNode* findQvFeature(const ParameterInfoNode* root, int32_t qvId,
                                       std::vector<const ParameterInfoNode*>& path) {
    struct Work {
        const ParameterInfoNode* node;
        const ParameterInfoNode* parent;
    };
    std::unordered_map<const ParameterInfoNode*, const ParameterInfoNode*> parentOf;
    // Only categories are put in `seen`; the root is marked before the walk starts.
    std::unordered_set<const ParameterInfoNode*> seen{root};
    std::vector<Work> work{{root, nullptr}};
    while (!work.empty()) {
        const Work item = work.back();
        work.pop_back();
        // Only the root can fail this test, because pushes below check the type. A non-category
        // root yields null.
        if (item.node->type != PI_NODE_CATEGORY) {
            continue;
        }
        // The parent is recorded before the children are scanned. The path walk below therefore
        // finds every ancestor and stops at the root's null parent.
        parentOf[item.node] = item.parent;
        // A null children array counts as empty, and a negative count skips the loop.
        const int32_t childCount = item.node->v.category.children != nullptr ? item.node->v.category.childCount : 0;
        for (int32_t i = 0; i < childCount; ++i) {
            const ParameterInfoNode* child = item.node->v.category.children[i];
            if (child == nullptr) {
                continue;
            }
            if (child->type == PI_NODE_CATEGORY) {
                if (seen.insert(child).second) {
                    work.push_back({child, item.node});
                }
            } else if (child->id == qvId) {
                path.clear();
                // The walk goes upward and inserts at the front, so path runs from the root down
                // to the category holding the match. For example, root → A → B gives [root, A, B].
                // path is changed only on a match.
                for (const ParameterInfoNode* c = item.node; c != nullptr; c = parentOf[c]) {
                    path.insert(path.begin(), c);
                }
                return child;
            }
        }
        const ParameterInfoNode* next = item.node->next;
        // A sibling shares the parent of the current node.
        if (next != nullptr && next->type == PI_NODE_CATEGORY && seen.insert(next).second) {
            work.push_back({next, item.parent});
        }
    }
    return nullptr;
}

ParameterInfoNode* copyQvFeature(ParameterInfoTree& tree, ParameterInfoNode* parent, const ParameterInfoNode& inner,
                                 int32_t publishedId, int32_t port) {
    const std::string displayName = bounded(inner.displayName);
    // The copy's name gets the DQVA_ prefix, so a feature named "Gain" becomes "DQVA_Gain".
    const std::string name = "DQVA_" + bounded(inner.name);
    const std::string unitText = bounded(inner.unit);
    // A null unit stays null rather than becoming an empty text.
    const char* unit = inner.unit != nullptr ? unitText.c_str() : nullptr;
    const char* display = displayName.c_str();
    switch (inner.type) {
    case PI_NODE_UINT32:
        // Copies are published under publishedId, not under the SDK's own id.
        return tree.addUInt32Node(parent, display, name.c_str(), inner.v.u32.min, inner.v.u32.max, inner.v.u32.inc,
                                  inner.access, inner.aux, inner.visible, unit, publishedId, port);
    case PI_NODE_INT32:
        return tree.addInt32Node(parent, display, name.c_str(), inner.v.i32.min, inner.v.i32.max, inner.v.i32.inc,
                                 inner.access, inner.aux, inner.visible, unit, publishedId, port);
    case PI_NODE_UINT64:
        return tree.addUInt64Node(parent, display, name.c_str(), inner.v.u64.min, inner.v.u64.max, inner.v.u64.inc,
                                  inner.access, inner.aux, inner.visible, unit, publishedId, port);
    case PI_NODE_INT64:
        return tree.addInt64Node(parent, display, name.c_str(), inner.v.i64.min, inner.v.i64.max, inner.v.i64.inc,
                                 inner.access, inner.aux, inner.visible, unit, publishedId, port);
    case PI_NODE_DOUBLE:
        return tree.addDoubleNode(parent, display, name.c_str(), inner.v.dbl.min, inner.v.dbl.max, inner.v.dbl.inc,
                                  inner.access, inner.aux, inner.visible, unit, publishedId, port);
    case PI_NODE_STRING: {
        const std::string text = bounded(inner.v.string.text);
        return tree.addStringNode(parent, display, name.c_str(),
                                  inner.v.string.text != nullptr ? text.c_str() : nullptr, inner.access, inner.aux,
                                  inner.visible, unit, publishedId, port);
    }
    case PI_NODE_ENUMERATION: {
        // A negative entry count is treated as no entries.
        const int32_t count = inner.v.enumeration.entryCount > 0 ? inner.v.enumeration.entryCount : 0;
        ParameterInfoNode* made = tree.addEnumerationNode(parent, display, name.c_str(), count, inner.access, inner.aux,
                                                          inner.visible, unit, publishedId, port);
        // Without texts or values, the enumeration is kept but its entries are left unset.
        if (made == nullptr || inner.v.enumeration.entryTexts == nullptr ||
            inner.v.enumeration.entryValues == nullptr) {
            return made;
        }
        for (int32_t i = 0; i < count; ++i) {
            const std::string text = bounded(inner.v.enumeration.entryTexts[i], kMaxEntryTextLength);
            // Symbols are optional as a whole array, and a null symbol is passed on as null.
            const char* symbol =
                inner.v.enumeration.entrySymbols != nullptr ? inner.v.enumeration.entrySymbols[i] : nullptr;
            const std::string symbolText = bounded(symbol);
            tree.setEnumEntry(made, i, text.c_str(), inner.v.enumeration.entryValues[i],
                              symbol != nullptr ? symbolText.c_str() : nullptr);
        }
        return made;
    }
    // Node types not listed here are not copied, so the caller indexes nothing.
    default:
        return nullptr;
    }
}

} // namespace

void buildUserParameterNodes(ParameterInfoTree& tree, NodeIndex& index, int32_t port,
                             const ParameterInfoTables& tables) {
    // There is one slot per category row, null until the category is made. A category the tree
    // refused stays null and is tried again when next needed.
    std::vector<ParameterInfoNode*> created(tables.categories.size(), nullptr);
    // Creates the category and, first, any parent it still lacks.
    const auto category = [&](int16_t which, auto& self) -> ParameterInfoNode* {
        if (which < 0 || static_cast<size_t>(which) >= created.size()) {
            return nullptr;
        }
        if (created[which] == nullptr) {
            const CategoryRow& row = tables.categories[which];
            // kTopLevel rows go at the top. Any other parent is made first, so each category
            // exists before its children.
            ParameterInfoNode* parent = row.parent == kTopLevel ? nullptr : self(row.parent, self);
            created[which] = tree.addCategory(port, parent, row.name);
        }
        return created[which];
    };
    for (const NodeRow& node : tables.nodes) {
        // Nodes that name a parameter outside the table are skipped.
        if (node.parameter < 0 || static_cast<size_t>(node.parameter) >= tables.parameters.size()) {
            continue;
        }
        // A category index out of range gives a null parent.
        ParameterInfoNode* parent = category(node.category, category);
        makeUserNode(tree, parent, port, node, tables.parameters[node.parameter], index,
                     entriesFor(tables, port, node));
    }
}

std::vector<DesignRegister> listDesignRegisters(void* package) {
    std::vector<DesignRegister> registers;
    std::unordered_set<std::string> names;
    // Registers are numbered from 1 to count; a count of zero or less lists none.
    const int32_t count = pkgrt_registerCount(package);
    for (int32_t i = 1; i <= count; ++i) {
        const char* name = pkgrt_registerName(package, i);
        if (name == nullptr) {
            continue;
        }
        DesignRegister entry;
        entry.name = bounded(name);
        // A name already seen, compared after cutting, is skipped, so the first register of that
        // name is kept.
        if (!names.insert(entry.name).second) {
            continue;
        }
        entry.id = pkgrt_registerId(package, entry.name.c_str());
        // Keeps id + DirectRegisterIdOffset within int32_t, since that sum is the published id
        // below.
        if (entry.id > INT32_MAX - DirectRegisterIdOffset) {
            continue;
        }
        entry.width = pkgrt_registerWidth(package, entry.id);
        entry.writable = pkgrt_registerWritable(package, entry.id) != 0;
        registers.push_back(std::move(entry));
    }
    return registers;
}

void buildDirectRegisterNodes(ParameterInfoTree& tree, NodeIndex& index, int32_t port,
                              std::span<const DesignRegister> registers) {
    // If the category cannot be made, no register node is built.
    ParameterInfoNode* category = tree.addCategory(port, nullptr, "Direct Register Access");
    if (category == nullptr) {
        return;
    }
    for (const DesignRegister& reg : registers) {
        // For example, a 16-bit register CTRL is shown as "CTRL (16)" and named "DRA_CTRL".
        const std::string displayName = reg.name + " (" + std::to_string(reg.width) + ")";
        const std::string name = "DRA_" + reg.name;
        const int32_t id = reg.id + DirectRegisterIdOffset;
        const int32_t access = reg.writable ? PI_ACCESS_RW : PI_ACCESS_RO;
        const uint64_t maximum = registerMaximum(reg.width);
        // Widths up to 32 get a 32-bit node and wider registers a 64-bit node, each ranging from 0
        // to registerMaximum of the width.
        ParameterInfoNode* node =
            reg.width <= 32 ? tree.addUInt32Node(category, displayName.c_str(), name.c_str(), 0,
                                                 static_cast<uint32_t>(maximum), 1, access, 1, 1, nullptr, id, port)
                            : tree.addUInt64Node(category, displayName.c_str(), name.c_str(), 0, maximum, 1, access, 1,
                                                 1, nullptr, id, port);
        if (node != nullptr) {
            index[id] = node;
        }
    }
}

void buildDirectQvNodes(ParameterInfoTree& tree, NodeIndex& index, int32_t port, const ParameterInfoNode* sdkRoot,
                        const std::map<std::string, int32_t>& qvIdByName) {
    ParameterInfoNode* category = tree.addCategory(port, nullptr, "Direct QV Access");
    // The category is made even when no SDK tree is given.
    if (category == nullptr || sdkRoot == nullptr) {
        return;
    }
    // Maps each SDK category to its copy, so features that share a category also share one copy.
    std::unordered_map<const ParameterInfoNode*, ParameterInfoNode*> copies;
    std::vector<const ParameterInfoNode*> path;
    // std::map visits names in sorted order, which fixes the order in which nodes are added.
    for (const auto& [name, publishedId] : qvIdByName) {
        // Subtracting the offset gives the id the SDK's own tree uses.
        const ParameterInfoNode* inner = findQvFeature(sdkRoot, publishedId - DirectQvIdOffset, path);
        // path is read only when a feature is found, since findQvFeature changes it only on a
        // match.
        if (inner == nullptr || !kelo::core::isPublishedQvNodeType(inner->type)) {
            continue;
        }
        ParameterInfoNode* parent = category;
        for (const ParameterInfoNode* innerCategory : path) {
            auto found = copies.find(innerCategory);
            if (found == copies.end()) {
                ParameterInfoNode* copy = tree.addCategory(port, parent, bounded(innerCategory->displayName).c_str());
                if (copy == nullptr) {
                    // A refused category copy stops the descent, and the feature goes under the
                    // last copy that was made.
                    break;
                }
                if (innerCategory->name != nullptr) {
                    const std::string innerName = bounded(innerCategory->name);
                    // The tree frees node texts with free().
                    copy->name = static_cast<char*>(std::malloc(innerName.size() + 1));
                    if (copy->name != nullptr) {
                        std::memcpy(copy->name, innerName.c_str(), innerName.size() + 1);
                    }
                }
                found = copies.emplace(innerCategory, copy).first;
            }
            parent = found->second;
        }
        if (ParameterInfoNode* copy = copyQvFeature(tree, parent, *inner, publishedId, port)) {
            // The copy is indexed under the id it is published with.
            index[publishedId] = copy;
        }
    }
}

} // namespace kelo::applet
