// The area trigger of one camera: its path through the board's trigger block
// (period generator, queue, input downscaler, four pulse-form generators,
// camera-control output, image selector), the timing checks that keep the
// pulse-form generators inside the trigger period, and the mode and state
// transitions. An applet binds it to a camera with the resolved ids of the
// camera's internal parameters and references into the camera's value cache.
//
// Setters return true when the value was applied; a refused or failed value
// returns false when throwOnError is off and is thrown otherwise. The cache
// cell a setter owns is restored on every failure after validation.
#pragma once

#include <kelo/applet/ValueNames.h>
#include <kelo/core/FgQvWrapper.h>

#include <array>
#include <cstdint>
#include <functional>
#include <span>

namespace kelo::features {

inline constexpr int32_t kPulseFormGeneratorCount = 4;

// The internal parameters of one camera's trigger path, by role.
enum class TriggerQv : uint8_t {
    PulseFormGeneratorsClear,  // "_PulseFormGenerators_Clear_Mode"
    SelectExternal,            // "_TriggerMode_SelectExternal_Select"
    PulseFormGeneratorsEnable, // "_PulseFormGenerators_Enable_Select"
    ResetMissing,              // "_Monitoring_CheckForMissingFrame_CamN_ResetMissing_Mode"
    ClearQueuePulse,           // "_Generators_ClearQueuePulse_Mode"
    EnableQueue,               // "_Generators_EnableQueue_Select"
    DownscaleClear,            // "_Downscale_Clear_Mode"
    GeneratorsClearDownscale,  // "_Generators_ClearDownscale_Mode"
    SlaveMode,                 // "_Synchronize_SlaveMode_Select" (a camera that can follow another)
    MinimumPeriod,             // "_Generators_Generator_MinimumPeriod_Number"
    QueueFullValue,            // "_Generators_Queue_QueueFullValue_Number"
    QueueEnabled,              // "_Generators_Queue_QueueEnabled_Select"
    InputDownscale,            // "_Downscale_Downscale_Downscale"
    InputSelectedPulse,        // "_Downscale_Downscale_SelectedPulse"
    ClearOverride,             // "_Monitoring_ClearOverrideCamN_Mode"
    ClearMinMax,               // "_InputStatistics_ClearMinMax_Value"
    OutputClearPulses,         // "_OutputStatistics_ClearPulses_Mode"
    ClearMissingFrame,         // "_Monitoring_ClearMissingFrame_CamN_Mode"
    SoftwareTrigger,           // "_TriggerMode_SoftwareTrigger_Mode"
    MaximumReached,            // "_Generators_Generator_MaximumReached_Status"
    QueueValue,                // "_Generators_QueueValue_Status"
    OutSelectValue,            // "_CameraControlN_SelectTrigger_Select_Select_Value"
    OutSelectPolarity,         // "_CameraControlN_SelectTrigger_Polarity_Invert"
    ImageSelectPeriod,         // "ProcessN_ImageSelector_FG_IMG_SELECT_PERIOD_Divisor"
    ImageSelectPhase,          // "ProcessN_ImageSelector_FG_IMG_SELECT_PHASE_Number"
    Generator0Downscale,       // then SelectedPulse, Delay, Width; generators 1 to 3 follow
    Count = Generator0Downscale + 4 * kPulseFormGeneratorCount,
};

enum class GeneratorQv : uint8_t { Downscale, SelectedPulse, Delay, Width };

constexpr TriggerQv generatorQv(int32_t generator, GeneratorQv part) {
    return static_cast<TriggerQv>(static_cast<int32_t>(TriggerQv::Generator0Downscale) + 4 * generator +
                                  static_cast<int32_t>(part));
}

inline constexpr size_t kTriggerQvCount = static_cast<size_t>(TriggerQv::Count);
// Resolved ids by role; 0 where the camera has no such parameter.
using TriggerQvIds = std::array<int32_t, kTriggerQvCount>;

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

// The camera's place in the trigger block.
struct AreaTriggerCamera {
    int32_t index;  // 0 for camera A, 1 for camera B, ...; also its port
    uint32_t dma;   // DMA index every write passes, trigger block included
    bool canFollow; // has a slave select and the Synchronized mode
    // The values the mode, state and output-source setters accept.
    kelo::applet::ValueNames modeRows;
    kelo::applet::ValueNames stateRows;
    kelo::applet::ValueNames outputSourceRows;
    // How the camera's unit differs from the two-camera designs' (see
    // TriggerBlockProfile): generators in use, truncated widths (bit g), a
    // zero delay written as one tick, and the steps that ground and restore
    // the outputs and reset the generators' downscalers in place of the
    // pulse-form generators' clear.
    int32_t generatorCount = kPulseFormGeneratorCount;
    uint32_t truncatedWidthGenerators = 0;
    bool zeroDelayAsOneTick = true;
    std::function<void(bool active)> setOutputsActive{};
    std::function<void()> reset{};
};

struct PulseFormGeneratorCells {
    int32_t& downscale;
    int32_t& downscalePhase;
    double& delay; // microseconds
    double& width; // microseconds
};

// References into the camera's value cache.
struct AreaTriggerCache {
    double& framesPerSecond;
    int32_t& areaTriggerMode;
    int32_t& triggerState;
    int32_t& queueMode;
    int32_t& inputDownscale;
    int32_t& inputDownscalePhase;
    int32_t& imageSelectPeriod;
    int32_t& imageSelect;
    int32_t& outSelect;
    int32_t& exceededPeriodLimitsClear;
    int32_t& minMaxFrequencyClear;
    int32_t& outputPulseCountClear;
    int32_t& missingFrameResponseClear;
    int32_t& softwareTriggerCount;
    int32_t& multiplyPulses;
    std::array<PulseFormGeneratorCells, kPulseFormGeneratorCount> generators;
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

class AreaTrigger {
  public:
    AreaTrigger(kelo::core::FgQvWrapper& wrapper, const AreaTriggerCamera& camera, const TriggerQvIds& ids,
                const AreaTriggerCache& cache)
        : wrapper(wrapper), camera(camera), ids(ids), cache(cache) {}

    // ---- timing checks (read the design's delays and widths) ------------
    bool checkTimingForFramesPerSecond(double candidate);
    bool checkTimingForDownscale(int32_t generator, uint32_t candidate);
    bool checkTimingForDelay(int32_t generator, double candidate);
    bool checkTimingForWidth(int32_t generator, double candidate);
    // The design's delay or width of a generator in microseconds.
    double programmedDelay(int32_t generator);
    double programmedWidth(int32_t generator);
    // The cached frequency passed once through its period in ticks.
    double effectiveFramesPerSecond() const;

    // ---- setters -------------------------------------------------------
    bool setFramesPerSecond(double value, bool throwOnError);
    bool setDelay(int32_t generator, double value, bool throwOnError);
    bool setWidth(int32_t generator, double value, bool throwOnError);
    bool setGeneratorDownscale(int32_t generator, uint32_t value, bool throwOnError);
    bool setGeneratorDownscalePhase(int32_t generator, uint32_t value, bool throwOnError);
    bool setInputDownscale(uint32_t value, bool throwOnError);
    bool setInputDownscalePhase(uint32_t value, bool throwOnError);
    bool setImageSelectPeriod(uint32_t value, bool throwOnError);
    bool setImageSelect(uint32_t value, bool throwOnError);
    bool setOutSelect(int32_t code, bool throwOnError);
    bool setQueueMode(int32_t value, bool throwOnError);
    bool clearExceededPeriodLimits(int32_t value, bool throwOnError);
    bool clearMinMaxFrequency(int32_t value, bool throwOnError);
    bool clearOutputPulseCount(int32_t value, bool throwOnError);
    bool clearMissingFrameResponse(int32_t value, bool throwOnError);
    bool setAreaTriggerMode(int32_t value, bool throwOnError);
    bool setTriggerState(int32_t value, bool throwOnError);
    // Fires `count` software triggers (1, or up to the queue size with the
    // queue on) in the Software mode while the trigger is active.
    bool sendSoftwareTrigger(uint32_t count, bool throwOnError);
    // 1 while software pulses are still being worked off (Software mode only).
    int32_t softwareTriggerBusy();

    // ---- steps -----------------------------------------------------------
    void applyTriggerModeAndState(int32_t oldMode, int32_t oldState, int32_t newMode, int32_t newState);
    void runStep(TriggerStep step);
    // Start sequence: queue held, queue enable, frequency re-applied,
    // generators enabled, queue released.
    void startGenerator(bool queueEnabled);
    void setTriggerParametersAccess(int32_t newMode);

  private:
    void write(TriggerQv role, uint32_t value);
    uint32_t read(TriggerQv role);
    double triggerPeriodMicroseconds() const;
    static double largestTerm(double delay, double width, double downscale);
    void setAccess(int32_t id, int32_t access);

    kelo::core::FgQvWrapper& wrapper;
    const AreaTriggerCamera& camera;
    const TriggerQvIds& ids;
    const AreaTriggerCache& cache;
};

} // namespace kelo::features
