// The checks of a started applet's start-up that every applet's test makes
// on its own values: the design's names it resolved, the writes of the
// defaults, its tree (top level, counts, bounds, enumerations, the lookup
// table's category), its events and Info's answers. Each applet's test names
// the values; the check body is this one.
#pragma once

#include "FamilyIds.h"

#include <kelo/sim/SimControl.h>
#include <kelo/testing/AppletLibrary.h>
#include <kelo/testing/ParameterTree.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace kelo::features::test {

// Every name of the design's table resolved to an id.
template <class Ids, class Names> void expectEveryQvNameResolved(const Ids& qvIds, const Names& names, size_t count) {
    ASSERT_EQ(qvIds.size(), count);
    for (size_t i = 0; i < qvIds.size(); ++i) {
        EXPECT_GE(qvIds[i], 1) << names[i].name;
    }
}

// The board's journal as one text, a line a write.
inline std::string journalText() {
    std::string lines;
    for (const std::string& line : kelo::sim::journalLines()) {
        lines += line + "\n";
    }
    return lines;
}

// The DMAs the journal's writes went through.
inline std::set<uint32_t> journalDmas() {
    std::set<uint32_t> dmas;
    for (const kelo::sim::JournalEntry& entry : kelo::sim::journal()) {
        dmas.insert(entry.dma);
    }
    return dmas;
}

// The tree of port 0; a one-camera applet has no port 1.
inline const ParameterInfoNode* onlyPortZero(kelo::testing::AppletLibrary& library, Fg_Struct* fg) {
    EXPECT_EQ(library.Fg_getParameterInfo(fg, 1), nullptr);
    const ParameterInfoNode* first = library.Fg_getParameterInfo(fg, 0);
    EXPECT_NE(first, nullptr);
    return first;
}

// The display names of the tree's top level, in order.
inline std::vector<std::string> topLevelOf(const ParameterInfoNode* first) {
    std::vector<std::string> names;
    for (const ParameterInfoNode* at = first; at != nullptr; at = at->next) {
        names.push_back(at->displayName);
    }
    return names;
}

// The tree's categories and the other nodes.
inline void expectNodeCounts(const ParameterInfoNode* first, int32_t categories, int32_t features) {
    int32_t categoryNodes = 0;
    int32_t featureNodes = 0;
    kelo::testing::walk(
        first, [&](const ParameterInfoNode& n) { (n.type == PI_NODE_CATEGORY ? categoryNodes : featureNodes) += 1; });
    EXPECT_EQ(categoryNodes, categories);
    EXPECT_EQ(featureNodes, features);
}

struct U32Bounds {
    int32_t id;
    uint32_t min, max, inc;
};

// The window of a one-camera RGB applet on its four links, as its tree
// bounds it before the defaults.
inline constexpr U32Bounds kOneCameraRgbWindow[] = {
    {ids::FG_SENSORWIDTH, 32, 10912, 1}, {ids::FG_WIDTH, 32, 10912, 8},  {ids::FG_HEIGHT, 1, 65535, 1},
    {ids::FG_XOFFSET, 0, 10880, 8},      {ids::FG_YOFFSET, 0, 65534, 1},
};

inline void expectU32Bounds(const ParameterInfoNode* first, std::span<const U32Bounds> bounds) {
    for (const U32Bounds& r : bounds) {
        const ParameterInfoNode* n = kelo::testing::nodeOf(first, r.id);
        ASSERT_NE(n, nullptr) << r.id;
        EXPECT_EQ(n->v.u32.min, r.min) << r.id;
        EXPECT_EQ(n->v.u32.max, r.max) << r.id;
        EXPECT_EQ(n->v.u32.inc, r.inc) << r.id;
    }
}

struct EntryCount {
    int32_t id;
    int32_t entries;
};

inline void expectEntryCounts(const ParameterInfoNode* first, std::span<const EntryCount> counts) {
    for (const EntryCount& e : counts) {
        EXPECT_EQ(kelo::testing::nodeOf(first, e.id)->v.enumeration.entryCount, e.entries) << e.id;
    }
}

// The "Lookup Table" category: "Applet Properties", then the switch (the
// node of FG_LUT_ENABLE, "Enabled"), then "Type". Its category node.
inline const ParameterInfoNode* expectLookupTableCategory(const ParameterInfoNode* first) {
    const ParameterInfoNode* table = first;
    while (table != nullptr && std::strcmp(table->displayName, "Lookup Table") != 0) {
        table = table->next;
    }
    EXPECT_NE(table, nullptr);
    if (table == nullptr) {
        return nullptr;
    }
    EXPECT_GE(table->v.category.childCount, 3);
    if (table->v.category.childCount < 3) {
        return nullptr;
    }
    EXPECT_STREQ(table->v.category.children[0]->displayName, "Applet Properties");
    EXPECT_EQ(table->v.category.children[1], kelo::testing::nodeOf(first, ids::FG_LUT_ENABLE));
    EXPECT_STREQ(table->v.category.children[1]->displayName, "Enabled");
    EXPECT_STREQ(table->v.category.children[2]->displayName, "Type");
    return table;
}

// The value fields' sizes and bounds.
inline void expectFields(const ParameterInfoNode* first, std::span<const int32_t> fields, int32_t entries,
                         uint32_t max) {
    for (int32_t id : fields) {
        const ParameterInfoNode* field = kelo::testing::nodeOf(first, id);
        ASSERT_NE(field, nullptr) << id;
        EXPECT_EQ(field->v.u32Field.elementCount, entries) << id;
        EXPECT_EQ(field->v.u32Field.max, max) << id;
    }
}
inline void expectFields(const ParameterInfoNode* first, std::initializer_list<int32_t> fields, int32_t entries,
                         uint32_t max) {
    expectFields(first, std::span<const int32_t>(fields.begin(), fields.size()), entries, max);
}

inline const char* eventNameOf(const char* name) {
    return name;
}
template <class Binding> const char* eventNameOf(const Binding& binding) {
    return binding.userName;
}

// Each event (a name, or a binding by its user name) has a mask that names it
// back; the count of the masks.
template <class Events>
size_t expectEventsNameTheirMasks(kelo::testing::AppletLibrary& library, Fg_Struct* fg, const Events& events) {
    std::set<uint64_t> masks;
    for (const auto& event : events) {
        const char* name = eventNameOf(event);
        const uint64_t mask = library.Fg_getEventMask(fg, name);
        EXPECT_NE(mask, 0u) << name;
        EXPECT_STREQ(library.Fg_getEventName(fg, mask), name);
        masks.insert(mask);
    }
    return masks.size();
}

struct EventMask {
    const char* name;
    uint64_t mask;
};

inline void expectEventMasks(kelo::testing::AppletLibrary& library, Fg_Struct* fg, std::span<const EventMask> masks) {
    for (const EventMask& m : masks) {
        EXPECT_EQ(library.Fg_getEventMask(fg, m.name), m.mask) << m.name;
    }
}

struct EventName {
    uint64_t mask;
    const char* name;
};

inline void expectEventNames(kelo::testing::AppletLibrary& library, Fg_Struct* fg, std::span<const EventName> names) {
    for (const EventName& n : names) {
        EXPECT_STREQ(library.Fg_getEventName(fg, n.mask), n.name) << n.mask;
    }
}

// Info's answer on a word (query 4352).
struct InfoWord {
    const char* word;
    int32_t value;
};

inline void expectInfoWords(kelo::testing::AppletLibrary& library, std::span<const InfoWord> words,
                            int32_t query = 4352) {
    for (const InfoWord& w : words) {
        EXPECT_EQ(library.Info(query, 0, 0, const_cast<char*>(w.word), nullptr), w.value) << w.word;
    }
}

// Info's answer on a query, an index and a sub-index, without a buffer.
struct InfoAnswer {
    int32_t query;
    uint32_t index;
    uint32_t sub;
    int32_t result;
};

inline void expectInfoAnswers(kelo::testing::AppletLibrary& library, std::span<const InfoAnswer> answers) {
    for (const InfoAnswer& a : answers) {
        EXPECT_EQ(library.Info(a.query, a.index, a.sub, nullptr, nullptr), a.result) << a.query;
    }
}

// Info's text on a query.
inline void expectInfoText(kelo::testing::AppletLibrary& library, int32_t query, const char* expected) {
    const char* text = nullptr;
    EXPECT_EQ(library.Info(query, 0, 0, nullptr, &text), 0) << query;
    EXPECT_STREQ(text, expected) << query;
}

// The size of the picture Info hands out.
inline void expectPictureSize(kelo::testing::AppletLibrary& library, uint32_t index, uint32_t sub, uint64_t expected) {
    uint64_t size = 0;
    const void* picture = nullptr;
    EXPECT_EQ(library.Info(1041, index, sub, &size, &picture), 0);
    EXPECT_EQ(size, expected);
}

// FG_NR_OF_PROCESSES on each DMA named.
inline void expectProcessCount(kelo::testing::StartedApplet& started, std::initializer_list<uint32_t> dmas,
                               int32_t expected) {
    for (uint32_t dma : dmas) {
        int32_t processes = 0;
        EXPECT_EQ(started.get(ids::FG_NR_OF_PROCESSES, &processes, dma, FG_TYPE_UINT32), 0) << dma;
        EXPECT_EQ(processes, expected) << dma;
    }
}

} // namespace kelo::features::test
