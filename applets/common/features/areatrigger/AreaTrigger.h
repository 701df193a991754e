// The area trigger of one camera: its path through the board's trigger block
// (period generator, queue, input downscaler, four pulse-form generators,
// camera-control output, image selector), the timing checks that keep the
// pulse-form generators inside the trigger period, and the mode and state
// transitions.
//
// Setters take the value apart from the access, which says who asks (a
// load's setters check against the file's values in the cache). They return
// true when the value was applied; a refused or failed value returns false
// when the access's throwOnError is off and is thrown otherwise. The cache
// cell a setter owns is restored on every failure after validation.
#pragma once

#include <features/framework/Handlers.h>

#include <kelo/applet/CameraContext.h>
#include <kelo/applet/ValueNames.h>

#include <cstdint>
#include <span>

namespace kelo::core {
struct ParameterAccess;
}

namespace kelo::features {

inline constexpr int32_t kPulseFormGeneratorCount = 4;
// The longest delay and width a pulse-form generator takes, as published:
// the delay's range, and the longest width in whole microseconds whose ticks
// (8 ns) fit the generator's 32-bit counter. At the slowest rate both fit
// the period at every downscale.
inline constexpr double kMaxPulseFormDelay = 34000000;
inline constexpr double kMinPulseFormWidth = 1;
inline constexpr double kMaxPulseFormWidth = 34359738;
inline constexpr uint32_t kMaxGeneratorDownscale = 7;

// What the trigger block's nodes publish and its setters take. The rate
// runs from a period of 2^32 ticks to one of 10 ticks.
inline constexpr double kMinFramesPerSecond = 0.0291038304567337;
inline constexpr double kMaxFramesPerSecond = 12500000;
// The input's debounce counts 2 to 63 steps of 24 ns.
inline constexpr double kMinTriggerInputDebounce = 0.048;
inline constexpr double kMaxTriggerInputDebounce = 1.512;
inline constexpr uint32_t kMaxInputDownscale = 2147483647;
inline constexpr uint32_t kMaxTriggerMultiplyPulses = 65535;
// Pulses the queue holds, and the fill levels its events may switch at.
inline constexpr uint32_t kTriggerQueueSize = 2040;
inline constexpr uint32_t kMinQueueEventThreshold = 2;
inline constexpr uint32_t kMaxQueueEventThreshold = 2047;

class Applet;
struct CameraState;
using Camera = kelo::applet::Camera<CameraState>;

// Area trigger modes and states as the value-name rows give them.
enum AreaTriggerMode : int32_t {
    ATM_GENERATOR = 1,
    ATM_EXTERNAL = 2,
    ATM_SYNCHRONIZED = 3,
    ATM_SOFTWARE = 4,
};
enum TriggerState : int32_t {
    TS_ACTIVE = 0,
    TS_ASYNC_STOP = 1,
    TS_SYNC_STOP = 2,
};

// ---- Transitions as data ------------------------------------------------
enum class TriggerStep : uint8_t {
    Hold,     // pulse-form generators held in clear
    Release,  // and released
    ExtOn,    // external input selected
    ExtOff,   // and deselected
    Reset,    // missing-frame reset, then generators' clear pulse
    Flush,    // input downscaler clear, queue restart, generator downscaler clear
    GenOn,    // start sequence with the queue off
    GenOff,   // queue held in clear
    SlaveOn,  // slave select on
    SlaveOff, // and off
    PfgOn,    // pulse-form generators enabled
    PfgOff,   // and disabled
};

// The steps that take the trigger path from (old mode, old state) to (new
// mode, new state); one of the two changes at a time. Empty when nothing
// changes or the change needs no write.
std::span<const TriggerStep> transitionSteps(int32_t oldMode, int32_t oldState, int32_t newMode, int32_t newState);

// The trigger parameters whose access the transitions switch, in the order
// they are switched.
std::span<const int32_t> triggerParameterIds();
inline constexpr int32_t kSendSoftwareTriggerId = 8800;

// The family's tables: the trigger path's setters and getters, and the
// inputs, statistics and outputs.
std::span<const HandlerRow> triggerHandlers();
std::span<const HandlerRow> triggerInputOutputHandlers();

// ---- the camera's place in the trigger block ------------------------------------
// Whether the camera may follow camera 0's trigger (ATM_SYNCHRONIZED).
bool isFollowingCamera(const Applet& applet, int32_t camera);
// The trigger-mode entries a camera's port offers.
kelo::applet::ValueNames areaTriggerModes(const Applet& applet, int32_t camera);
// Starts or stops the camera's trigger outputs the design's way: the unit
// its trigger block names (the older 8-bit gray designs'), or the pulse-form
// generators' clear ("_PulseFormGenerators_Clear_Mode" 0 when active, 1 when
// not).
void setTriggerOutputsActive(Applet& applet, const Camera& camera, bool active);
// The family's start step: outputs held, the queue held in clear
// ("_Generators_ClearQueuePulse_Mode" 1), outputs released.
void startAreaTrigger(Applet& applet, const Camera& camera);

// The frequency the getter reads for a cached frequency: the rate of its
// period, within the setter's range (the round trip through the period may
// lose the last bit of the slowest rate).
double framesPerSecondReadBack(double cached);

// ---- setters (the cells are the camera's cache, the roles its trigger
// block's; the applet's profile gives the block's numbers and steps) ----------
bool setTriggerFramesPerSecond(Applet& applet, const Camera& camera, double value,
                               const kelo::core::ParameterAccess& access);
bool setPulseFormDelay(Applet& applet, const Camera& camera, int32_t generator, double value,
                       const kelo::core::ParameterAccess& access);
bool setPulseFormWidth(Applet& applet, const Camera& camera, int32_t generator, double value,
                       const kelo::core::ParameterAccess& access);
bool setPulseFormDownscale(Applet& applet, const Camera& camera, int32_t generator, uint32_t value,
                           const kelo::core::ParameterAccess& access);
bool setPulseFormDownscalePhase(Applet& applet, const Camera& camera, int32_t generator, uint32_t value,
                                const kelo::core::ParameterAccess& access);
bool setTriggerInputDownscale(Applet& applet, const Camera& camera, uint32_t value,
                              const kelo::core::ParameterAccess& access);
bool setTriggerInputDownscalePhase(Applet& applet, const Camera& camera, uint32_t value,
                                   const kelo::core::ParameterAccess& access);
bool setTriggerOutSelect(Applet& applet, const Camera& camera, int32_t code, const kelo::core::ParameterAccess& access);
bool setTriggerQueueMode(Applet& applet, const Camera& camera, int32_t value,
                         const kelo::core::ParameterAccess& access);
bool clearExceededPeriodLimits(Applet& applet, const Camera& camera, int32_t value,
                               const kelo::core::ParameterAccess& access);
bool clearMinMaxFrequency(Applet& applet, const Camera& camera, int32_t value,
                          const kelo::core::ParameterAccess& access);
bool clearOutputPulseCount(Applet& applet, const Camera& camera, int32_t value,
                           const kelo::core::ParameterAccess& access);
bool clearMissingFrameResponse(Applet& applet, const Camera& camera, int32_t value,
                               const kelo::core::ParameterAccess& access);
bool setAreaTriggerMode(Applet& applet, const Camera& camera, int32_t value, const kelo::core::ParameterAccess& access);
bool setTriggerState(Applet& applet, const Camera& camera, int32_t value, const kelo::core::ParameterAccess& access);
// Fires `count` software triggers (1, or up to the queue size with the queue
// on) in the Software mode while the trigger is active.
bool sendSoftwareTrigger(Applet& applet, const Camera& camera, uint32_t count,
                         const kelo::core::ParameterAccess& access);
// 1 while software pulses are still being worked off (Software mode only).
int32_t softwareTriggerBusy(Applet& applet, const Camera& camera);

// Once a load applied the camera's section: where a refused key left a
// generator's time at or above the trigger period, the rate comes down until
// the period holds it. False when the design refused the rate or could not
// be read.
bool settleTriggerTimingAfterLoad(Applet& applet, const Camera& camera);

// ---- steps -------------------------------------------------------------------
// A step that sets the rate asks as the setter that runs it was asked, with
// every failure thrown.
void applyTriggerModeAndState(Applet& applet, const Camera& camera, int32_t oldMode, int32_t oldState, int32_t newMode,
                              int32_t newState, const kelo::core::ParameterAccess& access);
void runTriggerStep(Applet& applet, const Camera& camera, TriggerStep step, const kelo::core::ParameterAccess& access);
// Start sequence: queue held, queue enable, frequency re-applied, generators
// enabled, queue released.
void startTriggerGenerator(Applet& applet, const Camera& camera, bool queueEnabled,
                           const kelo::core::ParameterAccess& access);
void setTriggerParametersAccess(Applet& applet, const Camera& camera, int32_t newMode);

} // namespace kelo::features
