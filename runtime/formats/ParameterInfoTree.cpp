/*
 * Builds and owns, for each of a fixed number of ports, a tree of parameter description nodes.
 * Categories may sit at the top level or under another category, while typed features (integer and
 * double ranges, strings, enumerations, fields) always hang under a category. Every add checks
 * that the port is in range and not locked, fills a zeroed node, and only then hands it to attach.
 * Attach links the node into the port's top-level list or into its parent's children array, and
 * records it in the port's owned list. Each add returns the new node or null, and a null leaves
 * the tree unchanged; lockPort stops additions until resetPort frees the port and unlocks it.
 */
#include <kelo/formats/ParameterInfoTree.h>

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Texts and arrays of a node are plain heap blocks so that every allocation
// can fail without an exception and be undone before the tree changes.
bool copyText(const char* text, char** destination) {
    *destination = nullptr;
    // A null text is not an error: the destination stays null and the call succeeds, so optional
    // texts such as a missing unit are simply left null.
    if (text == nullptr) {
        return true;
    }
    // Example: "mm" has length 2 and gets a 3-byte block, its terminator copied along with it.
    const size_t length = std::strlen(text);
    char* copy = static_cast<char*>(std::malloc(length + 1));
    if (copy == nullptr) {
        return false;
    }
    std::memcpy(copy, text, length + 1);
    *destination = copy;
    return true;
}

// Frees a node with everything it owns for its type; null is ignored. A category frees only its
// children array, not the children, since every child is also in the port's owned list and freed
// from there. Pointers start null (calloc, copyText), so this works on a node at any stage of
// being filled.
void freeNode(ParameterInfoNode* node) {
    if (node == nullptr) {
        return;
    }
    std::free(node->displayName);
    std::free(node->parentName);
    std::free(node->name);
    std::free(node->unit);
    switch (node->type) {
    case PI_NODE_CATEGORY:
        std::free(node->v.category.children);
        break;
    case PI_NODE_STRING:
        std::free(node->v.string.text);
        break;
    case PI_NODE_ENUMERATION:
        for (int32_t i = 0; i < node->v.enumeration.entryCount; ++i) {
            // The arrays are checked per entry because addEnumerationNode can come here with
            // entryCount set but one of its three arrays not allocated.
            if (node->v.enumeration.entryTexts != nullptr) {
                std::free(node->v.enumeration.entryTexts[i]);
            }
            if (node->v.enumeration.entrySymbols != nullptr) {
                std::free(node->v.enumeration.entrySymbols[i]);
            }
        }
        std::free(node->v.enumeration.entryTexts);
        std::free(node->v.enumeration.entryValues);
        std::free(node->v.enumeration.entrySymbols);
        break;
    default:
        break;
    }
    std::free(node);
}

// calloc zeroes every field: texts and arrays are null, and counts, depth, childIndex and the next
// and previous links are zero, which freeNode and attach rely on.
ParameterInfoNode* newNode(int32_t type, int32_t port) {
    auto* node = static_cast<ParameterInfoNode*>(std::calloc(1, sizeof(ParameterInfoNode)));
    if (node != nullptr) {
        node->type = type;
        node->port = port;
    }
    return node;
}

} // namespace

// A zero or negative count gives no ports, and every public method taking a port then does nothing
// or returns null.
ParameterInfoTree::ParameterInfoTree(int32_t portCount) : ports(portCount > 0 ? static_cast<size_t>(portCount) : 0) {}

// Frees the nodes of every port through clearPort.
ParameterInfoTree::~ParameterInfoTree() {
    for (int32_t port = 0; port < portCount(); ++port) {
        clearPort(port);
    }
}

// The check each add makes before allocating anything: an index inside the port vector and a port
// not locked by lockPort.
bool ParameterInfoTree::acceptsPort(int32_t port) const {
    return port >= 0 && port < portCount() && !ports[port].locked;
}

// Unlike clearPort, this also forgets the top-level head and lifts the lock, so the port accepts a
// new tree.
void ParameterInfoTree::resetPort(int32_t port) {
    if (port < 0 || port >= portCount()) {
        return;
    }
    clearPort(port);
    ports[port].firstTopLevel = nullptr;
    ports[port].locked = false;
}

// Frees every node the port attached, top-level or nested, from the flat owned list, so the tree
// need not be walked. firstTopLevel and locked are left as they were.
void ParameterInfoTree::clearPort(int32_t port) {
    if (port < 0 || port >= portCount()) {
        return;
    }
    for (ParameterInfoNode* node : ports[port].ownedNodes) {
        freeNode(node);
    }
    ports[port].ownedNodes.clear();
}

// Out-of-range ports are ignored. Once locked, every add on the port returns null until resetPort.
void ParameterInfoTree::lockPort(int32_t port) {
    if (port >= 0 && port < portCount()) {
        ports[port].locked = true;
    }
}

ParameterInfoNode* ParameterInfoTree::firstTopLevelNode(int32_t port) const {
    return port >= 0 && port < portCount() ? ports[port].firstTopLevel : nullptr;
}

// A null node starts the walk at the port's first top-level node; otherwise the port is only
// range-checked and the node's own next link is followed. attach prepends, so the walk runs from
// the newest top-level category to the oldest.
ParameterInfoNode* ParameterInfoTree::nextTopLevelNode(const ParameterInfoNode* node, int32_t port) const {
    if (port < 0 || port >= portCount()) {
        return nullptr;
    }
    return node == nullptr ? ports[port].firstTopLevel : node->next;
}

// The fallible steps (room in the owned list, the parent's grown children
// array) come first; only then is the node linked, so a failure leaves the
// tree as it was. The node is freed on failure.
ParameterInfoNode* ParameterInfoTree::attach(ParameterInfoNode* node, ParameterInfoNode* parent, int32_t port) {
    // No range check here: every caller has already passed acceptsPort.
    Port& owner = ports[port];
    ParameterInfoNode** children = nullptr;
    try {
        // Reserving the slot up front means the push_back at the end cannot throw, so once a node
        // is linked it is also owned.
        owner.ownedNodes.reserve(owner.ownedNodes.size() + 1);
    } catch (const std::bad_alloc&) {
        freeNode(node);
        return nullptr;
    }
    if (parent != nullptr) {
        // The children array grows by exactly one per attach: a new block of count + 1 pointers
        // replaces the old one. Example: a parent with 2 children gets a 3-pointer block holding
        // the old two and the new node at index 2.
        const int32_t count = parent->v.category.childCount;
        children = static_cast<ParameterInfoNode**>(std::malloc((static_cast<size_t>(count) + 1) * sizeof(*children)));
        // Only category children record their parent's display name; features keep a null
        // parentName. The copy comes before any change to the parent, so its failure can still be
        // undone.
        if (children == nullptr ||
            (node->type == PI_NODE_CATEGORY && !copyText(parent->displayName, &node->parentName))) {
            std::free(children);
            freeNode(node);
            return nullptr;
        }
        // With no children the old array is null and nothing is copied.
        if (count > 0) {
            std::memcpy(children, parent->v.category.children, static_cast<size_t>(count) * sizeof(*children));
        }
        // The child index is read before nextChildIndex moves on. In the example above, the node
        // gets childIndex 2, and childCount and nextChildIndex both become 3.
        node->childIndex = parent->v.category.nextChildIndex;
        children[count] = node;
        // The old array is freed only after the new one holds every pointer.
        std::free(parent->v.category.children);
        parent->v.category.children = children;
        parent->v.category.childCount = count + 1;
        parent->v.category.nextChildIndex = count + 1;
        // Depth counts category levels from the top: a top-level category keeps 0 from calloc and
        // its sub-category gets 1. Feature nodes keep depth 0.
        if (node->type == PI_NODE_CATEGORY) {
            node->depth = parent->depth + 1;
        }
    } else {
        // Top-level nodes are pushed on the front of a doubly linked list, and the new head's
        // previous stays null from calloc.
        node->next = owner.firstTopLevel;
        if (owner.firstTopLevel != nullptr) {
            owner.firstTopLevel->previous = node;
        }
        owner.firstTopLevel = node;
    }
    owner.ownedNodes.push_back(node);
    return node;
}

// The name may be null, leaving displayName null. A null parent makes a top-level category; a
// non-null parent must itself be a category.
ParameterInfoNode* ParameterInfoTree::addCategory(int32_t port, ParameterInfoNode* parent, const char* name) {
    if (!acceptsPort(port) || (parent != nullptr && parent->type != PI_NODE_CATEGORY)) {
        return nullptr;
    }
    ParameterInfoNode* node = newNode(PI_NODE_CATEGORY, port);
    if (node == nullptr || !copyText(name, &node->displayName)) {
        freeNode(node);
        return nullptr;
    }
    return attach(node, parent, port);
}

// Shared first half of every feature add: it checks the port and requires a non-null category
// parent, so features are never top-level, then copies the texts and flags. The node returned is
// not attached yet: the caller fills its typed values and then calls attach, or frees it with
// freeNode on failure.
ParameterInfoNode* ParameterInfoTree::newFeature(ParameterInfoNode* parent, int32_t type, const FeatureTexts& texts,
                                                 int32_t port) {
    if (!acceptsPort(port) || parent == nullptr || parent->type != PI_NODE_CATEGORY) {
        return nullptr;
    }
    ParameterInfoNode* node = newNode(type, port);
    if (node == nullptr) {
        return nullptr;
    }
    // The chain stops at the first failed copy, and freeNode also releases the texts copied before
    // it.
    if (!copyText(texts.displayName, &node->displayName) || !copyText(texts.name, &node->name) ||
        !copyText(texts.unit, &node->unit)) {
        freeNode(node);
        return nullptr;
    }
    node->access = texts.access;
    node->aux = texts.aux;
    node->visible = texts.visible;
    node->id = texts.id;
    return node;
}

ParameterInfoNode* ParameterInfoTree::addEnumerationNode(ParameterInfoNode* parent, const char* displayName,
                                                         const char* name, int32_t entryCount, int32_t access,
                                                         int32_t aux, int32_t visible, const char* unit, int32_t id,
                                                         int32_t port) {
    // Negative counts are rejected before any allocation; zero is allowed.
    if (entryCount < 0) {
        return nullptr;
    }
    ParameterInfoNode* node =
        newFeature(parent, PI_NODE_ENUMERATION, {displayName, name, unit, access, aux, visible, id}, port);
    if (node == nullptr) {
        return nullptr;
    }
    // calloc of at least one element, so that an empty enumeration still has
    // arrays and a null result always means failure
    const size_t count = entryCount > 0 ? static_cast<size_t>(entryCount) : 1;
    auto& e = node->v.enumeration;
    e.entryTexts = static_cast<char**>(std::calloc(count, sizeof(char*)));
    e.entryValues = static_cast<int32_t*>(std::calloc(count, sizeof(int32_t)));
    e.entrySymbols = static_cast<char**>(std::calloc(count, sizeof(char*)));
    // entryCount is set before the check so that, on failure, freeNode walks the entries; the
    // zeroed arrays hold only nulls.
    e.entryCount = entryCount;
    if (e.entryTexts == nullptr || e.entryValues == nullptr || e.entrySymbols == nullptr) {
        freeNode(node);
        return nullptr;
    }
    return attach(node, parent, port);
}

int32_t ParameterInfoTree::setEnumEntry(ParameterInfoNode* node, int32_t index, const char* displayText, int32_t value,
                                        const char* symbol) {
    // The index must lie in [0, entryCount), so with entryCount 0 every index fails. The port's
    // lock is not checked here.
    if (node == nullptr || node->type != PI_NODE_ENUMERATION || index < 0 || index >= node->v.enumeration.entryCount) {
        return FG_ERROR_INVALID_PARAMETER;
    }
    auto& e = node->v.enumeration;
    // The old entry is cleared first, so a failed copy leaves this entry with null text and symbol
    // while its value keeps the previous setting.
    std::free(e.entryTexts[index]);
    std::free(e.entrySymbols[index]);
    e.entryTexts[index] = nullptr;
    e.entrySymbols[index] = nullptr;
    char* text = nullptr;
    // A null display text is stored as an empty string, but a null symbol stays null.
    if (!copyText(displayText != nullptr ? displayText : "", &text)) {
        return FG_ERROR_BUFFER_TOO_SMALL;
    }
    char* symbolCopy = nullptr;
    if (!copyText(symbol, &symbolCopy)) {
        std::free(text);
        return FG_ERROR_BUFFER_TOO_SMALL;
    }
    // The entry is filled only once both copies exist.
    e.entryTexts[index] = text;
    e.entryValues[index] = value;
    e.entrySymbols[index] = symbolCopy;
    return FG_OK;
}

// One body serves the five numeric range kinds. The pointer to member picks which member of the
// node's values receives min, max and inc; for example, addInt32Node passes &NodeValues::i32 with
// PI_NODE_INT32. Nothing here compares min, max and inc with each other.
template <typename Range, typename T>
ParameterInfoNode* ParameterInfoTree::addRangeNode(Range NodeValues::*range, int32_t type, ParameterInfoNode* parent,
                                                   const FeatureTexts& texts, T min, T max, T inc, int32_t port) {
    ParameterInfoNode* node = newFeature(parent, type, texts, port);
    if (node == nullptr) {
        return nullptr;
    }
    Range& values = node->v.*range;
    values.min = min;
    values.max = max;
    values.inc = inc;
    return attach(node, parent, port);
}

ParameterInfoNode* ParameterInfoTree::addUInt32Node(ParameterInfoNode* parent, const char* displayName,
                                                    const char* name, uint32_t min, uint32_t max, uint32_t inc,
                                                    int32_t access, int32_t aux, int32_t visible, const char* unit,
                                                    int32_t id, int32_t port) {
    return addRangeNode(&NodeValues::u32, PI_NODE_UINT32, parent, {displayName, name, unit, access, aux, visible, id},
                        min, max, inc, port);
}

ParameterInfoNode* ParameterInfoTree::addInt32Node(ParameterInfoNode* parent, const char* displayName, const char* name,
                                                   int32_t min, int32_t max, int32_t inc, int32_t access, int32_t aux,
                                                   int32_t visible, const char* unit, int32_t id, int32_t port) {
    return addRangeNode(&NodeValues::i32, PI_NODE_INT32, parent, {displayName, name, unit, access, aux, visible, id},
                        min, max, inc, port);
}

ParameterInfoNode* ParameterInfoTree::addUInt64Node(ParameterInfoNode* parent, const char* displayName,
                                                    const char* name, uint64_t min, uint64_t max, uint64_t inc,
                                                    int32_t access, int32_t aux, int32_t visible, const char* unit,
                                                    int32_t id, int32_t port) {
    return addRangeNode(&NodeValues::u64, PI_NODE_UINT64, parent, {displayName, name, unit, access, aux, visible, id},
                        min, max, inc, port);
}

ParameterInfoNode* ParameterInfoTree::addInt64Node(ParameterInfoNode* parent, const char* displayName, const char* name,
                                                   int64_t min, int64_t max, int64_t inc, int32_t access, int32_t aux,
                                                   int32_t visible, const char* unit, int32_t id, int32_t port) {
    return addRangeNode(&NodeValues::i64, PI_NODE_INT64, parent, {displayName, name, unit, access, aux, visible, id},
                        min, max, inc, port);
}

ParameterInfoNode* ParameterInfoTree::addDoubleNode(ParameterInfoNode* parent, const char* displayName,
                                                    const char* name, double min, double max, double inc,
                                                    int32_t access, int32_t aux, int32_t visible, const char* unit,
                                                    int32_t id, int32_t port) {
    return addRangeNode(&NodeValues::dbl, PI_NODE_DOUBLE, parent, {displayName, name, unit, access, aux, visible, id},
                        min, max, inc, port);
}

ParameterInfoNode* ParameterInfoTree::addStringNode(ParameterInfoNode* parent, const char* displayName,
                                                    const char* name, const char* value, int32_t access, int32_t aux,
                                                    int32_t visible, const char* unit, int32_t id, int32_t port) {
    ParameterInfoNode* node =
        newFeature(parent, PI_NODE_STRING, {displayName, name, unit, access, aux, visible, id}, port);
    if (node == nullptr) {
        return nullptr;
    }
    if (!copyText(value, &node->v.string.text)) {
        freeNode(node);
        return nullptr;
    }
    return attach(node, parent, port);
}

// Shared by addUInt32FieldNode and addType13FieldNode, which differ only in the node type; their
// inc argument is not stored. The field starts at element index 0 with value min.
ParameterInfoNode* ParameterInfoTree::addU32Field(int32_t type, ParameterInfoNode* parent, const FeatureTexts& texts,
                                                  int32_t elementCount, uint32_t min, uint32_t max, int32_t port) {
    ParameterInfoNode* node = newFeature(parent, type, texts, port);
    if (node == nullptr) {
        return nullptr;
    }
    node->v.u32Field.min = min;
    node->v.u32Field.max = max;
    node->v.u32Field.elementCount = elementCount;
    node->v.u32Field.index = 0;
    node->v.u32Field.value = min;
    return attach(node, parent, port);
}

ParameterInfoNode* ParameterInfoTree::addUInt32FieldNode(ParameterInfoNode* parent, const char* displayName,
                                                         const char* name, int32_t elementCount, uint32_t min,
                                                         uint32_t max, uint32_t /*inc*/, int32_t access, int32_t aux,
                                                         int32_t visible, const char* unit, int32_t id, int32_t port) {
    return addU32Field(PI_NODE_UINT32_FIELD, parent, {displayName, name, unit, access, aux, visible, id}, elementCount,
                       min, max, port);
}

ParameterInfoNode* ParameterInfoTree::addType13FieldNode(ParameterInfoNode* parent, const char* displayName,
                                                         const char* name, int32_t elementCount, uint32_t min,
                                                         uint32_t max, uint32_t /*inc*/, int32_t access, int32_t aux,
                                                         int32_t visible, const char* unit, int32_t id, int32_t port) {
    return addU32Field(PI_NODE_TYPE13_FIELD, parent, {displayName, name, unit, access, aux, visible, id}, elementCount,
                       min, max, port);
}

// Same steps as addU32Field but in the double field member: index 0, value min, inc not stored.
ParameterInfoNode* ParameterInfoTree::addDoubleFieldNode(ParameterInfoNode* parent, const char* displayName,
                                                         const char* name, int32_t elementCount, double min, double max,
                                                         double /*inc*/, int32_t access, int32_t aux, int32_t visible,
                                                         const char* unit, int32_t id, int32_t port) {
    ParameterInfoNode* node =
        newFeature(parent, PI_NODE_DOUBLE_FIELD, {displayName, name, unit, access, aux, visible, id}, port);
    if (node == nullptr) {
        return nullptr;
    }
    node->v.dblField.min = min;
    node->v.dblField.max = max;
    node->v.dblField.elementCount = elementCount;
    node->v.dblField.index = 0;
    node->v.dblField.value = min;
    return attach(node, parent, port);
}
