// The start-up of a one-camera applet of the newer generation (SoloAreaRgb,
// SoloLineRgb, SoloLineGray) as a typed suite each applet's test instantiates
// once with its values: the design's names it resolves and the writes of the
// defaults, the start values without them, the registry and its texts, the
// tree of its one port, its events and Info.
//
// Applet is the applet's OneCameraLibrary with `values()`, its
// OneCameraStartup.
#pragma once

#include "OneCameraAppletTest.h"
#include "RegistryRows.h"
#include "StartupChecks.h"

#include <features/families/AppletProfile.h>
#include <features/families/CameraRoles.h>

#include <kelo/testing/ParameterTree.h>

#include <cstring>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace kelo::features::test {

// A role of camera 0 and the index of the design's name it resolves to.
struct RoleName {
    CameraQv role;
    size_t qvIndex;
};
struct IntValue {
    int32_t id;
    int32_t value;
};
struct DoubleValue {
    int32_t id;
    double value;
};
// An entry of one of the camera's cached colour tables.
struct ColourTableEntry {
    std::vector<int32_t> LookupTableCells::*table;
    size_t index;
    int32_t value;
};
// A cell of the camera's cache, as a number.
struct CellValue {
    const char* name;
    double (*read)(const ProcessCache& cache);
    double value;
};
struct DoubleMax {
    int32_t id;
    double max;
};
struct I32Bounds {
    int32_t id;
    int32_t min;
    int32_t max;
};
// What a node of the tree shows: its display name or its unit.
struct NodeText {
    int32_t id;
    const char* text;
};
// An enumeration's entry: its text, its symbol or its value.
struct EntryText {
    int32_t id;
    int32_t index;
    const char* text;
};
struct EntryValue {
    int32_t id;
    int32_t index;
    int32_t value;
};
// Two event names with one mask.
struct SameMask {
    const char* name;
    const char* sameAs;
};
struct InfoTextRow {
    int32_t query;
    const char* text;
};

struct OneCameraStartup {
    // The design's names and the writes of the defaults.
    size_t qvNames;
    std::span<const RoleName> roles;
    std::span<const char* const> notWrittenByDefaults;
    // Empty: the design routes no digital outputs of its own.
    std::span<const int32_t> triggerOutputSources;
    std::span<const ColourTableEntry> tableEntriesAfterDefaults;
    std::span<const IntValue> intsAfterDefaults;
    std::span<const DoubleValue> doublesAfterDefaults;
    // Started without the defaults: the cells, the design's numbers, what
    // the getters answer and the start's writes.
    std::span<const CellValue> startCells;
    int32_t simulatorWidth;
    double maxPixelRate;
    std::span<const IntValue> startInts;
    bool startWritesAreThese;
    std::span<const char* const> startWrites;
    std::span<const char* const> namesNotWrittenAtStart;
    // The registry, the names and ids it does not have, and the texts.
    int32_t parameters;
    std::span<const RegistryRow> registry;
    std::span<const char* const> namesWithoutId;
    std::span<const int32_t> absentIds;
    std::span<const DescriptionRow> descriptions;
    const char* packageFile;
    // The tree as it is built.
    std::span<const char* const> topLevel;
    int32_t categories;
    int32_t features;
    std::span<const U32Bounds> window;
    std::span<const U32Bounds> bounds;
    std::span<const DoubleMax> doubleMaxima;
    std::span<const I32Bounds> i32Bounds;
    std::span<const NodeText> displayNames;
    std::span<const NodeText> units;
    std::span<const int32_t> tableFields;
    std::span<const EntryCount> enumerations;
    std::span<const EntryText> entryTexts;
    std::span<const EntryText> entrySymbols;
    std::span<const EntryValue> entryValues;
    // Texts no entry symbol of the node holds.
    std::span<const NodeText> absentSymbols;
    std::span<const int32_t> idsWithoutNode;
    // The events and Info.
    size_t events;
    std::span<const EventMask> eventMasks;
    std::span<const SameMask> sameMasks;
    size_t (*infoEnumNames)(const AppletProfile& profile);
    size_t infoEnumNameCount;
    std::span<const InfoWord> infoWords;
    std::span<const InfoAnswer> infoAnswers;
    std::span<const InfoTextRow> infoTexts;
    uint32_t pictureIndex;
    uint32_t pictureSub;
    uint64_t pictureSize;
};

template <class Applet> class OneCameraStartupTest : public OneCameraAppletTest<Applet> {
  protected:
    // Starts and keeps the start's writes in the journal.
    void startKeepingWrites(int32_t flags) { kelo::testing::AppletTest<Applet>::start(flags); }
};

TYPED_TEST_SUITE_P(OneCameraStartupTest);

TYPED_TEST_P(OneCameraStartupTest, ResolvesEveryQvNameWithoutWarningAndWritesTheGoldenDefaults) {
    const OneCameraStartup& v = TypeParam::values();
    this->startKeepingWrites(0);
    const auto& impl = this->wrapper();
    ASSERT_NO_FATAL_FAILURE(expectEveryQvNameResolved(impl.qvIds, impl.profile.base.qvNames, v.qvNames));
    EXPECT_EQ(this->warnings(), std::vector<std::string>{});
    for (const RoleName& r : v.roles) {
        EXPECT_EQ(impl.cameraQvId(0, r.role), impl.qvIds[r.qvIndex]) << static_cast<size_t>(r.role);
    }
    // The one camera's trigger block, if it has one, is written through
    // DMA 0 too.
    const std::string lines = journalText();
    EXPECT_EQ(journalDmas(), std::set<uint32_t>{0});
    this->expectGolden("StartupWrites.txt", lines);
    EXPECT_EQ(lines.find('!'), std::string::npos) << "a default failed";
    for (const char* text : v.notWrittenByDefaults) {
        EXPECT_EQ(lines.find(text), std::string::npos) << text;
    }
    if (!v.triggerOutputSources.empty()) {
        EXPECT_EQ(
            std::vector<int32_t>(impl.board().triggerOutputSources.begin(), impl.board().triggerOutputSources.end()),
            std::vector<int32_t>(v.triggerOutputSources.begin(), v.triggerOutputSources.end()));
    }
    for (const ColourTableEntry& e : v.tableEntriesAfterDefaults) {
        EXPECT_EQ((this->cache().lookupTable().*e.table)[e.index], e.value) << e.index;
    }
    for (const IntValue& r : v.intsAfterDefaults) {
        EXPECT_EQ(this->getInt(r.id, 0), r.value) << r.id;
    }
    for (const DoubleValue& r : v.doublesAfterDefaults) {
        EXPECT_EQ(this->getDouble(r.id, 0), r.value) << r.id;
    }
}

// Without defaults the caches hold the start values, the simulator starts on
// its unit at the design's pixel rate, and the start writes only what the
// applet's own start step does.
TYPED_TEST_P(OneCameraStartupTest, FlagsBitZeroKeepsDefinedStartValues) {
    const OneCameraStartup& v = TypeParam::values();
    this->startKeepingWrites(1);
    const kelo::features::CameraState& state = this->wrapper().cameras[0];
    for (const CellValue& cell : v.startCells) {
        EXPECT_EQ(cell.read(state.cache), cell.value) << cell.name;
    }
    EXPECT_EQ(state.cache.cameraSimulator().running.width, v.simulatorWidth);
    EXPECT_EQ(state.cache.cameraSimulator().running.maxPixelRate, v.maxPixelRate);
    for (const IntValue& r : v.startInts) {
        EXPECT_EQ(this->getInt(r.id, 0), r.value) << r.id;
    }
    if (v.startWritesAreThese) {
        EXPECT_EQ(kelo::sim::journalLines(), Lines(v.startWrites.begin(), v.startWrites.end()));
    }
    for (const std::string& name : kelo::sim::journalNames()) {
        for (const char* text : v.namesNotWrittenAtStart) {
            EXPECT_EQ(name.find(text), std::string::npos) << name;
        }
    }
}

TYPED_TEST_P(OneCameraStartupTest, PublishesItsParametersWithTheirTexts) {
    const OneCameraStartup& v = TypeParam::values();
    this->start();
    Fg_Struct* fg = this->started->fg();
    kelo::testing::AppletLibrary& library = *this->library;
    ASSERT_NO_FATAL_FAILURE(expectRegistry(library, fg, v.parameters, v.registry));
    // No row past the last one.
    EXPECT_EQ(library.Fg_getParameterName(fg, v.parameters), nullptr);
    EXPECT_EQ(this->started->lastError(), FG_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(library.Fg_getParameterId(fg, v.parameters), FG_ERROR_INVALID_PARAMETER);
    for (const char* name : v.namesWithoutId) {
        EXPECT_EQ(library.Fg_getParameterIdByName(fg, name), FG_ERROR_INVALID_PARAMETER) << name;
    }
    for (int32_t absent : v.absentIds) {
        double value = 1.0;
        EXPECT_EQ(this->started->set(absent, &value, 0, FG_TYPE_DOUBLE), FG_ERROR_INVALID_PARAMETER) << absent;
        EXPECT_EQ(this->started->get(absent, &value, 0, FG_TYPE_DOUBLE), FG_ERROR_INVALID_PARAMETER) << absent;
    }
    expectDescriptions(*this->started, v.descriptions);
    expectPackageFile(*this->started, v.packageFile);
    // The process count is answered before the DMA is looked at; a camera
    // parameter is not.
    expectProcessCount(*this->started, {0u, 3u, 5u}, 1);
    int32_t width = 0;
    EXPECT_EQ(this->started->get(ids::FG_WIDTH, &width, 1, FG_TYPE_UINT32), FG_ERROR_INVALID_PARAMETER);
}

// The tree as it is built, before the defaults move the dependent bounds.
TYPED_TEST_P(OneCameraStartupTest, OnePortWithItsCategoriesAndNodes) {
    const OneCameraStartup& v = TypeParam::values();
    this->startKeepingWrites(1);
    const ParameterInfoNode* first = onlyPortZero(*this->library, this->started->fg());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(topLevelOf(first), std::vector<std::string>(v.topLevel.begin(), v.topLevel.end()));
    expectNodeCounts(first, v.categories, v.features);
    EXPECT_EQ(this->wrapper().parameterNodeIndex.at(0).size(), static_cast<size_t>(v.features));

    ASSERT_NO_FATAL_FAILURE(expectU32Bounds(first, v.window));
    ASSERT_NO_FATAL_FAILURE(expectU32Bounds(first, v.bounds));
    for (const DoubleMax& r : v.doubleMaxima) {
        EXPECT_EQ(kelo::testing::nodeOf(first, r.id)->v.dbl.max, r.max) << r.id;
    }
    for (const I32Bounds& r : v.i32Bounds) {
        const ParameterInfoNode* node = kelo::testing::nodeOf(first, r.id);
        EXPECT_EQ(node->v.i32.min, r.min) << r.id;
        EXPECT_EQ(node->v.i32.max, r.max) << r.id;
    }
    for (const NodeText& r : v.displayNames) {
        EXPECT_STREQ(kelo::testing::nodeOf(first, r.id)->displayName, r.text) << r.id;
    }
    for (const NodeText& r : v.units) {
        EXPECT_STREQ(kelo::testing::nodeOf(first, r.id)->unit, r.text) << r.id;
    }

    // The lookup table: "Applet Properties", its switch (on or off), its
    // type; a field of 16384 entries of 16 bits a table.
    const ParameterInfoNode* table = expectLookupTableCategory(first);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->v.category.children[1]->v.enumeration.entryCount, 2);
    expectFields(first, v.tableFields, 16384, 65535);

    expectEntryCounts(first, v.enumerations);
    for (const EntryText& r : v.entryTexts) {
        EXPECT_STREQ(kelo::testing::nodeOf(first, r.id)->v.enumeration.entryTexts[r.index], r.text) << r.id;
    }
    for (const EntryText& r : v.entrySymbols) {
        EXPECT_STREQ(kelo::testing::nodeOf(first, r.id)->v.enumeration.entrySymbols[r.index], r.text) << r.id;
    }
    for (const EntryValue& r : v.entryValues) {
        EXPECT_EQ(kelo::testing::nodeOf(first, r.id)->v.enumeration.entryValues[r.index], r.value) << r.id;
    }
    for (const NodeText& r : v.absentSymbols) {
        const ParameterInfoNode* node = kelo::testing::nodeOf(first, r.id);
        for (int32_t i = 0; i < node->v.enumeration.entryCount; ++i) {
            EXPECT_EQ(std::strstr(node->v.enumeration.entrySymbols[i], r.text), nullptr) << r.id;
        }
    }
    for (int32_t id : v.idsWithoutNode) {
        EXPECT_EQ(kelo::testing::nodeOf(first, id), nullptr) << id;
    }
}

TYPED_TEST_P(OneCameraStartupTest, EventsAndInfo) {
    const OneCameraStartup& v = TypeParam::values();
    this->start();
    Fg_Struct* fg = this->started->fg();
    kelo::testing::AppletLibrary& library = *this->library;
    EXPECT_EQ(expectEventsNameTheirMasks(library, fg, this->wrapper().descriptor().eventBindings), v.events);
    expectEventMasks(library, fg, v.eventMasks);
    for (const SameMask& r : v.sameMasks) {
        EXPECT_EQ(library.Fg_getEventMask(fg, r.name), library.Fg_getEventMask(fg, r.sameAs)) << r.name;
    }

    EXPECT_EQ(v.infoEnumNames(this->wrapper().profile), v.infoEnumNameCount);
    expectInfoWords(library, v.infoWords);
    expectInfoAnswers(library, v.infoAnswers);
    for (const InfoTextRow& r : v.infoTexts) {
        expectInfoText(library, r.query, r.text);
    }
    expectPictureSize(library, v.pictureIndex, v.pictureSub, v.pictureSize);
}

REGISTER_TYPED_TEST_SUITE_P(OneCameraStartupTest, ResolvesEveryQvNameWithoutWarningAndWritesTheGoldenDefaults,
                            FlagsBitZeroKeepsDefinedStartValues, PublishesItsParametersWithTheirTexts,
                            OnePortWithItsCategoriesAndNodes, EventsAndInfo);

} // namespace kelo::features::test
