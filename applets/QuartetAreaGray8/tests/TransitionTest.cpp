// Trigger mode and state transitions on port 0 and on the following ports 1
// to 3, against the journal.
#include "QuartetAreaGray8Fixture.h"

#include <kelo/testing/ParameterTree.h>

namespace kelo::quartetareagray8::test {
namespace {

// The helpers build the journal lines that a transition is expected to write, each in the form
// unit prefix, name=value, @ and the camera index as DMA.
class QuartetTransitionTest : public QuartetAreaGray8Test {
  protected:
    static std::string unit(int32_t camera) {
        return "Device1_Process4_Trigger_TriggerCam" + std::to_string(camera) + "_";
    }
    // The DMA index in a journal line is the camera number itself.
    static std::string at(int32_t camera) { return "@" + std::to_string(camera); }

    // The camera's eleven outputs on the ground input.
    static std::vector<std::string> off(int32_t camera) {
        // The eight camera-control lines, the trigger select and the two trigger outputs make 8 +
        // 1 + 2 = 11 writes, all with source 3.
        std::vector<std::string> lines;
        for (int k = 0; k < 8; ++k) {
            lines.push_back(unit(camera) + "CameraControl_Select" + std::to_string(k) + "_Select_Select=3" +
                            at(camera));
        }
        lines.push_back(unit(camera) + "CameraControl_SelectTrigger_Select_Select=3" + at(camera));
        lines.push_back(unit(camera) + "TriggerOutput_Select0_Select_Select=3" + at(camera));
        lines.push_back(unit(camera) + "TriggerOutput_Select1_Select_Select=3" + at(camera));
        return lines;
    }
    // The default sources written again: trigger output, the eight lines, the
    // two digital outputs.
    static std::vector<std::string> on(int32_t camera) {
        // The trigger select with its polarity, then each of the eight lines with its polarity,
        // then the two digital outputs: 2 + 16 + 4 = 22 writes. Output 0 takes source 0 and output
        // 1 takes source 1, and both are inverted.
        std::vector<std::string> lines = {unit(camera) + "CameraControl_SelectTrigger_Select_Select=0" + at(camera),
                                          unit(camera) + "CameraControl_SelectTrigger_Polarity_Invert=0" + at(camera)};
        for (int k = 0; k < 8; ++k) {
            const std::string line = unit(camera) + "CameraControl_Select" + std::to_string(k);
            lines.push_back(line + "_Select_Select=3" + at(camera));
            lines.push_back(line + "_Polarity_Invert=0" + at(camera));
        }
        for (auto [output, select] : {std::pair{0, 0}, std::pair{1, 1}}) {
            const std::string line = unit(camera) + "TriggerOutput_Select" + std::to_string(output);
            lines.push_back(line + "_Select_Select=" + std::to_string(select) + at(camera));
            lines.push_back(line + "_Polarity_Invert=1" + at(camera));
        }
        return lines;
    }
    static std::vector<std::string> reset(int32_t camera) {
        // The camera's missing-frame monitor and both pulse-form generators are cleared with mode
        // 2.
        return {"Device1_Process4_Trigger_Monitoring_CheckForMissingFrame_Cam" + std::to_string(camera) +
                    "_ResetMissing_Mode=2" + at(camera),
                unit(camera) + "PulseFormGenerators_PulseFormGenerator0_ClearDownscale_Mode=2" + at(camera),
                unit(camera) + "PulseFormGenerators_PulseFormGenerator1_ClearDownscale_Mode=2" + at(camera)};
    }
    static std::vector<std::string> start(int32_t camera, bool queue) {
        // The queue pulse is held at 1 while the queue select, the generator's minimum period and
        // the pulse-form enable are written, and is released to 0 last; queue sets EnableQueue to
        // 1 or 0.
        return {unit(camera) + "Generators_ClearQueuePulse_Mode=1" + at(camera),
                unit(camera) + "Generators_EnableQueue_Select=" + (queue ? "1" : "0") + at(camera),
                unit(camera) + "Generators_Generator_MinimumPeriod_Number=15624990" + at(camera),
                unit(camera) + "PulseFormGenerators_Enable_Select=1" + at(camera),
                unit(camera) + "Generators_ClearQueuePulse_Mode=0" + at(camera)};
    }
    static std::vector<std::string> line(int32_t camera, const std::string& suffix) {
        return {unit(camera) + suffix + at(camera)};
    }
    // The parts are appended in the order given, so the expected sequence can be written
    // transition step by transition step.
    static std::vector<std::string> concat(std::initializer_list<std::vector<std::string>> parts) {
        std::vector<std::string> all;
        for (const auto& part : parts) {
            all.insert(all.end(), part.begin(), part.end());
        }
        return all;
    }
    std::vector<std::string> afterSet(Param parameter, int32_t value, int32_t camera, int32_t result = 0) {
        // The journal is cleared first, so only this one set's writes are returned; the set's
        // return code must equal result, which is 0 unless a test expects an error.
        kelo::sim::clearJournal();
        EXPECT_EQ(setInt(idOf(parameter), value, camera), result);
        return writes();
    }
    int32_t access(int32_t camera, Param parameter) {
        // The access mode is read from the parameter-info tree that the library builds for the
        // given camera.
        return kelo::testing::nodeOf(library->Fg_getParameterInfo(started->fg(), camera), idOf(parameter))->access;
    }
};

TEST_F(QuartetTransitionTest, GeneratorToExternalOnPortZero) {
    QuartetAreaGray8Test::start(0);
    // From the start-up state on port 0, TRIGGERSTATE 0 first clears the monitor and the
    // generators and then starts the generator without the queue.
    EXPECT_EQ(afterSet(Param::FG_TRIGGERSTATE, 0, 0), concat({reset(0), start(0, false)}));
    // Switching to mode 2 grounds the outputs, restarts the generator with the queue enabled,
    // clears again, rewrites the sources and selects the external input last.
    EXPECT_EQ(
        afterSet(Param::FG_AREATRIGGERMODE, 2, 0),
        concat({off(0), line(0, "Downscale_Clear_Mode=2"), start(0, true), line(0, "Generators_ClearDownscale_Mode=2"),
                reset(0), on(0), line(0, "TriggerMode_SelectExternal_Select=1")}));
    EXPECT_EQ(access(0, Param::FG_SENDSOFTWARETRIGGER), PI_ACCESS_RO);
    // Access modes never gate the dispatch: the setter itself refuses.
    EXPECT_EQ(setInt(idOf(Param::FG_SENDSOFTWARETRIGGER), 1, 0), -2140);
    // Mode 3 is out of range on port 0; the set is refused and nothing is written.
    EXPECT_EQ(afterSet(Param::FG_AREATRIGGERMODE, 3, 0, FG_ERROR_VALUE_RANGE), std::vector<std::string>{});
}

TEST_F(QuartetTransitionTest, ExternalToSynchronizedOnPortTwo) {
    QuartetAreaGray8Test::start(0);
    // The camera is brought into mode 2 while active first, so the transition under test starts
    // from external mode.
    ASSERT_EQ(setInt(idOf(Param::FG_TRIGGERSTATE), 0, 2), 0);
    ASSERT_EQ(setInt(idOf(Param::FG_AREATRIGGERMODE), 2, 2), 0);
    EXPECT_EQ(afterSet(Param::FG_AREATRIGGERMODE, 3, 2),
              concat({line(2, "TriggerMode_SelectExternal_Select=0"), off(2), line(2, "Synchronize_SlaveMode_Select=1"),
                      reset(2), on(2), line(2, "PulseFormGenerators_Enable_Select=1")}));
    // In synchronized mode on port 2, software trigger becomes read-write.
    EXPECT_EQ(access(2, Param::FG_SENDSOFTWARETRIGGER), PI_ACCESS_RW);
    // Back to the generator while active: the slave select goes first.
    EXPECT_EQ(afterSet(Param::FG_AREATRIGGERMODE, 1, 2),
              concat({off(2), line(2, "Synchronize_SlaveMode_Select=0"), reset(2), on(2), start(2, false)}));
}

TEST_F(QuartetTransitionTest, LeavingSynchronizedWhileStoppedClearsTheSlaveSelect) {
    QuartetAreaGray8Test::start(0);
    // Sync Stop: into Synchronized grounds the outputs, slaves, stops the generators.
    EXPECT_EQ(afterSet(Param::FG_AREATRIGGERMODE, 3, 1), concat({off(1), line(1, "Synchronize_SlaveMode_Select=1"),
                                                                 line(1, "PulseFormGenerators_Enable_Select=0")}));
    // Camera 1 is stopped, so leaving synchronized mode writes only the slave select; outputs and
    // generators stay as they were.
    EXPECT_EQ(afterSet(Param::FG_AREATRIGGERMODE, 1, 1), line(1, "Synchronize_SlaveMode_Select=0"));
    EXPECT_EQ(afterSet(Param::FG_AREATRIGGERMODE, 3, 3), concat({off(3), line(3, "Synchronize_SlaveMode_Select=1"),
                                                                 line(3, "PulseFormGenerators_Enable_Select=0")}));
    // The same holds for camera 3 when mode 4 is chosen after an explicit stop.
    ASSERT_EQ(setInt(idOf(Param::FG_TRIGGERSTATE), 1, 3), 0);
    EXPECT_EQ(afterSet(Param::FG_AREATRIGGERMODE, 4, 3), line(3, "Synchronize_SlaveMode_Select=0"));
}

TEST_F(QuartetTransitionTest, AsyncStopGroundsTheOutputsAndKeepsTheDigitalOutputsCached) {
    QuartetAreaGray8Test::start(0);
    ASSERT_EQ(setInt(idOf(Param::FG_TRIGGERSTATE), 0, 1), 0);
    // Stopping grounds the eleven outputs and holds the queue pulse.
    EXPECT_EQ(afterSet(Param::FG_TRIGGERSTATE, 1, 1), concat({off(1), line(1, "Generators_ClearQueuePulse_Mode=1")}));
    // The same state again changes nothing in the design.
    EXPECT_EQ(afterSet(Param::FG_TRIGGERSTATE, 1, 1), std::vector<std::string>{});
    // While stopped, a digital-output select writes nothing to the design but is kept in the
    // cache.
    EXPECT_EQ(afterSet(Param::FG_TRIGGEROUT_SELECT0, 11, 1), std::vector<std::string>{});
    EXPECT_EQ(cache(1).gray8Trigger().FG_TRIGGEROUT_SELECT0, 11);
    // The camera trigger output is written in every state.
    EXPECT_EQ(afterSet(Param::FG_TRIGGERCAMERA_OUT_SELECT, 1, 1),
              concat({line(1, "CameraControl_SelectTrigger_Select_Select=1"),
                      line(1, "CameraControl_SelectTrigger_Polarity_Invert=0")}));
    // Returning to the active state writes output 0's select again, this time with source 2.
    const std::vector<std::string> active = afterSet(Param::FG_TRIGGERSTATE, 0, 1);
    EXPECT_NE(std::find(active.begin(), active.end(), unit(1) + "TriggerOutput_Select0_Select_Select=2@1"),
              active.end());
    // Camera 1's transitions leave the other cameras alone.
    for (const std::string& written : active) {
        // Every line must name Cam1, so no other camera's registers are touched.
        EXPECT_NE(written.find("Cam1"), std::string::npos) << written;
    }
}

} // namespace
} // namespace kelo::quartetareagray8::test
