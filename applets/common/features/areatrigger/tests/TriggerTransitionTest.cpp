// Trigger mode and state transitions: every cell of the transition tables as
// the exact sequence of internal writes, on every camera of the layout (the
// second camera alone may follow the first), the access modes that end every
// transition, and the roll-back of a transition that fails midway.
#include "ModuleTest.h"

#include <map>

namespace kelo::features::test {
namespace {

// The values passed to set() for the trigger mode and the trigger state. Mode 5 and state 3 fall
// outside them and are refused.
enum Mode { Generator = 1, External = 2, Synchronized = 3, Software = 4 };
enum State { Active = 0, AsyncStop = 1, SyncStop = 2 };

// The writes of one step for a camera, written out from the step's meaning;
// the trigger block is the process after the cameras.
std::vector<std::string> step(const std::string& name, uint32_t cam, uint32_t cameras) {
    // Journal names take the form Device1_Process<cameras>_Trigger_<rest>@<cam>. For example, with
    // two cameras, hold on camera 1 is
    // Device1_Process2_Trigger_TriggerCam1_PulseFormGenerators_Clear_Mode=1@1.
    const std::string c = "TriggerCam" + std::to_string(cam) + "_";
    auto t = [&](const std::string& rest) {
        return "Device1_Process" + std::to_string(cameras) + "_Trigger_" + rest + "@" + std::to_string(cam);
    };
    // The generator start, in order: hold the queue pulse clear, select the queue, write the
    // minimum period, enable the pulse-form generators, then release the clear. flush passes queue
    // 1 and gen1 passes 0.
    auto start = [&](int queue) {
        return std::vector<std::string>{
            t(c + "Generators_ClearQueuePulse_Mode=1"), t(c + "Generators_EnableQueue_Select=" + std::to_string(queue)),
            t(c + "Generators_Generator_MinimumPeriod_Number=15624990"), t(c + "PulseFormGenerators_Enable_Select=1"),
            t(c + "Generators_ClearQueuePulse_Mode=0")};
    };
    if (name == "hold")
        return {t(c + "PulseFormGenerators_Clear_Mode=1")};
    if (name == "release")
        return {t(c + "PulseFormGenerators_Clear_Mode=0")};
    if (name == "ext1")
        return {t(c + "TriggerMode_SelectExternal_Select=1")};
    if (name == "ext0")
        return {t(c + "TriggerMode_SelectExternal_Select=0")};
    // reset writes first into the trigger block's monitoring part, named by camera, and only then
    // into the camera's own part.
    if (name == "reset")
        return {t("Monitoring_CheckForMissingFrame_Cam" + std::to_string(cam) + "_ResetMissing_Mode=2"),
                t(c + "PulseFormGenerators_Clear_Mode=2")};
    // flush places a queued generator start between a downscale clear and a generator-downscale
    // clear, seven writes in all.
    if (name == "flush") {
        std::vector<std::string> writes{t(c + "Downscale_Clear_Mode=2")};
        for (const std::string& w : start(1))
            writes.push_back(w);
        writes.push_back(t(c + "Generators_ClearDownscale_Mode=2"));
        return writes;
    }
    if (name == "gen1")
        return start(0);
    if (name == "gen0")
        return {t(c + "Generators_ClearQueuePulse_Mode=1")};
    if (name == "slave1")
        return {t(c + "Synchronize_SlaveMode_Select=1")};
    if (name == "slave0")
        return {t(c + "Synchronize_SlaveMode_Select=0")};
    if (name == "pfg1")
        return {t(c + "PulseFormGenerators_Enable_Select=1")};
    if (name == "pfg0")
        return {t(c + "PulseFormGenerators_Enable_Select=0")};
    // An unknown name records a test failure and adds no writes, so a typo in a table fails the
    // test rather than quietly shortening the expected list.
    ADD_FAILURE() << "unknown step " << name;
    return {};
}

// Joins the writes of each step in order. The result is what a single set() must leave in the
// journal.
std::vector<std::string> expand(const std::vector<std::string>& steps, uint32_t cam, uint32_t cameras) {
    std::vector<std::string> writes;
    for (const std::string& name : steps) {
        for (const std::string& w : step(name, cam, cameras))
            writes.push_back(w);
    }
    return writes;
}

// One cell: the mode and state placed in the cache, the mode and state requested, and the steps
// whose writes must follow.
struct Transition {
    int32_t mode;
    int32_t state;
    int32_t newMode;
    int32_t newState;
    std::vector<std::string> steps;
};

// State changes with the mode unchanged.
const std::vector<Transition> kStateChanges = [] {
    std::vector<Transition> rows;
    const std::map<int32_t, std::vector<std::vector<std::string>>> byMode = {
        // Active>Async, Active>Sync, Async>Active, Sync>Active, Sync>Async, Async>Sync
        {Generator, {{"hold", "gen0"}, {"gen0"}, {"reset", "release", "gen1"}, {"reset", "gen1"}, {"hold"}, {}}},
        {External,
         {{"hold", "ext0"},
          {"ext0"},
          {"flush", "reset", "release", "ext1"},
          {"hold", "flush", "reset", "release", "ext1"},
          {"hold"},
          {}}},
        {Software, {{"hold"}, {}, {"flush", "reset", "release"}, {"hold", "flush", "reset", "release"}, {"hold"}, {}}},
        {Synchronized,
         {{"hold", "pfg0"},
          {"pfg0"},
          {"reset", "release", "pfg1"},
          {"hold", "reset", "release", "pfg1"},
          {"hold"},
          {}}},
    };
    // Cell i of byMode is the change from changes[i].first to changes[i].second. Async Stop to
    // Sync Stop is empty in every mode.
    const std::pair<int32_t, int32_t> changes[] = {{Active, AsyncStop}, {Active, SyncStop},    {AsyncStop, Active},
                                                   {SyncStop, Active},  {SyncStop, AsyncStop}, {AsyncStop, SyncStop}};
    for (const auto& [mode, cells] : byMode) {
        for (size_t i = 0; i < 6; ++i) {
            rows.push_back({mode, changes[i].first, mode, changes[i].second, cells[i]});
        }
        for (int32_t state : {Active, AsyncStop, SyncStop}) {
            rows.push_back({mode, state, mode, state, {}});
        }
    }
    return rows;
}();

// Mode changes in each state.
const std::vector<Transition> kModeChanges = {
    {Generator, Active, External, Active, {"hold", "flush", "reset", "release", "ext1"}},
    {Generator, Active, Software, Active, {"hold", "flush", "reset", "release"}},
    {Generator, Active, Synchronized, Active, {"hold", "slave1", "reset", "release", "pfg1"}},
    {External, Active, Generator, Active, {"ext0", "hold", "reset", "release", "gen1"}},
    {External, Active, Software, Active, {"ext0", "hold", "flush", "reset", "release"}},
    {External, Active, Synchronized, Active, {"ext0", "hold", "slave1", "reset", "release", "pfg1"}},
    {Software, Active, Generator, Active, {"hold", "reset", "release", "gen1"}},
    {Software, Active, External, Active, {"hold", "flush", "reset", "release", "ext1"}},
    {Software, Active, Synchronized, Active, {"hold", "slave1", "reset", "release", "pfg1"}},
    {Synchronized, Active, Generator, Active, {"hold", "slave0", "reset", "release", "gen1"}},
    {Synchronized, Active, External, Active, {"hold", "slave0", "flush", "reset", "release", "ext1"}},
    {Synchronized, Active, Software, Active, {"hold", "slave0", "flush", "reset", "release"}},
    // Stopped: only what must not wait for the next change to Active.
    {External, SyncStop, Generator, SyncStop, {"gen0"}},
    {Software, SyncStop, Generator, SyncStop, {"gen0"}},
    {External, AsyncStop, Generator, AsyncStop, {"gen0"}},
    {Software, AsyncStop, Generator, AsyncStop, {"gen0"}},
    {Generator, SyncStop, External, SyncStop, {}},
    {Generator, AsyncStop, Software, AsyncStop, {}},
    {External, SyncStop, Software, SyncStop, {}},
    {Software, AsyncStop, External, AsyncStop, {}},
    {Generator, SyncStop, Synchronized, SyncStop, {"hold", "slave1", "pfg0"}},
    {External, SyncStop, Synchronized, SyncStop, {"hold", "slave1", "pfg0"}},
    {Software, SyncStop, Synchronized, SyncStop, {"hold", "slave1", "pfg0"}},
    {Generator, AsyncStop, Synchronized, AsyncStop, {"slave1", "pfg0"}},
    {External, AsyncStop, Synchronized, AsyncStop, {"slave1", "pfg0"}},
    {Software, AsyncStop, Synchronized, AsyncStop, {"slave1", "pfg0"}},
    // Leaving Synchronized while stopped drops the slave select at once.
    {Synchronized, SyncStop, Generator, SyncStop, {"slave0"}},
    {Synchronized, SyncStop, External, SyncStop, {"slave0"}},
    {Synchronized, AsyncStop, Software, AsyncStop, {"slave0"}},
};

class TriggerTransitionTest : public ModuleTest {
  protected:
    // Fills in the layout's camera count, which sets the trigger block's process number in every
    // expected name.
    std::vector<std::string> expand(const std::vector<std::string>& steps, uint32_t cam) const {
        return test::expand(steps, cam, cameras());
    }

    // Places the cell's starting mode and state straight into the cache, so no earlier transition
    // is needed, then empties the journal. A row whose mode differs goes through
    // FG_AREATRIGGERMODE; any other row goes through FG_TRIGGERSTATE.
    void check(const Transition& t, uint32_t camera) {
        cache(camera).areaTrigger().FG_AREATRIGGERMODE = t.mode;
        cache(camera).areaTrigger().FG_TRIGGERSTATE = t.state;
        writes();
        const bool modeChange = t.mode != t.newMode;
        const int32_t result =
            modeChange ? set(FG_AREATRIGGERMODE, t.newMode, camera) : set(FG_TRIGGERSTATE, t.newState, camera);
        const std::string cell = "camera " + std::to_string(camera) + " " + std::to_string(t.mode) + "/" +
                                 std::to_string(t.state) + " -> " + std::to_string(t.newMode) + "/" +
                                 std::to_string(t.newState);
        EXPECT_EQ(result, 0) << cell;
        EXPECT_EQ(writes(), expand(t.steps, camera)) << cell;
        EXPECT_EQ(cache(camera).areaTrigger().FG_AREATRIGGERMODE, t.newMode) << cell;
        EXPECT_EQ(cache(camera).areaTrigger().FG_TRIGGERSTATE, t.newState) << cell;
        // After a completed transition the software trigger is read-only in External and writable
        // in every other mode. The frequency stays writable throughout.
        const int32_t softwareAccess = t.newMode == External ? PI_ACCESS_RO : PI_ACCESS_RW;
        EXPECT_EQ(node(camera, FG_SENDSOFTWARETRIGGER)->access, softwareAccess) << cell;
        EXPECT_EQ(node(camera, FG_TRIGGER_FRAMESPERSECOND)->access, PI_ACCESS_RW) << cell;
    }
};

TEST_P(TriggerTransitionTest, EveryStateChangeWritesItsSteps) {
    for (const Transition& t : kStateChanges) {
        for (uint32_t camera = 0; camera < cameras(); ++camera) {
            // Synchronized rows run only on camera 1; all other rows run on every camera. A
            // one-camera layout therefore checks no Synchronized cell.
            if (t.mode != Synchronized || camera == 1) {
                check(t, camera);
            }
        }
    }
}

TEST_P(TriggerTransitionTest, EveryModeChangeWritesItsSteps) {
    for (const Transition& t : kModeChanges) {
        for (uint32_t camera = 0; camera < cameras(); ++camera) {
            // A mode change with Synchronized on either side is checked on camera 1 alone.
            if ((t.mode != Synchronized && t.newMode != Synchronized) || camera == 1) {
                check(t, camera);
            }
        }
    }
}

TEST_P(TriggerTransitionTest, ValuesOutsideTheRowsChangeNothing) {
    // Camera 0 refuses Synchronized, and 5 and 3 fall outside the modes and states. None of these
    // writes anything or moves camera 0 from its starting Generator mode and Sync Stop state.
    EXPECT_EQ(set(FG_AREATRIGGERMODE, Synchronized, 0), -6000);
    EXPECT_EQ(set(FG_AREATRIGGERMODE, 5, last()), -6000);
    EXPECT_EQ(set(FG_TRIGGERSTATE, 3, 0), -6000);
    EXPECT_TRUE(writes().empty());
    EXPECT_EQ(cache(0).areaTrigger().FG_AREATRIGGERMODE, Generator);
    EXPECT_EQ(cache(0).areaTrigger().FG_TRIGGERSTATE, SyncStop);
}

TEST_P(TriggerTransitionTest, AFailureMidwayRestoresModeAndState) {
    // Setting the state to Active makes the mode change below the Generator-to-External row of
    // kModeChanges.
    const uint32_t c = last();
    const std::string external = triggerName("TriggerCam" + std::to_string(c) + "_TriggerMode_SelectExternal_Select");
    cache(c).areaTrigger().FG_TRIGGERSTATE = Active;
    // Generator to External fails at the external select, after the flush.
    kelo::sim::failWrites(external, -7);
    writes();
    EXPECT_EQ(set(FG_AREATRIGGERMODE, External, c), -7);
    EXPECT_EQ(cache(c).areaTrigger().FG_AREATRIGGERMODE, Generator);
    // The journal records the failing write with its code appended as " !-7".
    std::vector<std::string> expected = expand({"hold", "flush", "reset", "release"}, c);
    expected.push_back(triggerCam(c, "TriggerMode_SelectExternal_Select=1") + " !-7");
    // The writes up to the failing one, then the write backs of the values
    // they replaced.
    std::vector<std::string> made = writes();
    // Requiring strictly more writes than expected shows that write backs followed the failure.
    // Only the prefix up to the failing write is compared, since the write backs are not listed.
    ASSERT_GT(made.size(), expected.size());
    made.resize(expected.size());
    EXPECT_EQ(made, expected);
    // The access modes are switched only by a transition that completed.
    EXPECT_EQ(node(c, FG_SENDSOFTWARETRIGGER)->access, PI_ACCESS_RW);

    // Active to Sync Stop in the External mode fails at its only write.
    cache(c).areaTrigger().FG_AREATRIGGERMODE = External;
    // The external select still fails, so ext0 (the only write in External's Active-to-Sync-Stop
    // cell) fails and the state stays Active.
    EXPECT_EQ(set(FG_TRIGGERSTATE, SyncStop, c), -7);
    EXPECT_EQ(cache(c).areaTrigger().FG_TRIGGERSTATE, Active);
    // Lets later writes reach the register again.
    kelo::sim::clearFailWrites(external);

    // A frequency that no longer fits the generators stops a start sequence.
    cache(c).areaTrigger().FG_AREATRIGGERMODE = Generator;
    cache(c).areaTrigger().FG_TRIGGERSTATE = SyncStop;
    // 20000000 ticks at 125 a microsecond are 160 ms. That is longer than the 125 ms period the
    // start writes, so the Generator start is refused with -2079.
    kelo::sim::presetValue(
        started->board(),
        triggerName("TriggerCam" + std::to_string(c) + "_PulseFormGenerators_PulseFormGenerator0_Width_Width"), c,
        20000000u); // 160 ms against a period of 125 ms
    writes();
    EXPECT_EQ(set(FG_TRIGGERSTATE, Active, c), -2079);
    EXPECT_EQ(cache(c).areaTrigger().FG_TRIGGERSTATE, SyncStop);
    made = writes();
    // Sync Stop to Active in Generator is reset followed by gen1. The compared prefix is reset's
    // two writes and gen1's first two; later entries are not compared.
    const std::vector<std::string> startWrites{
        trigger(c, "Monitoring_CheckForMissingFrame_Cam" + std::to_string(c) + "_ResetMissing_Mode=2"),
        triggerCam(c, "PulseFormGenerators_Clear_Mode=2"), triggerCam(c, "Generators_ClearQueuePulse_Mode=1"),
        triggerCam(c, "Generators_EnableQueue_Select=0")};
    ASSERT_GE(made.size(), startWrites.size());
    made.resize(startWrites.size());
    EXPECT_EQ(made, startWrites);
}

TEST_P(TriggerTransitionTest, StoppedModeChangeTakesEffectAtTheNextStart) {
    // The last camera stopped: Generator to External writes nothing; Active then
    // runs External's start from Sync Stop, with the external input.
    EXPECT_EQ(set(FG_AREATRIGGERMODE, External, last()), 0);
    EXPECT_TRUE(writes().empty());
    // The Active step writes External's own Sync-Stop-to-Active cell, so the start follows the
    // mode chosen while stopped.
    EXPECT_EQ(set(FG_TRIGGERSTATE, Active, last()), 0);
    EXPECT_EQ(writes(), expand({"hold", "flush", "reset", "release", "ext1"}, last()));
}

KELO_ON_EVERY_LAYOUT(TriggerTransitionTest);

} // namespace
} // namespace kelo::features::test
