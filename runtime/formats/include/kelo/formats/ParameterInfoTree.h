// The per-port tree of parameter descriptions that an applet builds at
// start-up. Callers of Fg_getParameterInfo walk its nodes themselves, so a
// node is the fixed-layout ParameterInfoNode record of the public header.
//
// Ownership: every node belongs to its port's list of owned nodes, never to
// its parent; every text and array a node points to is a private copy made by
// the creator and freed with the node. Nodes live until their port is reset
// or the tree is destroyed, so pointers handed out stay valid that long.
//
// Creators take the port last and return the new node, or null when they
// refuse; a refusal leaves the tree unchanged. They refuse a port outside
// 0..portCount-1, a locked port, a null feature parent, a parent that is not a
// category, and running out of memory.
//
// The tree has no lock of its own: it is filled during start-up and changed
// afterwards (access, min, max) only under the wrapper lock, which the readers
// (XML build, Fg_getParameterInfo) take as well.
//
// The two runtime generations share this class: the 2019 applets pass their
// port count (1 or 2), the older runtime passes OlderRuntimePortCount.
#pragma once

#include <kelo/fg_applet.h>

#include <cstdint>
#include <vector>

class ParameterInfoTree {
  public:
    static constexpr int32_t OlderRuntimePortCount = 4;

    explicit ParameterInfoTree(int32_t portCount);
    ~ParameterInfoTree();
    ParameterInfoTree(const ParameterInfoTree&) = delete;
    ParameterInfoTree& operator=(const ParameterInfoTree&) = delete;

    int32_t portCount() const { return static_cast<int32_t>(ports.size()); }

    // Port maintenance; all do nothing for a port out of range.
    void resetPort(int32_t port); // clearPort, then no top-level node and unlocked
    void clearPort(int32_t port); // frees every node of the port
    void lockPort(int32_t port);  // refuse new nodes until resetPort

    // The newest top-level category of the port; null for an empty port or a
    // port out of range.
    ParameterInfoNode* firstTopLevelNode(int32_t port) const;
    // Null node: firstTopLevelNode; else the node's next (older) top-level
    // category. Null for a port out of range.
    ParameterInfoNode* nextTopLevelNode(const ParameterInfoNode* node, int32_t port) const;

    // Names the older runtime uses for the same two readers.
    ParameterInfoNode* getFirstNode(int32_t port) const { return firstTopLevelNode(port); }
    ParameterInfoNode* getNextTopLevelNode(const ParameterInfoNode* node, int32_t port) const {
        return nextTopLevelNode(node, port);
    }

    // Without a parent the category goes to the front of the port's top-level
    // chain (newest first); with a parent it is appended to the parent's
    // children, depth + 1, parentName = the parent's display name.
    ParameterInfoNode* addCategory(int32_t port, ParameterInfoNode* parent, const char* name);

    // An enumeration with entryCount empty entries (null texts, value 0),
    // filled afterwards with setEnumEntry. A negative count is refused.
    ParameterInfoNode* addEnumerationNode(ParameterInfoNode* parent, const char* displayName, const char* name,
                                          int32_t entryCount, int32_t access, int32_t aux, int32_t visible,
                                          const char* unit, int32_t id, int32_t port);

    // Replaces entry `index` by copies of the texts and the value. 0 on
    // success; -500 when the display text cannot be copied (the entry is then
    // left without texts and keeps its value); -2070 for a node that is not an
    // enumeration or an index outside 0..entryCount-1 (nothing changes).
    int32_t setEnumEntry(ParameterInfoNode* node, int32_t index, const char* displayText, int32_t value,
                         const char* symbol);

    ParameterInfoNode* addUInt32Node(ParameterInfoNode* parent, const char* displayName, const char* name, uint32_t min,
                                     uint32_t max, uint32_t inc, int32_t access, int32_t aux, int32_t visible,
                                     const char* unit, int32_t id, int32_t port);
    ParameterInfoNode* addInt32Node(ParameterInfoNode* parent, const char* displayName, const char* name, int32_t min,
                                    int32_t max, int32_t inc, int32_t access, int32_t aux, int32_t visible,
                                    const char* unit, int32_t id, int32_t port);
    ParameterInfoNode* addUInt64Node(ParameterInfoNode* parent, const char* displayName, const char* name, uint64_t min,
                                     uint64_t max, uint64_t inc, int32_t access, int32_t aux, int32_t visible,
                                     const char* unit, int32_t id, int32_t port);
    ParameterInfoNode* addInt64Node(ParameterInfoNode* parent, const char* displayName, const char* name, int64_t min,
                                    int64_t max, int64_t inc, int32_t access, int32_t aux, int32_t visible,
                                    const char* unit, int32_t id, int32_t port);
    ParameterInfoNode* addDoubleNode(ParameterInfoNode* parent, const char* displayName, const char* name, double min,
                                     double max, double inc, int32_t access, int32_t aux, int32_t visible,
                                     const char* unit, int32_t id, int32_t port);
    // The string value may be null.
    ParameterInfoNode* addStringNode(ParameterInfoNode* parent, const char* displayName, const char* name,
                                     const char* value, int32_t access, int32_t aux, int32_t visible, const char* unit,
                                     int32_t id, int32_t port);
    // Array nodes; the increment is accepted for the callers' sake and not kept.
    ParameterInfoNode* addUInt32FieldNode(ParameterInfoNode* parent, const char* displayName, const char* name,
                                          int32_t elementCount, uint32_t min, uint32_t max, uint32_t inc,
                                          int32_t access, int32_t aux, int32_t visible, const char* unit, int32_t id,
                                          int32_t port);
    ParameterInfoNode* addType13FieldNode(ParameterInfoNode* parent, const char* displayName, const char* name,
                                          int32_t elementCount, uint32_t min, uint32_t max, uint32_t inc,
                                          int32_t access, int32_t aux, int32_t visible, const char* unit, int32_t id,
                                          int32_t port);
    ParameterInfoNode* addDoubleFieldNode(ParameterInfoNode* parent, const char* displayName, const char* name,
                                          int32_t elementCount, double min, double max, double inc, int32_t access,
                                          int32_t aux, int32_t visible, const char* unit, int32_t id, int32_t port);

  private:
    struct Port {
        ParameterInfoNode* firstTopLevel = nullptr;
        std::vector<ParameterInfoNode*> ownedNodes;
        bool locked = false;
    };
    using NodeValues = decltype(ParameterInfoNode::v);
    struct FeatureTexts {
        const char* displayName;
        const char* name;
        const char* unit;
        int32_t access, aux, visible, id;
    };

    bool acceptsPort(int32_t port) const;
    // A feature node with its texts copied, not yet linked; null on refusal.
    ParameterInfoNode* newFeature(ParameterInfoNode* parent, int32_t type, const FeatureTexts& texts, int32_t port);
    // Links the node below the parent (or at the front of the top-level
    // chain) and records it as owned; frees it and gives null on failure.
    ParameterInfoNode* attach(ParameterInfoNode* node, ParameterInfoNode* parent, int32_t port);
    ParameterInfoNode* addU32Field(int32_t type, ParameterInfoNode* parent, const FeatureTexts& texts,
                                   int32_t elementCount, uint32_t min, uint32_t max, int32_t port);
    // A feature with a min/max/inc range: `range` picks the value-area member
    // of the node type (u32, i32, u64, i64 or dbl).
    template <typename Range, typename T>
    ParameterInfoNode* addRangeNode(Range NodeValues::*range, int32_t type, ParameterInfoNode* parent,
                                    const FeatureTexts& texts, T min, T max, T inc, int32_t port);

    std::vector<Port> ports;
};
