// Start-up: every name of the design resolves, the registry and the tree have
// their sizes, the defaults reach the design in their golden order, and a
// start without defaults keeps the constructor's values.
#include "DuoLineRgbFixture.h"

#include <PortXml.h>
#include <StartupChecks.h>

#include <features/families/LineAppletDefinition.h>
#include <features/linescan/LineScanEvents.h>
#include <kelo/formats/ParameterInfoTree.h>

#include <set>

namespace kelo::duolinergb::test {
namespace {

using DuoLineRgbStartup = DuoLineRgbTest;

TEST_F(DuoLineRgbStartup, EveryQvNameResolvesAndNothingIsLogged) {
    start(0);
    for (size_t slot = 0; slot < kQvCount; ++slot) {
        EXPECT_GT(wrapper().qvIds[slot], 0) << qvNames[slot].name;
    }
    EXPECT_EQ(warnings(), std::vector<std::string>{});
    EXPECT_EQ(library->Fg_getNrOfParameter(started->fg()), 155);
}

// Every name the applet lists is reached by a role of its families, so no
// table entry is dead and no module reads a name the design lacks.
TEST_F(DuoLineRgbStartup, TheRolesReachEveryListedName) {
    using namespace kelo::features;
    start(0);
    const auto listed = [this](FamilyId family) {
        for (const Family* each : wrapper().profile.base.families) {
            if (each->id == family) {
                return true;
            }
        }
        return false;
    };
    std::set<std::string> reached;
    for (int32_t camera : {0, 1}) {
        for (size_t role = 0; role < kCameraQvCount; ++role) {
            if (listed(cameraRoleFamilies[role])) {
                reached.insert(
                    expandRole(cameraRoleName(kelo::features::rgbWhiteBalanceRoleNames, static_cast<CameraQv>(role)),
                               camera, 2, camera));
            }
        }
    }
    for (size_t role = 0; role < kBoardQvCount; ++role) {
        if (listed(boardRoleFamilies[role])) {
            reached.insert(expandRole(boardQvRoles[role], 0, 2, 0));
        }
    }
    for (const kelo::applet::QvName& name : qvNames) {
        EXPECT_TRUE(reached.count(name.name) == 1) << name.name;
    }
}

TEST_F(DuoLineRgbStartup, EachPortDescribes148FeaturesInThirtyCategories) {
    start(0);
    for (int32_t port : {0, 1}) {
        EXPECT_EQ(wrapper().parameterNodeIndex.at(port).size(), 148u);
    }
    EXPECT_EQ(wrapper().parameterNodeIndex.count(2), 0u);
    // The simulator's pixel frequency ends below 1000 MHz once the design is read.
    EXPECT_EQ(node(Param::FG_CAMERASIMULATOR_PIXEL_FREQUENCY, 1)->v.dbl.max, 999.9999999999999);
}

// The XML description of both ports carries the signed legacy digital
// output; like every 64-bit node, the pulse-count difference stays out.
TEST_F(DuoLineRgbStartup, EachPortsXmlDescribesTheSignedOutputWord) {
    start(0);
    for (int32_t port : {0, 1}) {
        const std::string xml = kelo::features::test::portXml(*library, started->fg(), port);
        const size_t word = xml.find("<Integer Name='FG_DIGIO_OUTPUT'>");
        ASSERT_NE(word, std::string::npos);
        EXPECT_NE(xml.find("<Min>-1</Min>", word), std::string::npos);
        EXPECT_NE(xml.find("FG_LINEPERIODE"), std::string::npos);
        EXPECT_EQ(xml.find("FG_SIGNAL_ANALYZER_PULSE_COUNT_DIFFERENCE"), std::string::npos);
        EXPECT_EQ(xml.find("FG_SYSTEMMONITOR_FPGA_DNA"), std::string::npos);
    }
}

TEST_F(DuoLineRgbStartup, DefaultsWriteTheGoldenSequence) {
    start(0);
    const std::string lines = kelo::features::test::journalText();
    expectGolden("StartupWrites.txt", lines);
    EXPECT_EQ(lines.find('!'), std::string::npos) << "a default failed";
    for (uint32_t dma : {0u, 1u}) {
        EXPECT_EQ(getDouble(Param::FG_LINEPERIODE, dma), 200.0);
        EXPECT_EQ(getDouble(Param::FG_LINEEXPOSURE, dma), 19.0);
        EXPECT_EQ(getInt(Param::FG_TRIGGERCAMERA_SOURCE, dma), dma == 0 ? 2000 : 2010);
        EXPECT_EQ(getInt(Param::FG_DIGIO_OUTPUT, dma), 3);
    }
}

TEST_F(DuoLineRgbStartup, WithoutDefaultsTheCachesHoldTheConstructorsValues) {
    start(1);
    for (uint32_t dma : {0u, 1u}) {
        EXPECT_EQ(getInt(Param::FG_PIXELFORMAT, dma), 1025);
        EXPECT_EQ(getInt(Param::FG_WIDTH, dma), 1024);
        EXPECT_EQ(getInt(Param::FG_CAMERASIMULATOR_SELECT_MODE, dma), 1);
        EXPECT_EQ(getDouble(Param::FG_LINEPERIODE, dma), 200.0);
        EXPECT_EQ(getInt(Param::FG_TRIGGERCAMERA_SOURCE, dma), dma == 0 ? 2000 : 2010);
        EXPECT_EQ(getInt(Param::FG_TRIGGEROUT_GPO_4_SOURCE, dma), 2012);
        EXPECT_EQ(getInt(Param::FG_SIGNAL_ANALYZER_1_SOURCE, dma), 2100);
    }
    // No trigger state is set up while the design is read.
    for (const std::string& name : kelo::sim::journalNames()) {
        EXPECT_EQ(name.find("Trigger"), std::string::npos) << name;
    }
}

TEST_F(DuoLineRgbStartup, InfoAnswersForTheLineScanApplet) {
    EXPECT_EQ(library->Info(4608, 0, 0, nullptr, nullptr), 2);
    EXPECT_EQ(library->Info(848, 0, 0, nullptr, nullptr), 1);
    EXPECT_EQ(library->Info(2816, 0, 0, nullptr, nullptr), 0);
    kelo::features::test::expectInfoText(*library, 4112, "Capturelets:Line");
    struct Name {
        const char* name;
        int32_t value;
    };
    for (const Name& n :
         {Name{"VCC", 5}, Name{"TRGINSOFTWARE", -1}, Name{"RGB10", 1026}, Name{"ASYNC_GATED_MULTIFRAME", 6},
          Name{"FG_SIGNAL_GPI_7", 1071}, Name{"vcc", -2070}, Name{"FG_AREATRIGGERMODE", -2070}}) {
        EXPECT_EQ(library->Info(4352, 0, 0, const_cast<char*>(n.name), nullptr), n.value) << n.name;
    }
    start(1);
    EXPECT_EQ(kelo::features::lineScanInfoEnumNamesOf(wrapper().profile).size(), 89u);
}

// 23 bindings per camera give 28 names: the trigger inputs and custom
// events are shared, each camera binds its own overflow, frames and lines.
TEST_F(DuoLineRgbStartup, EventsBind28NamesFrom46Bindings) {
    using namespace kelo::features;
    EXPECT_EQ(
        2 * (std::size(lineCameraEvents) + std::size(lineTriggerInputEvents) + std::size(lineFrameAndSignalEvents)),
        46u);
    start(1);
    std::set<uint64_t> masks;
    for (const char* name : {"FG_OVERFLOW_CAM0", "FG_OVERFLOW_CAM1", "FG_TRIGGER_INPUT0_RISING",
                             "FG_TRIGGER_INPUT7_FALLING", "FG_START_OF_FRAME_CAM_PORT_0", "FG_END_OF_LINE_CAM_PORT_1",
                             "FG_CUSTOM_SIGNAL_EVENT_0", "FG_CUSTOM_SIGNAL_EVENT_1"}) {
        const uint64_t mask = library->Fg_getEventMask(started->fg(), name);
        EXPECT_NE(mask, 0u) << name;
        masks.insert(mask);
    }
    EXPECT_EQ(masks.size(), 8u);
    uint32_t named = 0;
    for (uint32_t bit = 0; bit < 64; ++bit) {
        named += library->Fg_getEventName(started->fg(), uint64_t{1} << bit) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(named, 28u);
    // Camera 0's overflow is bound only in its own group: the design's events
    // published again before camera 1's group name its mask again.
    EXPECT_STREQ(library->Fg_getEventName(started->fg(), 1u), "Device1_Process0_Overflow_Overflow");
    EXPECT_STREQ(library->Fg_getEventName(started->fg(), 2u), "FG_OVERFLOW_CAM1");
}

} // namespace
} // namespace kelo::duolinergb::test
