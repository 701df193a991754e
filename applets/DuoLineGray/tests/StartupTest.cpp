// DuoLineGray's tables as a started applet publishes them (registry, QV
// names, tree, events, Info) and the writes of its start-up defaults.
#include "DuoLineGrayFixture.h"

#include <StartupChecks.h>

#include <features/families/LineAppletDefinition.h>

#include <kelo/testing/ParameterTree.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace kelo::duolinegray::test {
namespace {

// Starts with its defaults (flag 0). Resolving the design's 199 QV names must raise no warning and
// give every id a value above zero. The index checks below pin the name table's order, so a
// reordered table fails here.
TEST_F(DuoLineGrayTest, StartsWithoutAWarningOnTheDesignsNames) {
    start(0);
    EXPECT_EQ(warnings(), std::vector<std::string>{});
    // ASSERT rather than EXPECT: the id table must have one entry per QV name before the test goes
    // on.
    ASSERT_EQ(wrapper().qvIds.size(), 199u);
    EXPECT_TRUE(std::all_of(wrapper().qvIds.begin(), wrapper().qvIds.end(), [](int32_t id) { return id > 0; }));
    // The shared block's debounce prescaler sits between the two cameras'
    // debouncing times; the link's parallelism is only read.
    EXPECT_STREQ(qvNames[105].name, "Device1_Process0_Trigger_Trigger_LineTrgDebouncingTime");
    // The shared block's prescaler sits at index 106, between camera 0 at 105 and camera 1 at 107,
    // so the three processes' names are interleaved in the table.
    EXPECT_STREQ(qvNames[106].name, "Device1_Process2_Trigger_Inputs_Debounce8_Prescale_Period");
    EXPECT_STREQ(qvNames[107].name, "Device1_Process1_Trigger_Trigger_LineTrgDebouncingTime");
    EXPECT_STREQ(qvNames[93].name, "Device1_Process0_LookupTable_EnableLUT_Value");
    EXPECT_STREQ(qvNames[20].name, "Device1_Process0_LookupTable_LUT_7_LUTcontent");
    // Index 63 is marked Read, one of the names the applet only reads.
    EXPECT_EQ(qvNames[63].direction, kelo::applet::QvDirection::Read);
}

// Started without defaults (flag 1). The 151-entry registry must keep its index order and ids, and
// it must not answer to the colour names of the RGB line applet.
TEST_F(DuoLineGrayTest, RegistryHasTheGrayImagePathAndTheLineModel) {
    start(1);
    Fg_Struct* fg = started->fg();
    EXPECT_EQ(library->Fg_getNrOfParameter(fg), 151);
    // Sample rows taken from the start, the middle and the end of the registry. Index 150 is the
    // last of 151.
    const struct {
        int32_t index;
        const char* name;
        int32_t id;
    } rows[] = {{0, "FG_TIMEOUT", 600},
                {71, "FG_LUT_ENABLE", 12030},
                {76, "FG_LUT_VALUE", 300001},
                {83, "FG_LINETRIGGERMODE", 8102},
                {150, "FG_CUSTOM_SIGNAL_EVENT_1_POLARITY", 200443}};
    for (const auto& row : rows) {
        EXPECT_STREQ(library->Fg_getParameterName(fg, row.index), row.name);
        EXPECT_EQ(library->Fg_getParameterId(fg, row.index), row.id);
    }
    // A colour-only name is not an unknown-but-harmless lookup: it must come back as
    // FG_ERROR_INVALID_PARAMETER.
    EXPECT_EQ(library->Fg_getParameterIdByName(fg, "FG_SCALINGFACTOR_RED"), FG_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(library->Fg_getParameterIdByName(fg, "FG_LUT_VALUE_RED"), FG_ERROR_INVALID_PARAMETER);
    // These lookups are registry-wide, so both DMA channels must give the same answers.
    for (uint32_t dma : {0u, 1u}) {
        // The buffer carries the parameter name in and the description text out, so it needs room
        // for the longest text.
        char description[1024] = "FG_LUT_ENABLE";
        EXPECT_EQ(started->get(24114, description, dma, FG_TYPE_CHAR_BUFFER), 0);
        EXPECT_STREQ(description, "Switch the LUT and processing functionality on or off.");
        char clear[1024] = "FG_SIGNAL_ANALYZER_CLEAR";
        EXPECT_EQ(started->get(24114, clear, dma, FG_TYPE_CHAR_BUFFER), 0);
        // The expected text keeps its trailing space exactly as the registry returns it.
        EXPECT_STREQ(clear, "Clear all measurement results. ");
        // Zero-filled, so the result reads as a terminated string even if fewer bytes are written.
        char hap[64] = {};
        EXPECT_EQ(started->get(FG_HAP_FILE, hap, dma, FG_TYPE_CHAR_BUFFER), 0);
        EXPECT_STREQ(hap, "Mk2/DuoLineGray.hap");
    }
}

// Walks each port's parameter-info tree and checks several things: the top-level list, the totals
// of categories and features, the Lookup Table's children and some node limits. Both ports must
// produce the same tree.
TEST_F(DuoLineGrayTest, EachPortHas29CategoriesAnd144Features) {
    start(0);
    Fg_Struct* fg = started->fg();
    const std::vector<std::string> topLevel{"CoaXPress",
                                            "Sensor Geometry",
                                            "ROI",
                                            "Digital I/O",
                                            "Line Trigger / ExSync",
                                            "Image Trigger / Flash",
                                            "Signal Analyzer",
                                            "Overflow",
                                            "Image Selector",
                                            "Lookup Table",
                                            "Processing",
                                            "Output Format",
                                            "Camera Simulator",
                                            "Miscellaneous"};
    for (int32_t port : {0, 1}) {
        // Tags every failure inside the loop with the port it came from.
        SCOPED_TRACE(port);
        const ParameterInfoNode* first = library->Fg_getParameterInfo(fg, port);
        ASSERT_NE(first, nullptr);
        std::vector<std::string> tops;
        // The top-level list comes back in the reverse of topLevel's order. Inserting each node at
        // the front restores the written order for the comparison.
        for (const ParameterInfoNode* top = first; top != nullptr; top = top->next) {
            tops.insert(tops.begin(), top->displayName);
        }
        EXPECT_EQ(tops, topLevel);
        size_t categories = 0;
        size_t features = 0;
        std::vector<std::string> lookupTable;
        // The walk visits every node. Anything that is not a category counts as a feature and is
        // not descended into by this callback.
        kelo::testing::walk(first, [&](const ParameterInfoNode& node) {
            if (node.type != PI_NODE_CATEGORY) {
                ++features;
                return;
            }
            ++categories;
            if (std::strcmp(node.displayName, "Lookup Table") == 0) {
                for (int32_t i = 0; i < node.v.category.childCount; ++i) {
                    lookupTable.push_back(node.v.category.children[i]->displayName);
                }
            }
        });
        EXPECT_EQ(categories, 29u);
        EXPECT_EQ(features, 144u);
        // The wrapper's per-port index holds one entry per feature node, so its size must agree
        // with the walk's count.
        EXPECT_EQ(wrapper().parameterNodeIndex.at(port).size(), 144u);
        EXPECT_EQ(lookupTable, (std::vector<std::string>{"Applet Properties", "Enabled", "Type", "LUT Values",
                                                         "Load File", "Save File"}));
        const ParameterInfoNode* width = kelo::testing::nodeOf(first, FG_WIDTH);
        // The width moves in steps of 16.
        EXPECT_EQ(width->v.u32.inc, 16u);
        // The offset's maximum follows the default width of 1024.
        EXPECT_EQ(kelo::testing::nodeOf(first, FG_XOFFSET)->v.u32.max, 32704u - 1024u);
        // The LUT values span the full 16-bit range, which the defaults test below relies on for
        // its 65535 entry.
        EXPECT_EQ(kelo::testing::nodeOf(first, FG_LUT_VALUE)->v.u32Field.max, 65535u);
        EXPECT_EQ(kelo::testing::nodeOf(first, FG_CAMERASIMULATOR_PIXEL_FREQUENCY)->v.dbl.max, 1500.0);
        const ParameterInfoNode* sources = kelo::testing::nodeOf(first, FG_IMGTRIGGERINSRC);
        // ASSERT first, because the next line reads entryValues[8], the ninth and last entry.
        ASSERT_EQ(sources->v.enumeration.entryCount, 9);
        EXPECT_EQ(sources->v.enumeration.entryValues[8], -1);
        EXPECT_EQ(kelo::testing::nodeOf(first, FG_TRIGGEROUT_GPO_3_SOURCE)->v.enumeration.entryCount, 20);
        EXPECT_EQ(kelo::testing::nodeOf(first, FG_SIGNAL_ANALYZER_1_SOURCE)->v.enumeration.entryCount, 28);
        // The minimum of -1 lets this integer node accept a negative value.
        EXPECT_EQ(kelo::testing::nodeOf(first, FG_DIGIO_OUTPUT)->v.i32.min, -1);
    }
    // The shared block's nodes are found under each camera, never under the block.
    EXPECT_EQ(wrapper().parameterNodeIndex.count(2), 0u);
    // The pointers differ because each port owns its own node for a shared-block parameter rather
    // than both pointing at one object.
    EXPECT_NE(wrapper().parameterNodeIndex.at(1).at(FG_TRIGGEROUT_GPO_0_SOURCE),
              wrapper().parameterNodeIndex.at(0).at(FG_TRIGGEROUT_GPO_0_SOURCE));
}

// 23 bindings per camera give 28 names. The design's events are published
// again before camera 1's bindings, so a mask only camera 0 binds names the
// design's event.
TEST_F(DuoLineGrayTest, EventsBind28NamesAndTheDesignWalkRunsAgain) {
    // The event tables are read here after a start without defaults.
    start(1);
    Fg_Struct* fg = started->fg();
    // Mask 1 answers to both its user name and its design name, so the forward table holds both
    // spellings.
    EXPECT_EQ(library->Fg_getEventMask(fg, "FG_OVERFLOW_CAM0"), 1u);
    EXPECT_EQ(library->Fg_getEventMask(fg, "Device1_Process0_Overflow_Overflow"), 1u);
    EXPECT_EQ(library->Fg_getEventMask(fg, "FG_OVERFLOW_CAM1"), 2u);
    EXPECT_EQ(library->Fg_getEventMask(fg, "FG_TRIGGER_INPUT0_RISING"), 4u);
    EXPECT_EQ(library->Fg_getEventMask(fg, "FG_START_OF_FRAME_CAM_PORT_1"), uint64_t{1} << 22);
    EXPECT_EQ(library->Fg_getEventMask(fg, "FG_CUSTOM_SIGNAL_EVENT_1"), uint64_t{1} << 27);
    EXPECT_STREQ(library->Fg_getEventName(fg, 1u), "Device1_Process0_Overflow_Overflow");
    // Bit 18 is another mask only camera 0 binds, so the reverse lookup gives the design's name
    // for it.
    EXPECT_STREQ(library->Fg_getEventName(fg, uint64_t{1} << 18),
                 "Device1_Process2_Trigger_Events_Events_LVAL_FVAL_Cam0FrameStart");
    // Masks 2, 4 and 1<<27 map back to their user names.
    EXPECT_STREQ(library->Fg_getEventName(fg, 2u), "FG_OVERFLOW_CAM1");
    EXPECT_STREQ(library->Fg_getEventName(fg, 4u), "FG_TRIGGER_INPUT0_RISING");
    EXPECT_STREQ(library->Fg_getEventName(fg, uint64_t{1} << 27), "FG_CUSTOM_SIGNAL_EVENT_1");
    // 28 design names of kind 1 and 28 user events.
    EXPECT_EQ(wrapper().eventMaskByName.size(), 56u);
    // The reverse table keeps one name per mask, so its size equals the number of distinct masks,
    // which is half the forward table.
    EXPECT_EQ(wrapper().eventNameByMask.size(), 28u);
}

// Info is queried here before the applet is started, and these answers must already be correct.
TEST_F(DuoLineGrayTest, InfoAnswersForTheGrayLineApplet) {
    EXPECT_EQ(library->Info(848, 0, 0, nullptr, nullptr), 0);
    EXPECT_EQ(library->Info(2816, 0, 0, nullptr, nullptr), 0);
    EXPECT_EQ(library->Info(4608, 0, 0, nullptr, nullptr), 2);
    EXPECT_EQ(library->Info(4704, 1, 0, nullptr, nullptr), 9);
    // Raising the second argument from 1 to 2 turns the answer 9 into an error. A third argument
    // of 1 is refused as well.
    EXPECT_EQ(library->Info(4704, 2, 0, nullptr, nullptr), FG_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(library->Info(4656, 1, 1, nullptr, nullptr), FG_ERROR_INVALID_PARAMETER);
    kelo::features::test::expectInfoText(*library, 4112, "Capturelets:Line");
    kelo::features::test::expectInfoText(
        *library, 4128, "class=standard,family=acquisition,type=dual,sensortype=line,color=gray,interface=cxp,lag=2");
    kelo::features::test::expectInfoText(*library, 4176, "DuoLineGray");
    // Lookups are case-sensitive ("fg_gray16" fails), and RGB formats are unknown to the gray
    // applet; each unknown name answers -2070. TRGINSOFTWARE (-1) and LUT_TYPE_CUSTOM (0) are real
    // values, so neither -1 nor 0 signals a failed lookup.
    const struct {
        const char* name;
        int32_t value;
    } names[] = {{"Mono16", 261},           {"FG_GRAY16", 1},       {"TRGINSOFTWARE", -1},
                 {"FG_SIGNAL_GPI_7", 1071}, {"fg_gray16", -2070},   {"FG_COL24", -2070},
                 {"RGB10", -2070},          {"LUT_TYPE_CUSTOM", 0}, {"FG_SIGNAL_CAM1_FRAME_END", 2113}};
    for (const auto& n : names) {
        EXPECT_EQ(library->Info(4352, 0, 0, const_cast<char*>(n.name), nullptr), n.value) << n.name;
    }
    // A null name is a bad argument rather than an unknown name, so it gets a different error from
    // the -2070 above.
    EXPECT_EQ(library->Info(4352, 0, 0, nullptr, nullptr), FG_ERROR_INVALID_PARAMETER);
    // The profile is read through the started wrapper, which is why the applet is started before
    // the last check.
    start(1);
    EXPECT_EQ(kelo::features::lineScanInfoEnumNamesOf(wrapper().profile).size(), 94u);
}

// Concurrent first queries fill the names once: every one of them answers.
TEST_F(DuoLineGrayTest, InfoNamesAreBuiltOnceUnderConcurrentFirstQueries) {
    std::vector<std::thread> threads;
    // Atomic, because the threads increment it concurrently.
    std::atomic<int> wrong{0};
    // 16 threads make 50 queries each, so the first queries race to fill the name table.
    for (int t = 0; t < 16; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                // Any answer other than 2011, the value FG_SIGNAL_CAM1_EXSYNC2 must resolve to,
                // counts as wrong, including an answer read from a half-built table.
                if (library->Info(4352, 0, 0, const_cast<char*>("FG_SIGNAL_CAM1_EXSYNC2"), nullptr) != 2011) {
                    ++wrong;
                }
            }
        });
    }
    // Every thread is joined before the count is read, so no increment is missed.
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(wrong.load(), 0);
}

// Starting with defaults must journal exactly the writes in StartupWrites.txt, and no journal line
// may carry '!', the mark of a failed default. The values read back afterwards are the defaults on
// both DMA channels.
TEST_F(DuoLineGrayTest, DefaultsWriteTheGoldenSequence) {
    start(0);
    const std::string lines = kelo::features::test::journalText();
    expectGolden("StartupWrites.txt", lines);
    EXPECT_EQ(lines.find('!'), std::string::npos) << "a default failed";
    for (uint32_t dma : {0u, 1u}) {
        EXPECT_EQ(getInt(FG_PIXELFORMAT, dma), 257);
        EXPECT_EQ(getInt(FG_FORMAT, dma), 3);
        EXPECT_EQ(getInt(FG_LUT_ENABLE, dma), 0);
        EXPECT_EQ(getInt(FG_PIXELDEPTH, dma), 16);
        EXPECT_EQ(getDouble(FG_LINEPERIODE, dma), 200.0);
        // Each camera routes its own trigger source: 2000 on camera 0 and 2010 on camera 1.
        EXPECT_EQ(getInt(FG_TRIGGERCAMERA_SOURCE, dma), dma == 0 ? 2000 : 2010);
        EXPECT_EQ(getInt(FG_DIGIO_OUTPUT, dma), 3);
        // LUT entry 16383 holds 65535, the node maximum checked in the tree test.
        EXPECT_EQ(cache(static_cast<int32_t>(dma)).lookupTable().FG_LUT_VALUE_RED[16383], 65535);
    }
}

// Without defaults, every cell keeps its start value. No journaled name may contain "Trigger", so
// the start-up writes nothing to the trigger cells.
TEST_F(DuoLineGrayTest, WithoutDefaultsTheCellsHoldTheirStartValues) {
    start(1);
    for (uint32_t dma : {0u, 1u}) {
        EXPECT_EQ(getInt(FG_PIXELFORMAT, dma), 257);
        EXPECT_EQ(getInt(FG_LUT_TYPE, dma), 3);
        EXPECT_EQ(getInt(FG_TRIGGERCAMERA_SOURCE, dma), dma == 0 ? 2000 : 2010);
        EXPECT_EQ(getInt(FG_TRIGGEROUT_GPO_4_SOURCE, dma), 2012);
        EXPECT_EQ(getInt(FG_SIGNAL_ANALYZER_1_SOURCE, dma), 2100);
    }
    for (const std::string& name : kelo::sim::journalNames()) {
        EXPECT_EQ(name.find("Trigger"), std::string::npos) << name;
    }
}

// A count the design announces beyond its table ends the reading of the
// description: camera 0 keeps no debug point, camera 1 is not read, and
// the applet starts.
TEST_F(DuoLineGrayTest, ACountBeyondTheTableEndsTheDescriptionCleanly) {
    // The package's Process0 Debug_Entries line is given 17 in place of 2, a count larger than the
    // entries the table holds.
    startWithPackage("Mk2/DuoLineGray.hap",
                     packageWith("param Device1_Process0_Debug_Entries text \"2\"",
                                 "param Device1_Process0_Debug_Entries text \"17\""),
                     0);
    EXPECT_EQ(wrapper().cameras[0].design.debugEntryCount, 0);
    EXPECT_EQ(wrapper().cameras[1].design.debugEntryCount, 0);
    // Camera 1's output-format inputs also stay at zero, which shows its part of the description
    // was never read.
    EXPECT_EQ(wrapper().cameras[1].design.outputFormatInputs.inputCount, 0);
    uint32_t source = 1;
    // With no debug entry kept, setting FG_DEBUGSOURCE on camera 0 must fail with a nonzero
    // result.
    EXPECT_NE(started->set(FG_DEBUGSOURCE, &source, 0, FG_TYPE_UINT32), 0);
}

} // namespace
} // namespace kelo::duolinegray::test
