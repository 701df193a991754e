// The start-up of the gray area applets (DuoAreaGray, SoloAreaGray), on each
// of their cameras, as a typed suite each applet's test instantiates once
// with its values: the design's names resolved without a warning, the
// registry and every port's tree, the events, Info, the writes of the
// defaults, each port's XML, the golden file of a fresh applet and a round
// trip through a second one.
//
// Applet names the applet as AppletTest wants it, `kGoldenDir`, the folder
// of its golden files, and `values()`, its GrayAreaStartup.
#pragma once

#include "FamilyIds.h"
#include "PortXml.h"
#include "StartupChecks.h"
#include <kelo/testing/ConfigurationKeys.h>

#include <features/families/AppletDefinition.h>

#include <kelo/testing/AppletTest.h>
#include <kelo/testing/ParameterTree.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace kelo::features::test {

// A value set on a DMA, and an integer a DMA answers.
struct DmaSet {
    int32_t id;
    kelo::testing::CallerValue value;
    uint32_t dma;
};
struct DmaInt {
    int32_t id;
    uint32_t dma;
    int32_t value;
};
// An entry of a camera's table (the red one, the gray designs' only one).
struct TableEntry {
    int32_t camera;
    size_t index;
    int32_t value;
};
// The access a DMA's node of a parameter gives.
struct NodeAccess {
    uint32_t dma;
    int32_t id;
    int32_t access;
};
// The source a digital output holds.
struct OutputSource {
    size_t output;
    int32_t source;
};

struct GrayAreaStartup {
    int32_t cameras;
    size_t qvIds;
    // The tree's window bounds.
    uint32_t widthStep;
    uint32_t minWidth;
    uint32_t maxXOffset;
    uint32_t maxSimulatorWidth;
    // The area trigger modes of each port.
    std::array<int32_t, 2> triggerModes;
    // Info on the words that differ between the applets.
    std::span<const InfoWord> ownInfoWords;
    const char* infoName;
    const char* infoDescription;
    size_t infoEnumNames;
    // The simulator's pixel frequency on the last camera, after the defaults.
    double pixelFrequency;
    // Integers on a DMA after the defaults.
    std::span<const DmaInt> intsAfterDefaults;
    // The events: masks by name, names by mask, and how many names have one.
    std::span<const EventMask> eventMasks;
    std::span<const EventName> eventNames;
    size_t eventMaskNames;
    // Texts the file of a fresh applet holds.
    std::span<const char* const> freshFileTexts;
    // The round trip: the sets before the save, then what the applet the
    // file loads into holds.
    std::span<const DmaSet> roundTripSets;
    std::span<const DmaInt> roundTripInts;
    std::span<const TableEntry> roundTripTableEntries;
    std::span<const NodeAccess> roundTripAccess;
    std::span<const OutputSource> roundTripOutputSources;
};

template <class Applet> class GrayAreaStartupTest : public kelo::testing::AppletTest<Applet> {
  protected:
    using AppletTest = kelo::testing::AppletTest<Applet>;

    static void expectGolden(const std::string& name, const std::string& actual) {
        kelo::testing::expectGoldenIn(Applet::kGoldenDir, name, actual);
    }
    ProcessCache& cache(int32_t camera) { return this->wrapper().cameras[camera].cache; }
    std::string xml(int32_t port) { return portXml(*this->library, this->started->fg(), port); }

    void expectStartsWithoutAWarning(const GrayAreaStartup& values) {
        this->start(0);
        EXPECT_EQ(this->warnings(), std::vector<std::string>{});
        const auto& qvIds = this->wrapper().qvIds;
        ASSERT_EQ(qvIds.size(), values.qvIds);
        EXPECT_TRUE(std::all_of(qvIds.begin(), qvIds.end(), [](int32_t id) { return id > 0; }));
    }

    // The registry without white balance, and each port's tree.
    void expectRegistryAndTree(const GrayAreaStartup& values) {
        this->start();
        Fg_Struct* fg = this->started->fg();
        kelo::testing::AppletLibrary& library = *this->library;
        EXPECT_EQ(library.Fg_getNrOfParameter(fg), 151);
        EXPECT_STREQ(library.Fg_getParameterName(fg, 71), "FG_LUT_ENABLE");
        EXPECT_STREQ(library.Fg_getParameterName(fg, 76), "FG_LUT_VALUE");
        EXPECT_EQ(library.Fg_getParameterIdByName(fg, "FG_LUT_ENABLE"), 12030);
        EXPECT_EQ(library.Fg_getParameterIdByName(fg, "FG_SCALINGFACTOR_RED"), -2070);
        EXPECT_EQ(this->setDouble(ids::FG_SCALINGFACTOR_RED, 1.0, 0), -2070);
        char description[128] = "FG_LUT_VALUE";
        EXPECT_EQ(
            this->started->get(24114, description, static_cast<uint32_t>(values.cameras - 1), FG_TYPE_CHAR_BUFFER), 0);
        EXPECT_STREQ(description, "Field with LUT Values.");
        for (int32_t port = 0; port < values.cameras; ++port) {
            const ParameterInfoNode* first = library.Fg_getParameterInfo(fg, port);
            ASSERT_NE(first, nullptr);
            size_t categories = 0;
            size_t features = 0;
            std::vector<std::string> lookupTable;
            kelo::testing::walk(first, [&](const ParameterInfoNode& node) {
                if (node.type == PI_NODE_CATEGORY) {
                    ++categories;
                    EXPECT_STRNE(node.displayName, "White Balance");
                } else {
                    ++features;
                }
                if (node.type == PI_NODE_CATEGORY && std::strcmp(node.displayName, "Lookup Table") == 0) {
                    for (int32_t i = 0; i < node.v.category.childCount; ++i) {
                        lookupTable.push_back(node.v.category.children[i]->displayName);
                    }
                }
            });
            EXPECT_EQ(categories, 29u);
            EXPECT_EQ(features, 144u);
            EXPECT_EQ(lookupTable, (std::vector<std::string>{"Applet Properties", "Enabled", "Type", "LUT Values",
                                                             "Load File", "Save File"}));
            const ParameterInfoNode* values16 = kelo::testing::nodeOf(first, ids::FG_LUT_VALUE);
            ASSERT_NE(values16, nullptr);
            EXPECT_EQ(values16->v.u32Field.elementCount, 16384);
            EXPECT_EQ(values16->v.u32Field.max, 65535u);
            const ParameterInfoNode* width = kelo::testing::nodeOf(first, ids::FG_WIDTH);
            EXPECT_EQ(width->v.u32.inc, values.widthStep);
            EXPECT_EQ(width->v.u32.min, values.minWidth);
            EXPECT_EQ(kelo::testing::nodeOf(first, ids::FG_XOFFSET)->v.u32.max, values.maxXOffset);
            EXPECT_EQ(kelo::testing::nodeOf(first, ids::FG_CAMERASIMULATOR_WIDTH)->v.u32.max, values.maxSimulatorWidth);
            EXPECT_EQ(kelo::testing::nodeOf(first, ids::FG_CAMERASIMULATOR_ACTIVE)->v.u32.min, 1u);
            const ParameterInfoNode* formats = kelo::testing::nodeOf(first, ids::FG_FORMAT);
            ASSERT_EQ(formats->v.enumeration.entryCount, 5);
            EXPECT_EQ(formats->v.enumeration.entryValues[4], 1);
            EXPECT_STREQ(formats->v.enumeration.entryTexts[0], "Gray 8bit");
            EXPECT_EQ(kelo::testing::nodeOf(first, ids::FG_AREATRIGGERMODE)->v.enumeration.entryCount,
                      values.triggerModes.at(static_cast<size_t>(port)));
        }
    }

    // Info before a start (a camera count, a format on each camera and none
    // after, the gray formats' words) and the enumeration names after one.
    void expectInfo(const GrayAreaStartup& values) {
        kelo::testing::AppletLibrary& library = *this->library;
        const InfoAnswer answers[] = {
            {848, 0, 0, 0}, {2816, 0, 0, 1}, {2048, 0, 0, 0x20001}, {4608, 0, 0, values.cameras}};
        expectInfoAnswers(library, answers);
        for (int32_t camera = 0; camera <= values.cameras; ++camera) {
            EXPECT_EQ(library.Info(4704, static_cast<uint32_t>(camera), 0, nullptr, nullptr),
                      camera < values.cameras ? 9 : -2070)
                << camera;
        }
        const InfoWord words[] = {{"Mono12", 259},     {"FG_GRAY16", 1},   {"FG_GRAY", 3},
                                  {"BayerGR8", -2070}, {"fg_gray", -2070}, {"FG_COL24", -2070}};
        expectInfoWords(library, words);
        expectInfoWords(library, values.ownInfoWords);
        expectInfoText(library, 4176, values.infoName);
        expectInfoText(library, 4128, values.infoDescription);
        this->start();
        EXPECT_EQ(infoEnumNamesOf(this->wrapper().profile).size(), values.infoEnumNames);
    }

    // The writes of the defaults and what they leave in each camera's cache.
    void expectDefaultsWriteTheGoldenSequence(const GrayAreaStartup& values) {
        this->start(0);
        expectGolden("StartupWrites.txt", journalText());
        for (int32_t camera = 0; camera < values.cameras; ++camera) {
            EXPECT_EQ(cache(camera).imagePath().FG_PIXELFORMAT, 257);
            EXPECT_EQ(cache(camera).imagePath().FG_FORMAT, 3);
            EXPECT_EQ(cache(camera).lookupTable().FG_LUT_ENABLE, 0);
            EXPECT_EQ(cache(camera).lookupTable().FG_LUT_VALUE_RED[16383], 65535);
            EXPECT_EQ(cache(camera).lookupTable().FG_LUT_VALUE_RED[1], 4);
        }
        EXPECT_EQ(this->wrapper().board().triggerOutputSources, (std::array<int32_t, 8>{60, 61, 5, 5, 5, 5, 5, 5}));
        EXPECT_EQ(this->getDouble(ids::FG_CAMERASIMULATOR_PIXEL_FREQUENCY, static_cast<uint32_t>(values.cameras - 1)),
                  values.pixelFrequency);
        expectInts(values.intsAfterDefaults);
    }

    // Each event's mask, each mask's name, and how many names have a mask.
    void expectEventsBindTheirCameras(const GrayAreaStartup& values) {
        this->start();
        Fg_Struct* fg = this->started->fg();
        expectEventMasks(*this->library, fg, values.eventMasks);
        expectEventNames(*this->library, fg, values.eventNames);
        EXPECT_EQ(this->wrapper().eventMaskByName.size(), values.eventMaskNames);
    }

    // Port A, B, ... as their golden XML.
    void expectEachPortDescribesItself(const GrayAreaStartup& values) {
        this->start(0);
        for (int32_t port = 0; port < values.cameras; ++port) {
            expectGolden(std::string("Port") + static_cast<char>('A' + port) + ".xml", xml(port));
        }
    }

#ifdef KELO_HAVE_ARAVIS
    void expectXmlOfEveryPortLoads(const GrayAreaStartup& values) {
        this->start(0);
        for (int32_t port = 0; port < values.cameras; ++port) {
            expectXmlLoadsIntoAGenicamConsumer(*this->library, this->started->fg(), port);
        }
    }
#endif

    // A fresh applet's file, and each port's part of it: every key, the
    // table's switch before its type, no white balance. The file.
    std::string expectFreshFile(const GrayAreaStartup& values) {
        this->start(0);
        const std::string file = this->save("fresh.mcf");
        expectGolden("Fresh.mcf", file);
        std::vector<std::string> parts;
        size_t from = 0;
        for (int32_t port = 1; port < values.cameras; ++port) {
            const size_t at = file.find(std::string("[Port ") + static_cast<char>('A' + port) + "]");
            EXPECT_NE(at, std::string::npos) << port;
            if (at == std::string::npos) {
                return file;
            }
            parts.push_back(file.substr(from, at - from));
            from = at;
        }
        parts.push_back(file.substr(from));
        EXPECT_EQ(file.find(std::string("[Port ") + static_cast<char>('A' + values.cameras) + "]"), std::string::npos);
        for (const std::string& part : parts) {
            EXPECT_EQ(kelo::testing::configurationKeyCount(part), 89u);
            EXPECT_LT(part.find("FG_IMG_SELECT="), part.find("FG_LUT_ENABLE=0;"));
            EXPECT_LT(part.find("FG_LUT_ENABLE=0;"), part.find("FG_LUT_TYPE=3;"));
            EXPECT_EQ(part.find("FG_SCALINGFACTOR"), std::string::npos);
        }
        for (const char* text : values.freshFileTexts) {
            EXPECT_NE(file.find(text), std::string::npos) << text;
        }
        return file;
    }

    // The applet's sets, then a round trip into a fresh applet, then what
    // that applet holds.
    void expectSetValuesRoundTrip(const GrayAreaStartup& values) {
        this->start(0);
        for (const DmaSet& set : values.roundTripSets) {
            ASSERT_EQ(this->set(set.id, set.value, set.dma), 0) << set.id << " on DMA " << set.dma;
        }
        ASSERT_NO_FATAL_FAILURE(expectSavedValuesLoadIntoAFreshApplet());
        expectInts(values.roundTripInts);
        for (const TableEntry& entry : values.roundTripTableEntries) {
            EXPECT_EQ(cache(entry.camera).lookupTable().FG_LUT_VALUE_RED[entry.index], entry.value)
                << entry.camera << " at " << entry.index;
        }
        for (const NodeAccess& node : values.roundTripAccess) {
            EXPECT_EQ(this->wrapper().parameterNodeIndex.at(static_cast<int32_t>(node.dma)).at(node.id)->access,
                      node.access)
                << node.id << " on DMA " << node.dma;
        }
        for (const OutputSource& output : values.roundTripOutputSources) {
            EXPECT_EQ(this->wrapper().board().triggerOutputSources[output.output], output.source) << output.output;
        }
    }

    void expectInts(std::span<const DmaInt> ints) {
        for (const DmaInt& value : ints) {
            EXPECT_EQ(this->getInt(value.id, value.dma), value.value) << value.id << " on DMA " << value.dma;
        }
    }

    // Saves, loads the file into a fresh applet (started without defaults)
    // and saves it back byte for byte.
    void expectSavedValuesLoadIntoAFreshApplet() {
        const std::string saved = this->save("saved.mcf");
        this->started = std::make_unique<kelo::testing::StartedApplet>(*this->library, 0);
        ASSERT_TRUE(this->started->started());
        EXPECT_EQ(this->library->Fg_loadConfig(this->started->fg(), this->folder.file("saved.mcf").c_str()), 0);
        EXPECT_EQ(this->save("again.mcf"), saved);
    }
};

TYPED_TEST_SUITE_P(GrayAreaStartupTest);

TYPED_TEST_P(GrayAreaStartupTest, StartsWithoutAWarningOnTheDesignsNames) {
    this->expectStartsWithoutAWarning(TypeParam::values());
}

TYPED_TEST_P(GrayAreaStartupTest, RegistryAndTreeAreTheGrayApplets) {
    this->expectRegistryAndTree(TypeParam::values());
}

TYPED_TEST_P(GrayAreaStartupTest, EventsBindEachCameraAfterTheDesignsOwnNames) {
    this->expectEventsBindTheirCameras(TypeParam::values());
}

TYPED_TEST_P(GrayAreaStartupTest, InfoAnswersForGray) {
    this->expectInfo(TypeParam::values());
}

TYPED_TEST_P(GrayAreaStartupTest, DefaultsWriteTheGoldenSequence) {
    this->expectDefaultsWriteTheGoldenSequence(TypeParam::values());
}

TYPED_TEST_P(GrayAreaStartupTest, EachPortDescribesItselfAsBefore) {
    this->expectEachPortDescribesItself(TypeParam::values());
}

#ifdef KELO_HAVE_ARAVIS
TYPED_TEST_P(GrayAreaStartupTest, XmlOfEveryPortLoadsIntoAGenicamConsumer) {
    this->expectXmlOfEveryPortLoads(TypeParam::values());
}
#endif

TYPED_TEST_P(GrayAreaStartupTest, AFreshAppletSavesTheGoldenFile) {
    this->expectFreshFile(TypeParam::values());
}

TYPED_TEST_P(GrayAreaStartupTest, SavedValuesLoadIntoAFreshAppletAndSaveTheSame) {
    this->expectSetValuesRoundTrip(TypeParam::values());
}

#ifdef KELO_HAVE_ARAVIS
REGISTER_TYPED_TEST_SUITE_P(GrayAreaStartupTest, StartsWithoutAWarningOnTheDesignsNames,
                            RegistryAndTreeAreTheGrayApplets, EventsBindEachCameraAfterTheDesignsOwnNames,
                            InfoAnswersForGray, DefaultsWriteTheGoldenSequence, EachPortDescribesItselfAsBefore,
                            XmlOfEveryPortLoadsIntoAGenicamConsumer, AFreshAppletSavesTheGoldenFile,
                            SavedValuesLoadIntoAFreshAppletAndSaveTheSame);
#else
REGISTER_TYPED_TEST_SUITE_P(GrayAreaStartupTest, StartsWithoutAWarningOnTheDesignsNames,
                            RegistryAndTreeAreTheGrayApplets, EventsBindEachCameraAfterTheDesignsOwnNames,
                            InfoAnswersForGray, DefaultsWriteTheGoldenSequence, EachPortDescribesItselfAsBefore,
                            AFreshAppletSavesTheGoldenFile, SavedValuesLoadIntoAFreshAppletAndSaveTheSame);
#endif

} // namespace kelo::features::test
