// SoloAreaBayer's start-up: the design's names it resolves, the registry, the
// tree of its one port, its events, Info and the writes of the defaults.
#include "SoloAreaBayerFixture.h"

#include <RegistryRows.h>
#include <StartupChecks.h>

#include <kelo/testing/ParameterTree.h>

#include <cstring>
#include <set>

namespace kelo::soloareabayer::test {
namespace {

using namespace kelo::features::test;

// start(0) writes the defaults, so the journal checked below holds the whole start-up.
TEST_F(SoloAreaBayerTest, ResolvesEveryQvNameWithoutWarningAndWritesTheGoldenDefaults) {
    start(0);
    const SoloAreaBayer& impl = wrapper();
    // All 164 QV names must have an id.
    ASSERT_NO_FATAL_FAILURE(expectEveryQvNameResolved(impl.qvIds, qvNames, 164));
    EXPECT_EQ(warnings(), std::vector<std::string>{});
    // The trigger block is process 1 for camera 0, written through DMA 0.
    EXPECT_EQ(impl.cameraQvId(0, kelo::features::CameraQv::ProcessT_Trigger_TriggerCamN_InputSelect_Select_Value),
              impl.qvIds[static_cast<size_t>(Qv::Process1_Trigger_TriggerCam0_InputSelect_Select_Value)]);

    const std::string lines = journalText();
    const std::set<uint32_t> dmas = journalDmas();
    // Even the trigger block's writes in process 1 go through DMA 0.
    EXPECT_EQ(dmas, std::set<uint32_t>{0});
    expectGolden("StartupWrites.txt", lines);
    // Outputs 0 and 1 start on 60 and 61, the other six on source 5.
    EXPECT_EQ(impl.board().triggerOutputSources, (std::array<int32_t, 8>{60, 61, 5, 5, 5, 5, 5, 5}));
}

// Without defaults the simulator starts on its 20-pixel unit at the design's
// pixel rate, and only the trigger block's generators are touched.
TEST_F(SoloAreaBayerTest, FlagsBitZeroKeepsDefinedStartValues) {
    // Flag bit zero set: no defaults are written, so the values below are the start values
    // themselves.
    start(1);
    const kelo::features::CameraState& camera = wrapper().cameras[0];
    EXPECT_EQ(camera.cache.imagePath().FG_TIMEOUT, 1000000);
    EXPECT_EQ(camera.cache.cameraSimulator().running.width, 1040);
    EXPECT_EQ(camera.cache.cameraSimulator().running.maxPixelRate, 2.5e9);
    EXPECT_EQ(wrapper().board().triggerOutputSources, (std::array<int32_t, 8>{60, 61, 5, 5, 5, 5, 5, 5}));
    // The only writes are a clear of the pulse-form generators, set to 1 and back to 0 around a
    // queue clear.
    EXPECT_EQ(kelo::sim::journalLines(),
              (std::vector<std::string>{"Device1_Process1_Trigger_TriggerCam0_PulseFormGenerators_Clear_Mode=1@0",
                                        "Device1_Process1_Trigger_TriggerCam0_Generators_ClearQueuePulse_Mode=1@0",
                                        "Device1_Process1_Trigger_TriggerCam0_PulseFormGenerators_Clear_Mode=0@0"}));
    int32_t width = 0;
    // A read still succeeds when no defaults were written.
    ASSERT_EQ(started->get(30102, &width, 0, FG_TYPE_UINT32), 0);
}

TEST_F(SoloAreaBayerTest, PublishesTheReferencesParametersWithItsOwnTexts) {
    start();
    Fg_Struct* fg = started->fg();
    // Ids are listed by index 0 to 154, so index 155 is refused with FG_ERROR_INVALID_PARAMETER.
    ASSERT_EQ(library->Fg_getNrOfParameter(fg), 155);
    EXPECT_STREQ(library->Fg_getParameterName(fg, 0), "FG_TIMEOUT");
    EXPECT_STREQ(library->Fg_getParameterName(fg, 154), "FG_TRIGGER_OUTPUT_EVENT_SELECT");
    EXPECT_EQ(library->Fg_getParameterIdByName(fg, "FG_WIDTH"), 100);
    EXPECT_EQ(library->Fg_getParameterIdByName(fg, "FG_DEBUGSAVECONFIG"), 900013);
    EXPECT_EQ(library->Fg_getParameterId(fg, 155), FG_ERROR_INVALID_PARAMETER);

    // A parameter may publish an empty description, as FG_NR_OF_DMAS does.
    const DescriptionRow descriptions[] = {
        {"FG_APPLET_ID", "Returns the applet id."},
        {"FG_FILLLEVEL", "Fill level of the buffers."},
        {"FG_SENSORWIDTH", "Sensor width in selected tap geometry. Value is ignored if vantage point = Top-Left. "
                           "Available DRAM and SensorHeight limit the maximum SensorWidth."},
        {"FG_TRIGGER_PULSEFORMGEN3_WIDTH", "Signal Output Width."},
        {"FG_NR_OF_DMAS", ""},
    };
    expectDescriptions(*started, descriptions);
}

TEST_F(SoloAreaBayerTest, OnePortWithThirtyCategoriesAndTheFamilysNodes) {
    start(0);
    // Only port zero has a tree; its first node is the Miscellaneous category.
    const ParameterInfoNode* first = onlyPortZero(*library, started->fg());
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->displayName, "Miscellaneous");
    expectNodeCounts(first, 30, 148);

    const auto u32 = [&](int32_t id) { return kelo::testing::nodeOf(first, id)->v.u32; };
    // Width steps by 32 from 64 to 32704, while sensor width steps by 1.
    EXPECT_EQ(u32(100).min, 64u);
    EXPECT_EQ(u32(100).max, 32704u);
    EXPECT_EQ(u32(100).inc, 32u);
    EXPECT_EQ(u32(200220).min, 64u);
    EXPECT_EQ(u32(200220).inc, 1u);
    EXPECT_EQ(u32(300).inc, 32u);
    EXPECT_EQ(u32(30102).max, 57240u);
    EXPECT_EQ(kelo::testing::nodeOf(first, 30106)->v.dbl.max, 2500.0);
    EXPECT_EQ(kelo::testing::nodeOf(first, 300200)->v.enumeration.entryCount, 3);
    // The output select lists 42 sources, none of them for a camera B.
    const ParameterInfoNode* gpo = kelo::testing::nodeOf(first, 200384);
    ASSERT_EQ(gpo->v.enumeration.entryCount, 42);
    for (int32_t i = 0; i < 42; ++i) {
        EXPECT_EQ(std::strstr(gpo->v.enumeration.entrySymbols[i], "CAM_B"), nullptr);
    }
    // Id 5210 has no node in this applet's tree.
    EXPECT_EQ(kelo::testing::nodeOf(first, 5210), nullptr);
}

TEST_F(SoloAreaBayerTest, EventsInfoAndTheProcessCount) {
    start();
    Fg_Struct* fg = started->fg();
    const char* events[] = {
        "FG_OVERFLOW_CAM0",          "FG_START_OF_FRAME_CAM_PORT_0",           "FG_END_OF_FRAME_CAM_PORT_0",
        "FG_TRIGGER_INPUT7_FALLING", "FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CAM0", "FG_TRIGGER_OUTPUT_CAM0"};
    expectEventsNameTheirMasks(*library, fg, events);
    // A camera-1 event gives mask 0 and leaves FG_ERROR_INVALID_PARAMETER as the last error.
    EXPECT_EQ(library->Fg_getEventMask(fg, "FG_OVERFLOW_CAM1"), 0u);
    EXPECT_EQ(started->lastError(), FG_ERROR_INVALID_PARAMETER);
    // No event is named by bit 24.
    EXPECT_EQ(library->Fg_getEventName(fg, uint64_t{1} << 24), nullptr);

    // Words are matched with case, so bayerrg12 is refused; camera-B and ATM words are refused
    // too.
    const InfoWord words[] = {{"BayerRG12", 803},
                              {"PULSEGEN2", 2},
                              {"NOT_PULSEGEN2", 8},
                              {"CAM_A_PULSEGEN2", 52},
                              {"bayerrg12", FG_ERROR_INVALID_PARAMETER},
                              {"CAM_B_PULSEGEN0", FG_ERROR_INVALID_PARAMETER},
                              {"ATM_SYNCHRONIZED", FG_ERROR_INVALID_PARAMETER}};
    expectInfoWords(*library, words, 0x1100);
    const InfoAnswer answers[] = {{0x1200, 0, 0, 1},
                                  {0x1210, 0, 0, 1},
                                  {0x1210, 1, 0, FG_ERROR_INVALID_PARAMETER},
                                  {0x1230, 0, 1, FG_ERROR_INVALID_PARAMETER},
                                  {0x1001, 0, 0, -2130}};
    expectInfoAnswers(*library, answers);
    // Each DMA index 0, 1 and 7 reports one process.
    expectProcessCount(*started, {0u, 1u, 7u}, 1);
}

} // namespace
} // namespace kelo::soloareabayer::test
