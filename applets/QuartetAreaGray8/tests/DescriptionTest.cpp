// What the applet tells about itself: Info, the events (with the design's
// gaps), the parameter-info tree of its four ports and their XML.
#include "QuartetAreaGray8Fixture.h"

#include <StartupChecks.h>

#include <kelo/testing/ParameterTree.h>

#ifdef KELO_HAVE_ARAVIS
#include <arv.h>
#endif

#include <cstring>
#include <set>

namespace kelo::quartetareagray8::test {
namespace {

using QuartetDescriptionTest = QuartetAreaGray8Test;

// Needs no started applet: every query goes straight to the library's Info.
TEST_F(QuartetDescriptionTest, InfoAnswers) {
    const char* text = nullptr;
    kelo::features::test::expectInfoText(*library, 4176, "QuartetAreaGray8");
    // The same query answers 0 when it is given no output pointers.
    EXPECT_EQ(library->Info(4176, 0, 0, nullptr, nullptr), 0);
    kelo::features::test::expectInfoText(*library, 4192, "3.0.2.4");
    kelo::features::test::expectInfoText(*library, 4208, "3.0.2.4.20170807.034115");
    kelo::features::test::expectInfoText(
        *library, 4128, "class=standard,family=acquisition,type=quad,sensortype=area,color=gray,interface=cxp,lag=1");
    // Query 1041 hands back a block of 3155 bytes that begins with the PNG signature.
    uint64_t size = 0;
    EXPECT_EQ(library->Info(1041, 0, 0, &size, &text), 0);
    EXPECT_EQ(size, 3155u);
    EXPECT_EQ(std::memcmp(text, "\x89PNG", 4), 0);
    // Preset to 7 so that the check proves Info writes the 0 rather than leaving the variable as
    // it was.
    int32_t zero = 7;
    EXPECT_EQ(library->Info(2304, 0, 0, &zero, nullptr), 0);
    EXPECT_EQ(zero, 0);

    // Each row queries with null outputs. For 4656 and 4704, index 3 still answers while index 4
    // gives -2070, and subindex 1 under 4656 fails too.
    const struct {
        int32_t query;
        uint32_t index, subIndex;
        int32_t result;
    } cases[] = {{4608, 0, 0, 4},     {1792, 0, 0, 4}, {1888, 0, 0, 4},     {2048, 0, 0, 0x30000}, {2176, 0, 0, 2646},
                 {1045, 0, 0, 1},     {2816, 0, 0, 1}, {848, 0, 0, 0},      {4656, 3, 0, 3},       {4656, 3, 1, -2070},
                 {4656, 4, 0, -2070}, {4704, 0, 0, 2}, {4704, 4, 0, -2070}, {4624, 3, 0, 1},       {1046, 0, 0, -2130}};
    for (const auto& c : cases) {
        EXPECT_EQ(library->Info(c.query, c.index, c.subIndex, nullptr, nullptr), c.result) << c.query;
    }

    // The names query 4352 resolves: 53 of them, case-sensitive.
    const struct {
        const char* name;
        int32_t value;
    } names[] = {{"Mono8", 257},
                 {"FG_GRAY", 3},
                 {"fg_gray", -2070},
                 {"BayerGR8", -2070},
                 {"ATM_SYNCHRONIZED", 3},
                 {"TRGINSRC_7", 7},
                 {"NOT_INPUT_BYPASS", 11},
                 {"GND", 4},
                 {"FG_RIGHT_ALIGNED", 0},
                 {"LOW_ACTIVE", 1},
                 {"FG_CUSTOM_BIT_SHIFT_MODE", -2070}};
    // Each name goes in as the third argument and its value comes back as the result. Matching is
    // exact, so "fg_gray" fails where "FG_GRAY" gives 3, and names such as BayerGR8 fail as well.
    for (const auto& n : names) {
        EXPECT_EQ(library->Info(4352, 0, 0, const_cast<char*>(n.name), nullptr), n.value) << n.name;
    }
    // Without a name the query fails with the same -2070.
    EXPECT_EQ(library->Info(4352, 0, 0, nullptr, nullptr), -2070);
}

// Masks start at 1 for camera 0's overflow. Bit value 4 is taken by the unnamed event 2, so camera
// 2 gets 8, camera 3 gets 16 and Pin1 gets 32.
TEST_F(QuartetDescriptionTest, EventsTakeTheDesignsBitsGapsIncluded) {
    start(1);
    Fg_Struct* fg = started->fg();
    // Event 2 is of another kind: it gets no name, but uses up its bit.
    EXPECT_EQ(library->Fg_getEventMask(fg, "FG_OVERFLOW_CAM0"), 1u);
    EXPECT_EQ(library->Fg_getEventMask(fg, "FG_OVERFLOW_CAM1"), 2u);
    // A name with no bit answers a mask of 0 rather than an error code.
    EXPECT_EQ(library->Fg_getEventMask(fg, "Device1_Process4_Trigger_TriggerInput_InputEvents_Pin0"), 0u);
    EXPECT_EQ(library->Fg_getEventMask(fg, "FG_OVERFLOW_CAM2"), 8u);
    EXPECT_EQ(library->Fg_getEventMask(fg, "FG_OVERFLOW_CAM3"), 16u);
    EXPECT_EQ(library->Fg_getEventMask(fg, "Device1_Process4_Trigger_TriggerInput_InputEvents_Pin1"), 32u);
    // The design's list ends at its first gap.
    EXPECT_EQ(library->Fg_getEventMask(fg, "Device1_Process4_Trigger_TriggerInput_InputEvents_Pin2"), 0u);
    EXPECT_EQ(library->Fg_getEventMask(fg, "FG_START_OF_FRAME_CAM_PORT_0"), 0u);
    EXPECT_STREQ(library->Fg_getEventName(fg, 16u), "FG_OVERFLOW_CAM3");
    // The design's events are published again before each camera's binding:
    // the masks of cameras 0 to 2 (kind 1) carry the design's names again.
    EXPECT_STREQ(library->Fg_getEventName(fg, 1u), "Device1_Process0_Overflow_Overflow");
    EXPECT_STREQ(library->Fg_getEventName(fg, 8u), "Device1_Process2_Overflow_Overflow");
}

TEST_F(QuartetDescriptionTest, EachPortHasTheSameTreeButForTheSynchronizedMode) {
    start(0);
    for (int32_t port = 0; port < 4; ++port) {
        SCOPED_TRACE(port);
        const ParameterInfoNode* first = library->Fg_getParameterInfo(started->fg(), port);
        ASSERT_NE(first, nullptr);
        // Newest first.
        EXPECT_EQ(
            kelo::features::test::topLevelOf(first),
            (std::vector<std::string>{"Miscellaneous", "Camera Simulator", "Output Format", "Processing",
                                      "Lookup Table", "Image Selector", "Overflow", "Trigger", "ROI", "CoaXPress"}));
        kelo::features::test::expectNodeCounts(first, 22, 106);
        const ParameterInfoNode* mode = kelo::testing::nodeOf(first, idOf(Param::FG_AREATRIGGERMODE));
        ASSERT_NE(mode, nullptr);
        // Port 0's trigger mode has three entries and the others have four. The sets after the
        // loop show that the missing entry is mode 3, which the names table gives as
        // ATM_SYNCHRONIZED.
        EXPECT_EQ(mode->v.enumeration.entryCount, port == 0 ? 3 : 4);
        const ParameterInfoNode* lut = kelo::testing::nodeOf(first, idOf(Param::FG_LUT_VALUE));
        ASSERT_NE(lut, nullptr);
        // 256 elements, one for each 8-bit input value.
        EXPECT_EQ(lut->v.u32Field.elementCount, 256);
        // The start-up lowers the simulator's pixel frequency to the design's.
        EXPECT_EQ(kelo::testing::nodeOf(first, idOf(Param::FG_CAMERASIMULATOR_PIXEL_FREQUENCY))->v.dbl.max,
                  999.9999999999999);
        // FG_TRANSFER_LEN has no node on any port.
        EXPECT_EQ(kelo::testing::nodeOf(first, idOf(Param::FG_TRANSFER_LEN)), nullptr);
    }
    // Mode 3 is refused on DMA 0 and accepted on DMAs 1 to 3, matching the entry counts.
    EXPECT_EQ(setInt(idOf(Param::FG_AREATRIGGERMODE), 3, 0), FG_ERROR_VALUE_RANGE);
    for (uint32_t dma : {1u, 2u, 3u}) {
        EXPECT_EQ(setInt(idOf(Param::FG_AREATRIGGERMODE), 3, dma), 0);
    }
}

#ifdef KELO_HAVE_ARAVIS
TEST_F(QuartetDescriptionTest, XmlOfEveryPortLoadsIntoAGenicamConsumer) {
    start(0);
    for (int32_t port = 0; port < 4; ++port) {
        uint64_t size = 0;
        // The first call, with a null buffer, only reports the size; the second fills a buffer of
        // that size.
        ASSERT_EQ(library->Fg_getParameterInfoXML(started->fg(), port, nullptr, &size), 0);
        std::string xml(size, '\0');
        ASSERT_EQ(library->Fg_getParameterInfoXML(started->fg(), port, xml.data(), &size), 0);
        // Cuts the text at its first NUL, so the parser gets the XML without the terminator.
        xml.resize(strnlen(xml.c_str(), xml.size()));
        ArvGc* genicam = arv_gc_new(nullptr, xml.data(), xml.size());
        ASSERT_NE(genicam, nullptr) << "port " << port;
        size_t checked = 0;
        kelo::testing::walk(library->Fg_getParameterInfo(started->fg(), port), [&](const ParameterInfoNode& node) {
            // Only nodes of these four types are looked up in the parsed XML; nodes of other types
            // are skipped.
            const bool written = node.type == PI_NODE_UINT32 || node.type == PI_NODE_ENUMERATION ||
                                 node.type == PI_NODE_STRING || node.type == PI_NODE_DOUBLE;
            if (written) {
                EXPECT_NE(arv_gc_get_node(genicam, node.name), nullptr) << node.name << " port " << port;
                ++checked;
            }
        });
        // Requiring more than 100 checks per port keeps an empty walk from passing.
        EXPECT_GT(checked, 100u);
        g_object_unref(genicam);
    }
}
#endif

} // namespace
} // namespace kelo::quartetareagray8::test
