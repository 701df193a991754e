// The area trigger's mode and state transitions as data (the steps each
// change takes), the steps themselves on one camera's trigger path, and the
// access the trigger parameters have in each mode.
#include <features/areatrigger/AreaTrigger.h>

#include <features/families/ComposedApplet.h>
#include <features/framework/ParameterRanges.h>

namespace kelo::features {

namespace {

using kelo::core::ParameterAccess;

constexpr uint32_t kPulse = 2; // a "_Mode" parameter written with 2 gives one pulse

// The "_Mode" registers that pulse on kPulse say so in AreaTriggerRoles.def:
// a failing setter never writes a pulse back.
void write(Applet& applet, const Camera& camera, CameraQv role, uint32_t value) {
    applet.writeCameraQv(camera, role, &value, FG_TYPE_UINT32);
}

using S = TriggerStep;

// State changes with the mode unchanged, by mode (Generator, External,
// Software, Synchronized).
struct StateRow {
    int32_t from;
    int32_t to;
    // Indexed by modeColumn, Generator 0 to Synchronized 3; an empty span means the change runs no
    // steps in that mode.
    std::span<const S> byMode[4];
};

// Shared step sequences; each name spells its steps in the order they run.
constexpr S kHold[] = {S::Hold};
constexpr S kHoldGenOff[] = {S::Hold, S::GenOff};
constexpr S kHoldExtOff[] = {S::Hold, S::ExtOff};
constexpr S kHoldPfgOff[] = {S::Hold, S::PfgOff};
constexpr S kGenOff[] = {S::GenOff};
constexpr S kExtOff[] = {S::ExtOff};
constexpr S kPfgOff[] = {S::PfgOff};
constexpr S kResetReleaseGenOn[] = {S::Reset, S::Release, S::GenOn};
constexpr S kFlushResetReleaseExtOn[] = {S::Flush, S::Reset, S::Release, S::ExtOn};
constexpr S kFlushResetRelease[] = {S::Flush, S::Reset, S::Release};
constexpr S kResetReleasePfgOn[] = {S::Reset, S::Release, S::PfgOn};
constexpr S kResetGenOn[] = {S::Reset, S::GenOn};
constexpr S kHoldFlushResetReleaseExtOn[] = {S::Hold, S::Flush, S::Reset, S::Release, S::ExtOn};
constexpr S kHoldFlushResetRelease[] = {S::Hold, S::Flush, S::Reset, S::Release};
constexpr S kHoldResetReleasePfgOn[] = {S::Hold, S::Reset, S::Release, S::PfgOn};

// Searched by the (from, to) pair; unlisted pairs run nothing. Stopping to TS_ASYNC_STOP holds the
// outputs, while stopping to TS_SYNC_STOP only turns off the mode's source, and does nothing in
// Software mode. Going from TS_SYNC_STOP to Active puts Hold in front in every mode but Generator,
// which runs only Reset and GenOn. TS_SYNC_STOP to TS_ASYNC_STOP holds in every mode, and the
// reverse runs nothing.
constexpr StateRow kStateRows[] = {
    {TS_ACTIVE, TS_ASYNC_STOP, {kHoldGenOff, kHoldExtOff, kHold, kHoldPfgOff}},
    {TS_ACTIVE, TS_SYNC_STOP, {kGenOff, kExtOff, {}, kPfgOff}},
    {TS_ASYNC_STOP, TS_ACTIVE, {kResetReleaseGenOn, kFlushResetReleaseExtOn, kFlushResetRelease, kResetReleasePfgOn}},
    {TS_SYNC_STOP,
     TS_ACTIVE,
     {kResetGenOn, kHoldFlushResetReleaseExtOn, kHoldFlushResetRelease, kHoldResetReleasePfgOn}},
    {TS_SYNC_STOP, TS_ASYNC_STOP, {kHold, kHold, kHold, kHold}},
    {TS_ASYNC_STOP, TS_SYNC_STOP, {{}, {}, {}, {}}},
};

// Mode changes in state Active.
struct ModeRow {
    int32_t from;
    int32_t to;
    std::span<const S> steps;
};

constexpr S kExtOffHoldResetReleaseGenOn[] = {S::ExtOff, S::Hold, S::Reset, S::Release, S::GenOn};
constexpr S kExtOffHoldFlushResetRelease[] = {S::ExtOff, S::Hold, S::Flush, S::Reset, S::Release};
constexpr S kExtOffHoldSlaveOnResetReleasePfgOn[] = {S::ExtOff, S::Hold, S::SlaveOn, S::Reset, S::Release, S::PfgOn};
constexpr S kHoldResetReleaseGenOn[] = {S::Hold, S::Reset, S::Release, S::GenOn};
constexpr S kHoldSlaveOnResetReleasePfgOn[] = {S::Hold, S::SlaveOn, S::Reset, S::Release, S::PfgOn};
constexpr S kHoldSlaveOffResetReleaseGenOn[] = {S::Hold, S::SlaveOff, S::Reset, S::Release, S::GenOn};
constexpr S kHoldSlaveOffFlushResetReleaseExtOn[] = {S::Hold, S::SlaveOff, S::Flush, S::Reset, S::Release, S::ExtOn};
constexpr S kHoldSlaveOffFlushResetRelease[] = {S::Hold, S::SlaveOff, S::Flush, S::Reset, S::Release};

// One row for each of the twelve ordered pairs of distinct modes. Each row starts with Hold,
// preceded by ExtOff when leaving External and followed by SlaveOff when leaving Synchronized.
// Entering External or Software adds Flush, and entering Synchronized adds SlaveOn. Each row then
// runs Reset and Release and ends with the new mode's switch: GenOn, ExtOn or PfgOn, and none for
// Software.
constexpr ModeRow kActiveModeRows[] = {
    {ATM_GENERATOR, ATM_EXTERNAL, kHoldFlushResetReleaseExtOn},
    {ATM_GENERATOR, ATM_SOFTWARE, kHoldFlushResetRelease},
    {ATM_GENERATOR, ATM_SYNCHRONIZED, kHoldSlaveOnResetReleasePfgOn},
    {ATM_EXTERNAL, ATM_GENERATOR, kExtOffHoldResetReleaseGenOn},
    {ATM_EXTERNAL, ATM_SOFTWARE, kExtOffHoldFlushResetRelease},
    {ATM_EXTERNAL, ATM_SYNCHRONIZED, kExtOffHoldSlaveOnResetReleasePfgOn},
    {ATM_SOFTWARE, ATM_GENERATOR, kHoldResetReleaseGenOn},
    {ATM_SOFTWARE, ATM_EXTERNAL, kHoldFlushResetReleaseExtOn},
    {ATM_SOFTWARE, ATM_SYNCHRONIZED, kHoldSlaveOnResetReleasePfgOn},
    {ATM_SYNCHRONIZED, ATM_GENERATOR, kHoldSlaveOffResetReleaseGenOn},
    {ATM_SYNCHRONIZED, ATM_EXTERNAL, kHoldSlaveOffFlushResetReleaseExtOn},
    {ATM_SYNCHRONIZED, ATM_SOFTWARE, kHoldSlaveOffFlushResetRelease},
};

// Mode changes while stopped: the new mode's switches wait for the next
// change to Active, except what must not run meanwhile. Leaving Synchronized
// drops the slave select, so the camera does not stay slaved to another.
constexpr S kSlaveOnPfgOff[] = {S::SlaveOn, S::PfgOff};
constexpr S kHoldSlaveOnPfgOff[] = {S::Hold, S::SlaveOn, S::PfgOff};
constexpr S kSlaveOff[] = {S::SlaveOff};

// The tests run in order, and the caller has already ruled out from == to. External or Software to
// Generator writes GenOff. Any change to Synchronized sets SlaveOn and disables the pulse-form
// generators, with Hold in front in TS_SYNC_STOP. Synchronized to Generator misses the first test
// and gets SlaveOff. The remaining changes run nothing.
std::span<const S> stoppedModeSteps(int32_t from, int32_t to, int32_t state) {
    if (to == ATM_GENERATOR && (from == ATM_EXTERNAL || from == ATM_SOFTWARE)) {
        return kGenOff;
    }
    if (to == ATM_SYNCHRONIZED) {
        return state == TS_SYNC_STOP ? std::span<const S>(kHoldSlaveOnPfgOff) : std::span<const S>(kSlaveOnPfgOff);
    }
    if (from == ATM_SYNCHRONIZED) {
        return kSlaveOff;
    }
    return {};
}

// Returns -1 for an unknown mode, which transitionSteps turns into no steps.
int32_t modeColumn(int32_t mode) {
    switch (mode) {
    case ATM_GENERATOR:
        return 0;
    case ATM_EXTERNAL:
        return 1;
    case ATM_SOFTWARE:
        return 2;
    case ATM_SYNCHRONIZED:
        return 3;
    default:
        return -1;
    }
}

// The ids whose access setTriggerParametersAccess sets on each mode change; the static_assert pins
// the count at 41, so adding or removing an id means updating it.
constexpr int32_t kTriggerParameterIds[] = {
    300200, 300201, 90,     300203, 300240, 300241, 300242, 300204, 8110,   8116,   8800,   300205, 300206, 300213,
    300214, 300216, 300217, 300218, 300219, 300220, 300221, 300222, 300223, 300224, 300225, 300226, 300227, 300228,
    300229, 300230, 300231, 200338, 200330, 200331, 200332, 200333, 200334, 200335, 200336, 200337, 300249,
};
static_assert(std::size(kTriggerParameterIds) == 41, "kTriggerParameterIds: the area trigger's 41 parameters");

} // namespace

// ---- transitions --------------------------------------------------------------

std::span<const TriggerStep> transitionSteps(int32_t oldMode, int32_t oldState, int32_t newMode, int32_t newState) {
    // One call handles a change of mode or of state, not both. A state change is looked up under
    // the unchanged mode's column, and a mode change under the unchanged state. If both differ, no
    // steps run.
    if (oldMode == newMode && oldState == newState) {
        return {};
    }
    if (oldMode == newMode) {
        const int32_t column = modeColumn(newMode);
        for (const StateRow& row : kStateRows) {
            if (row.from == oldState && row.to == newState && column >= 0) {
                return row.byMode[column];
            }
        }
        return {};
    }
    if (oldState != newState) {
        return {};
    }
    // Any state other than Active counts as stopped; for example, External to Synchronized in
    // TS_SYNC_STOP gives Hold, SlaveOn, PfgOff.
    if (newState != TS_ACTIVE) {
        return stoppedModeSteps(oldMode, newMode, newState);
    }
    // For example, Software to Generator gives Hold, Reset, Release, GenOn.
    for (const ModeRow& row : kActiveModeRows) {
        if (row.from == oldMode && row.to == newMode) {
            return row.steps;
        }
    }
    return {};
}

std::span<const int32_t> triggerParameterIds() {
    return kTriggerParameterIds;
}

// ---- steps -------------------------------------------------------------------------

void setTriggerOutputsActive(Applet& applet, const Camera& camera, bool active) {
    // A profile with a trigger unit lets the unit switch the outputs; otherwise the pulse-form
    // generators' clear mode is written, 1 to deactivate and 0 to activate.
    if (const TriggerUnit* unit = applet.profile.areaTrigger.block.unit) {
        unit->setOutputsActive(applet, camera, active);
    } else {
        const uint32_t clear = active ? 0 : 1;
        applet.writeCameraQv(camera, CameraQv::ProcessT_Trigger_TriggerCamN_PulseFormGenerators_Clear_Mode, &clear,
                             FG_TYPE_UINT32);
    }
}

void startAreaTrigger(Applet& applet, const Camera& camera) {
    // Outputs held, the queue held in clear, outputs released.
    setTriggerOutputsActive(applet, camera, false);
    // Written as 1, not kPulse, the same value GenOff writes.
    const uint32_t hold = 1;
    applet.writeCameraQv(camera, CameraQv::ProcessT_Trigger_TriggerCamN_Generators_ClearQueuePulse_Mode, &hold,
                         FG_TYPE_UINT32);
    setTriggerOutputsActive(applet, camera, true);
}

void runTriggerStep(Applet& applet, const Camera& camera, TriggerStep step, const ParameterAccess& access) {
    // Paired steps share a case, and the flag or value comes from which step of the pair was
    // given.
    switch (step) {
    case S::Hold:
    case S::Release:
        setTriggerOutputsActive(applet, camera, step == S::Release);
        break;
    case S::ExtOn:
    case S::ExtOff:
        write(applet, camera, CameraQv::ProcessT_Trigger_TriggerCamN_TriggerMode_SelectExternal_Select,
              step == S::ExtOn ? 1 : 0);
        break;
    case S::Reset:
        // With a trigger unit, the unit resets; otherwise the missing-frame check's reset is
        // pulsed first, then the pulse-form generators' clear.
        if (const TriggerUnit* unit = applet.profile.areaTrigger.block.unit) {
            unit->reset(applet, camera);
        } else {
            write(applet, camera, CameraQv::ProcessT_Trigger_Monitoring_CheckForMissingFrame_CamN_ResetMissing_Mode,
                  kPulse);
            write(applet, camera, CameraQv::ProcessT_Trigger_TriggerCamN_PulseFormGenerators_Clear_Mode, kPulse);
        }
        break;
    case S::Flush:
        // Flush starts the generator with true between two downscale clears, where GenOn passes
        // false.
        write(applet, camera, CameraQv::ProcessT_Trigger_TriggerCamN_Downscale_Clear_Mode, kPulse);
        startTriggerGenerator(applet, camera, true, access);
        write(applet, camera, CameraQv::ProcessT_Trigger_TriggerCamN_Generators_ClearDownscale_Mode, kPulse);
        break;
    case S::GenOn:
        startTriggerGenerator(applet, camera, false, access);
        break;
    case S::GenOff:
        write(applet, camera, CameraQv::ProcessT_Trigger_TriggerCamN_Generators_ClearQueuePulse_Mode, 1);
        break;
    case S::SlaveOn:
    case S::SlaveOff:
        // Only a camera that isFollowingCamera reports gets the slave select; for any other
        // camera, SlaveOn and SlaveOff do nothing.
        if (isFollowingCamera(applet, camera.index)) {
            write(applet, camera, CameraQv::ProcessT_Trigger_TriggerCamN_Synchronize_SlaveMode_Select,
                  step == S::SlaveOn ? 1 : 0);
        }
        break;
    case S::PfgOn:
    case S::PfgOff:
        write(applet, camera, CameraQv::ProcessT_Trigger_TriggerCamN_PulseFormGenerators_Enable_Select,
              step == S::PfgOn ? 1 : 0);
        break;
    }
}

void applyTriggerModeAndState(Applet& applet, const Camera& camera, int32_t oldMode, int32_t oldState, int32_t newMode,
                              int32_t newState, const ParameterAccess& access) {
    // Steps run in table order, and access is then set for the new mode even when no steps ran, as
    // when mode and state are unchanged.
    for (TriggerStep step : transitionSteps(oldMode, oldState, newMode, newState)) {
        runTriggerStep(applet, camera, step, access);
    }
    setTriggerParametersAccess(applet, camera, newMode);
}

static void setAccess(Applet& applet, const Camera& camera, int32_t id, int32_t access) {
    kelo::features::setNodeAccess(applet.parameterNodeIndex, camera.index, id, access);
}

void setTriggerParametersAccess(Applet& applet, const Camera& camera, int32_t newMode) {
    // Each listed id is first made read-write; only External then makes kSendSoftwareTriggerId
    // read-only.
    for (int32_t id : kTriggerParameterIds) {
        setAccess(applet, camera, id, PI_ACCESS_RW);
    }
    if (newMode == ATM_EXTERNAL) {
        setAccess(applet, camera, kSendSoftwareTriggerId, PI_ACCESS_RO);
    }
}

} // namespace kelo::features
