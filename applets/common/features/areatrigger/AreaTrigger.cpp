// The area trigger's path through the trigger block: its setters and the
// timing checks that keep the pulse-form generators inside the period (the
// mode and state transitions are TriggerTransitions.cpp's).
#include <features/areatrigger/AreaTrigger.h>

#include <features/families/ComposedApplet.h>

#include <features/areatrigger/AreaTriggerNodes.h>
#include <features/areatrigger/TriggerOutputRouting.h>
#include <features/framework/ParameterRanges.h>
#include <features/framework/SetterFrame.h>

#include <kelo/applet/QvParameters.h>
#include <kelo/support/SleepDuration.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelo::features {

namespace {

// One tick of the trigger block is 8 ns; user times are microseconds.
constexpr double kTicksPerMicrosecond = 1000 * 0.125;
constexpr uint64_t kMinimumPeriodOffset = 9;
constexpr uint32_t kQueueOffMinimumPeriod = 10;
// The width setter's range; the counter ends the widths it takes just above
// kMaxPulseFormWidth (below 34359738.364 rounded, 34359738.368 truncated),
// which files may hold.
constexpr double kMaxWidth = 68000000;
static_assert(kMaxPulseFormWidth * 125 + 0.5 < 4294967296.0 && (kMaxPulseFormWidth + 1) * 125 >= 4294967296.0,
              "kMaxPulseFormWidth: the longest whole width whose ticks fit 32 bits");
static_assert(kMaxPulseFormWidth < 1e6 / kMinFramesPerSecond && kMaxPulseFormDelay < 1e6 / kMinFramesPerSecond,
              "the published delay and width fit the slowest period");
constexpr uint32_t kPulse = 2; // a "_Mode" parameter written with 2 gives one pulse
constexpr int32_t kSoftwareTriggerBusy = -60;
constexpr int32_t kNotSoftwareMode = -2140;
constexpr int32_t kNotActive = -2141;
constexpr int32_t kApply = 1;

const kelo::features::TriggerOutputProfile kOutputProfile{};

using kelo::core::ParameterAccess;
using kelo::core::SetOrigin;
using kelo::features::requireRange;
using kelo::features::Rollback;

// A pulse-form generator time in ticks; -6000 when the count does not fit
// the 32-bit value it is written with. A truncated count is taken a hair
// above the product: a time read back from the design (ticks times 0.008)
// and kept in a file comes back as the double nearest that decimal, whose
// product may fall a rounding short of the whole count, and truncated it
// would lose a tick on every load.
uint32_t ticksOf(double microseconds, bool truncated = false) {
    constexpr double kProductRounding = 1e-14; // some 45 times the error of the parse and the product
    const double product = microseconds * kTicksPerMicrosecond;
    const double ticks = truncated ? product + product * kProductRounding : product + 0.5;
    if (!(ticks >= 0) || ticks >= 4294967296.0) {
        kelo::features::refuse();
    }
    return static_cast<uint32_t>(ticks);
}

void requireBetween(uint64_t value, uint64_t minimum, uint64_t maximum) {
    kelo::features::requireRange(value, minimum, maximum);
}

void requireValue(kelo::applet::ValueNames rows, int32_t value) {
    if (!kelo::applet::acceptsValue(rows, value)) {
        kelo::features::refuse();
    }
}

using kelo::features::applySetter;

} // namespace

// ---- the camera's place in the trigger block -------------------------------------

bool isFollowingCamera(const Applet& applet, int32_t camera) {
    return camera >= 0 && camera < 32 && ((applet.profile.areaTrigger.block.followingCameras >> camera) & 1u) != 0;
}

kelo::applet::ValueNames areaTriggerModes(const Applet& applet, int32_t camera) {
    return isFollowingCamera(applet, camera) ? kelo::applet::ValueNames(areaTriggerModeRowsPort1)
                                             : kelo::applet::ValueNames(areaTriggerModeRowsPort0);
}

// ---- the trigger path ----------------------------------------------------------

namespace {

enum class GeneratorPart : int32_t { Downscale, SelectedPulse, Delay, Width };

// A generator's roles follow each other, generator by generator, in the
// order of GeneratorPart.
CameraQv generatorRole(int32_t generator, GeneratorPart part) {
    constexpr auto first = static_cast<int32_t>(
        CameraQv::ProcessT_Trigger_TriggerCamN_PulseFormGenerators_PulseFormGenerator0_Downscale_Downscale);
    return static_cast<CameraQv>(first + 4 * generator + static_cast<int32_t>(part));
}
static_assert(
    static_cast<int32_t>(CameraQv::ProcessT_Trigger_TriggerCamN_PulseFormGenerators_PulseFormGenerator3_Width_Width) -
            static_cast<int32_t>(
                CameraQv::ProcessT_Trigger_TriggerCamN_PulseFormGenerators_PulseFormGenerator0_Downscale_Downscale) ==
        4 * kPulseFormGeneratorCount - 1,
    "AreaTriggerRoles.def lists the pulse-form generators' roles generator by generator");

uint32_t read(Applet& applet, const Camera& camera, CameraQv role) {
    uint32_t value = 0;
    applet.readCameraQv(camera, role, &value, FG_TYPE_UINT32);
    return value;
}

// The "_Mode" registers that pulse on kPulse say so in AreaTriggerRoles.def:
// a failing setter never writes a pulse back.
void write(Applet& applet, const Camera& camera, CameraQv role, uint32_t value) {
    applet.writeCameraQv(camera, role, &value, FG_TYPE_UINT32);
}

double microsecondsOf(uint32_t ticks) {
    return ticks * 8.0 / 1000.0;
}

double programmedDelay(Applet& applet, const Camera& camera, int32_t generator) {
    return microsecondsOf(read(applet, camera, generatorRole(generator, GeneratorPart::Delay)));
}

double programmedWidth(Applet& applet, const Camera& camera, int32_t generator) {
    return microsecondsOf(read(applet, camera, generatorRole(generator, GeneratorPart::Width)));
}

// The ticks the delay and width setters write for a value in their ranges.
uint32_t delayTicks(const Applet& applet, double value) {
    const uint32_t ticks = ticksOf(value);
    return ticks == 0 && applet.profile.areaTrigger.block.zeroDelayAsOneTick ? 1 : ticks;
}

uint32_t widthTicks(const Applet& applet, int32_t generator, double value) {
    return ticksOf(value, ((applet.profile.areaTrigger.block.truncatedWidthGenerators >> generator) & 1u) != 0);
}

// A step a setter runs asks as the setter was asked; its failure fails the
// setter.
ParameterAccess throwing(const ParameterAccess& access) {
    ParameterAccess step = access;
    step.throwOnError = true;
    return step;
}

// What the timing checks hold a candidate to: the other times of the
// generators as the design holds them, and their downscales as cached.
// While a load applies its keys (SetOrigin::Load), the cache holds the file's values, which
// kept each other inside the period when the file was saved: the checks
// compare with those, as the design will hold them, so that whether a file
// loads does not depend on the order of its keys or on what the applet held
// before (a fresh applet's 4000 us width would refuse a file's 1000 Hz that
// comes before the file's 100 us width). A file's value that its setter
// refuses counts as what the design keeps.
const AreaTriggerCells::PulseFormGenerator& cachedGenerator(const Camera& camera, int32_t generator) {
    return camera.state.cache.areaTrigger().FG_TRIGGER_PULSEFORMGEN[static_cast<size_t>(generator)];
}

double delayInForce(Applet& applet, const Camera& camera, int32_t generator, const ParameterAccess& access) {
    if (access.origin == SetOrigin::Load) {
        try {
            double value = cachedGenerator(camera, generator).delay;
            requireRange(value, 0.0, kMaxPulseFormDelay);
            return microsecondsOf(delayTicks(applet, value));
        } catch (int32_t) {
        }
    }
    return programmedDelay(applet, camera, generator);
}

double widthInForce(Applet& applet, const Camera& camera, int32_t generator, const ParameterAccess& access) {
    if (access.origin == SetOrigin::Load) {
        try {
            double value = cachedGenerator(camera, generator).width;
            requireRange(value, kMinPulseFormWidth, kMaxWidth);
            return microsecondsOf(widthTicks(applet, generator, value));
        } catch (int32_t) {
        }
    }
    return programmedWidth(applet, camera, generator);
}

double downscaleInForce(Applet& applet, const Camera& camera, int32_t generator, const ParameterAccess& access) {
    const auto cached = static_cast<uint32_t>(cachedGenerator(camera, generator).downscale);
    if (access.origin == SetOrigin::Load && (cached < 1 || cached > kMaxGeneratorDownscale)) {
        return read(applet, camera, generatorRole(generator, GeneratorPart::Downscale));
    }
    return cached;
}

double effectiveFramesPerSecond(const Camera& camera) {
    const double f = camera.state.cache.areaTrigger().FG_TRIGGER_FRAMESPERSECOND;
    return 1 / ((1 / (f * 8 * 1e-9)) * 8 * 1e-9);
}

double triggerPeriodMicroseconds(const Camera& camera) {
    return 1e6 / effectiveFramesPerSecond(camera);
}

// The larger of 0, width / downscale and delay / downscale; a term that is
// not a number never wins, so a zero downscale with zero times passes.
double largestTerm(double delay, double width, double downscale) {
    double largest = 0;
    const double widthTerm = width / downscale;
    if (widthTerm > largest) {
        largest = widthTerm;
    }
    const double delayTerm = delay / downscale;
    if (delayTerm > largest) {
        largest = delayTerm;
    }
    return largest;
}

// The longest time of any generator over its downscale: the period must
// exceed it.
double largestTermInForce(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    double largest = 0;
    for (int32_t k = 0; k < applet.profile.areaTrigger.block.pulseFormGenerators && k < kPulseFormGeneratorCount; ++k) {
        const double delay = delayInForce(applet, camera, k, access);
        const double width = widthInForce(applet, camera, k, access);
        const double term = largestTerm(delay, width, downscaleInForce(applet, camera, k, access));
        if (term > largest) {
            largest = term;
        }
    }
    return largest;
}

bool checkTimingForFramesPerSecond(Applet& applet, const Camera& camera, double candidate,
                                   const ParameterAccess& access) {
    return 1e6 / candidate > largestTermInForce(applet, camera, access);
}

bool checkTimingForDownscale(Applet& applet, const Camera& camera, int32_t generator, uint32_t candidate,
                             const ParameterAccess& access) {
    const double delay = delayInForce(applet, camera, generator, access);
    const double width = widthInForce(applet, camera, generator, access);
    return triggerPeriodMicroseconds(camera) > largestTerm(delay, width, static_cast<double>(candidate));
}

bool checkTimingForDelay(Applet& applet, const Camera& camera, int32_t generator, double candidate,
                         const ParameterAccess& access) {
    const double width = widthInForce(applet, camera, generator, access);
    return triggerPeriodMicroseconds(camera) >
           largestTerm(candidate, width, downscaleInForce(applet, camera, generator, access));
}

bool checkTimingForWidth(Applet& applet, const Camera& camera, int32_t generator, double candidate,
                         const ParameterAccess& access) {
    const double delay = delayInForce(applet, camera, generator, access);
    return triggerPeriodMicroseconds(camera) >
           largestTerm(delay, candidate, downscaleInForce(applet, camera, generator, access));
}

} // namespace

double framesPerSecondReadBack(double cached) {
    const double rate = framesPerSecondThroughPeriod(cached);
    return std::isfinite(rate) ? std::clamp(rate, kMinFramesPerSecond, kMaxFramesPerSecond) : rate;
}

// ---- setters --------------------------------------------------------------------

bool setTriggerFramesPerSecond(Applet& applet, const Camera& camera, double requested, const ParameterAccess& access) {
    return applySetter(access.throwOnError, [&](Rollback& rollback) {
        const double value = kelo::features::requireComputedRange(requested, kMinFramesPerSecond, kMaxFramesPerSecond);
        rollback.store(camera.state.cache.areaTrigger().FG_TRIGGER_FRAMESPERSECOND, value);
        if (!checkTimingForFramesPerSecond(applet, camera, value, access)) {
            throw int32_t{FG_ERROR_TIMING};
        }
        const auto period = static_cast<uint64_t>(1 / (value * 8 * 1e-9));
        write(applet, camera, CameraQv::ProcessT_Trigger_TriggerCamN_Generators_Generator_MinimumPeriod_Number,
              static_cast<uint32_t>(period - kMinimumPeriodOffset));
    });
}

bool settleTriggerTimingAfterLoad(Applet& applet, const Camera& camera) {
    try {
        // A key refused after the rate was taken against the file's value
        // of it (a width the design failed to take) leaves a time the period
        // does not hold: the rate comes down until the period exceeds it by
        // a tick, so that the state saves a file that loads.
        // The load's keys are all applied: the design holds what is in force.
        ParameterAccess settling;
        settling.throwOnError = false;
        const double largest = largestTermInForce(applet, camera, settling);
        const double rate = camera.state.cache.areaTrigger().FG_TRIGGER_FRAMESPERSECOND;
        if (1e6 / rate > largest && triggerPeriodMicroseconds(camera) > largest) {
            return true;
        }
        const double settled = std::max(kMinFramesPerSecond, 1e6 / (largest + microsecondsOf(1)));
        if (setTriggerFramesPerSecond(applet, camera, settled, settling)) {
            return true;
        }
        // The bound holds even when the design refuses the write.
        camera.state.cache.areaTrigger().FG_TRIGGER_FRAMESPERSECOND = settled;
    } catch (...) {
    }
    return false;
}

bool setPulseFormDelay(Applet& applet, const Camera& camera, int32_t generator, double value,
                       const ParameterAccess& access) {
    return applySetter(access.throwOnError, [&](Rollback& rollback) {
        requireRange(value, 0.0, kMaxPulseFormDelay);
        const uint32_t ticks = delayTicks(applet, value);
        rollback.store(camera.state.cache.areaTrigger().FG_TRIGGER_PULSEFORMGEN[generator].delay, value);
        if (!checkTimingForDelay(applet, camera, generator, value, access)) {
            throw int32_t{FG_ERROR_TIMING};
        }
        write(applet, camera, generatorRole(generator, GeneratorPart::Delay), ticks);
    });
}

bool setPulseFormWidth(Applet& applet, const Camera& camera, int32_t generator, double value,
                       const ParameterAccess& access) {
    return applySetter(access.throwOnError, [&](Rollback& rollback) {
        requireRange(value, kMinPulseFormWidth, kMaxWidth);
        // Widths from about 34.36 s up need more ticks than the design's
        // 32-bit counter holds.
        const uint32_t ticks = widthTicks(applet, generator, value);
        rollback.store(camera.state.cache.areaTrigger().FG_TRIGGER_PULSEFORMGEN[generator].width, value);
        if (!checkTimingForWidth(applet, camera, generator, value, access)) {
            throw int32_t{FG_ERROR_TIMING};
        }
        write(applet, camera, generatorRole(generator, GeneratorPart::Width), ticks);
    });
}

bool setPulseFormDownscale(Applet& applet, const Camera& camera, int32_t generator, uint32_t value,
                           const ParameterAccess& access) {
    AreaTriggerCells::PulseFormGenerator& cells = camera.state.cache.areaTrigger().FG_TRIGGER_PULSEFORMGEN[generator];
    return applySetter(access.throwOnError, [&](Rollback& rollback) {
        requireBetween(value, uint64_t{static_cast<uint32_t>(cells.downscalePhase)} + 1, kMaxGeneratorDownscale);
        rollback.store(cells.downscale, static_cast<int32_t>(value));
        if (!checkTimingForDownscale(applet, camera, generator, value, access)) {
            throw int32_t{FG_ERROR_WRONG_TYPE};
        }
        write(applet, camera, generatorRole(generator, GeneratorPart::Downscale), value);
    });
}

bool setPulseFormDownscalePhase(Applet& applet, const Camera& camera, int32_t generator, uint32_t value,
                                const ParameterAccess& access) {
    AreaTriggerCells::PulseFormGenerator& cells = camera.state.cache.areaTrigger().FG_TRIGGER_PULSEFORMGEN[generator];
    return applySetter(access.throwOnError, [&](Rollback& rollback) {
        requireBetween(value, 0, uint64_t{static_cast<uint32_t>(cells.downscale)} - 1);
        rollback.store(cells.downscalePhase, static_cast<int32_t>(value));
        write(applet, camera, generatorRole(generator, GeneratorPart::SelectedPulse), value + 1);
    });
}

bool setTriggerInputDownscale(Applet& applet, const Camera& camera, uint32_t value, const ParameterAccess& access) {
    return applySetter(access.throwOnError, [&](Rollback& rollback) {
        requireBetween(
            value, uint64_t{static_cast<uint32_t>(camera.state.cache.areaTrigger().FG_TRIGGERIN_DOWNSCALE_PHASE)} + 1,
            kMaxInputDownscale);
        rollback.store(camera.state.cache.areaTrigger().FG_TRIGGERIN_DOWNSCALE, static_cast<int32_t>(value));
        write(applet, camera, CameraQv::ProcessT_Trigger_TriggerCamN_Downscale_Downscale_Downscale, value);
    });
}

bool setTriggerInputDownscalePhase(Applet& applet, const Camera& camera, uint32_t value,
                                   const ParameterAccess& access) {
    return applySetter(access.throwOnError, [&](Rollback& rollback) {
        requireBetween(value, 0,
                       uint64_t{static_cast<uint32_t>(camera.state.cache.areaTrigger().FG_TRIGGERIN_DOWNSCALE)} - 1);
        rollback.store(camera.state.cache.areaTrigger().FG_TRIGGERIN_DOWNSCALE_PHASE, static_cast<int32_t>(value));
        write(applet, camera, CameraQv::ProcessT_Trigger_TriggerCamN_Downscale_Downscale_SelectedPulse, value + 1);
    });
}

bool setTriggerOutSelect(Applet& applet, const Camera& camera, int32_t code, const ParameterAccess& access) {
    return applySetter(access.throwOnError, [&](Rollback& rollback) {
        requireValue(applet.profile.areaTrigger.triggerOutputSources, code);
        rollback.store(camera.state.cache.areaTrigger().FG_TRIGGERCAMERA_OUT_SELECT, code);
        const auto source = static_cast<uint32_t>(code);
        write(applet, camera, CameraQv::ProcessT_Trigger_TriggerOutput_CameraControlN_SelectTrigger_Select_Select_Value,
              kelo::features::triggerOutputSelectValue(kOutputProfile, camera.index, source));
        write(applet, camera, CameraQv::ProcessT_Trigger_TriggerOutput_CameraControlN_SelectTrigger_Polarity_Invert,
              kelo::features::isInvertedTriggerOutputSource(source));
    });
}

bool setTriggerQueueMode(Applet& applet, const Camera& camera, int32_t value, const ParameterAccess& access) {
    return applySetter(access.throwOnError, [&](Rollback& rollback) {
        requireBetween(static_cast<uint32_t>(value), 0, 1);
        rollback.store(camera.state.cache.areaTrigger().FG_TRIGGERQUEUE_MODE, value);
        if (camera.state.cache.areaTrigger().FG_AREATRIGGERMODE == ATM_GENERATOR) {
            return;
        }
        if (value == 0) {
            write(applet, camera, CameraQv::ProcessT_Trigger_TriggerCamN_Generators_Generator_MinimumPeriod_Number,
                  kQueueOffMinimumPeriod);
            write(applet, camera, CameraQv::ProcessT_Trigger_TriggerCamN_Generators_Queue_QueueFullValue_Number, 1);
            write(applet, camera, CameraQv::ProcessT_Trigger_TriggerCamN_Generators_Queue_QueueEnabled_Select, 0);
        } else {
            setTriggerFramesPerSecond(applet, camera, camera.state.cache.areaTrigger().FG_TRIGGER_FRAMESPERSECOND,
                                      throwing(access));
            write(applet, camera, CameraQv::ProcessT_Trigger_TriggerCamN_Generators_Queue_QueueFullValue_Number,
                  kTriggerQueueSize);
            write(applet, camera, CameraQv::ProcessT_Trigger_TriggerCamN_Generators_Queue_QueueEnabled_Select, 1);
        }
    });
}

bool clearExceededPeriodLimits(Applet& applet, const Camera& camera, int32_t value, const ParameterAccess& access) {
    return applySetter(access.throwOnError, [&](Rollback& rollback) {
        requireBetween(static_cast<uint32_t>(value), kApply, kApply);
        rollback.store(camera.state.cache.areaTrigger().FG_TRIGGER_EXCEEDED_PERIOD_LIMITS_CLEAR, value);
        write(applet, camera, CameraQv::ProcessT_Trigger_Monitoring_ClearOverrideCamN_Mode, kPulse);
    });
}

bool clearMinMaxFrequency(Applet& applet, const Camera& camera, int32_t value, const ParameterAccess& access) {
    return applySetter(access.throwOnError, [&](Rollback& rollback) {
        requireBetween(static_cast<uint32_t>(value), kApply, kApply);
        rollback.store(camera.state.cache.areaTrigger().FG_TRIGGERIN_STATS_MINMAXFREQUENCY_CLEAR, value);
        // The clear input is a level: each apply flips it once.
        write(applet, camera, CameraQv::ProcessT_Trigger_TriggerCamN_InputStatistics_ClearMinMax_Value,
              read(applet, camera, CameraQv::ProcessT_Trigger_TriggerCamN_InputStatistics_ClearMinMax_Value) == 0 ? 1
                                                                                                                  : 0);
    });
}

bool clearOutputPulseCount(Applet& applet, const Camera& camera, int32_t value, const ParameterAccess& access) {
    return applySetter(access.throwOnError, [&](Rollback& rollback) {
        requireBetween(static_cast<uint32_t>(value), kApply, kApply);
        rollback.store(camera.state.cache.areaTrigger().FG_TRIGGEROUT_STATS_PULSECOUNT_CLEAR, value);
        write(applet, camera, CameraQv::ProcessT_Trigger_TriggerCamN_OutputStatistics_ClearPulses_Mode, kPulse);
    });
}

bool clearMissingFrameResponse(Applet& applet, const Camera& camera, int32_t value, const ParameterAccess& access) {
    return applySetter(access.throwOnError, [&](Rollback& rollback) {
        requireBetween(static_cast<uint32_t>(value), kApply, kApply);
        rollback.store(camera.state.cache.areaTrigger().FG_MISSING_CAMERA_FRAME_RESPONSE_CLEAR, value);
        write(applet, camera, CameraQv::ProcessT_Trigger_Monitoring_ClearMissingFrame_CamN_Mode, kPulse);
    });
}

bool setAreaTriggerMode(Applet& applet, const Camera& camera, int32_t value, const ParameterAccess& access) {
    return applySetter(access.throwOnError, [&](Rollback& rollback) {
        requireValue(areaTriggerModes(applet, camera.index), value);
        const int32_t oldMode = camera.state.cache.areaTrigger().FG_AREATRIGGERMODE;
        rollback.store(camera.state.cache.areaTrigger().FG_AREATRIGGERMODE, value);
        // A step that starts the generator stores the rate its period gives
        // back, which a later failing step must not leave behind.
        rollback.save(camera.state.cache.areaTrigger().FG_TRIGGER_FRAMESPERSECOND);
        applyTriggerModeAndState(applet, camera, oldMode, camera.state.cache.areaTrigger().FG_TRIGGERSTATE, value,
                                 camera.state.cache.areaTrigger().FG_TRIGGERSTATE, access);
    });
}

bool setTriggerState(Applet& applet, const Camera& camera, int32_t value, const ParameterAccess& access) {
    return applySetter(access.throwOnError, [&](Rollback& rollback) {
        requireValue(triggerStateRows, value);
        const int32_t oldState = camera.state.cache.areaTrigger().FG_TRIGGERSTATE;
        rollback.store(camera.state.cache.areaTrigger().FG_TRIGGERSTATE, value);
        rollback.save(camera.state.cache.areaTrigger().FG_TRIGGER_FRAMESPERSECOND); // as in setAreaTriggerMode
        applyTriggerModeAndState(applet, camera, camera.state.cache.areaTrigger().FG_AREATRIGGERMODE, oldState,
                                 camera.state.cache.areaTrigger().FG_AREATRIGGERMODE, value, access);
    });
}

int32_t softwareTriggerBusy(Applet& applet, const Camera& camera) {
    if (camera.state.cache.areaTrigger().FG_AREATRIGGERMODE != ATM_SOFTWARE) {
        return 0;
    }
    const uint32_t maximumReached =
        read(applet, camera, CameraQv::ProcessT_Trigger_TriggerCamN_Generators_Generator_MaximumReached_Status);
    const uint32_t queueValue =
        read(applet, camera, CameraQv::ProcessT_Trigger_TriggerCamN_Generators_QueueValue_Status);
    return maximumReached == 0 || queueValue != 0 ? 1 : 0;
}

bool sendSoftwareTrigger(Applet& applet, const Camera& camera, uint32_t count, const ParameterAccess& access) {
    return applySetter(access.throwOnError, [&](Rollback& rollback) {
        requireBetween(count, 1, camera.state.cache.areaTrigger().FG_TRIGGERQUEUE_MODE == 1 ? kTriggerQueueSize : 1);
        rollback.store(camera.state.cache.FG_SENDSOFTWARETRIGGER, static_cast<int32_t>(count));
        if (camera.state.cache.areaTrigger().FG_AREATRIGGERMODE != ATM_SOFTWARE) {
            throw int32_t{kNotSoftwareMode};
        }
        if (camera.state.cache.areaTrigger().FG_TRIGGERSTATE != TS_ACTIVE) {
            throw int32_t{kNotActive};
        }
        if (camera.state.cache.areaTrigger().FG_TRIGGERQUEUE_MODE == 0 && softwareTriggerBusy(applet, camera) == 1) {
            throw int32_t{kSoftwareTriggerBusy};
        }
        // The design takes one pulse per write; the short pause keeps the
        // writes apart as the design expects.
        const kelo::support::SleepDuration pause{0, 80};
        for (uint32_t i = 0; i < count; ++i) {
            write(applet, camera, CameraQv::ProcessT_Trigger_TriggerCamN_TriggerMode_SoftwareTrigger_Mode, kPulse);
            pause.sleep();
        }
    });
}

// ---- the generator's start -------------------------------------------------------

void startTriggerGenerator(Applet& applet, const Camera& camera, bool queueEnabled, const ParameterAccess& access) {
    write(applet, camera, CameraQv::ProcessT_Trigger_TriggerCamN_Generators_ClearQueuePulse_Mode, 1);
    write(applet, camera, CameraQv::ProcessT_Trigger_TriggerCamN_Generators_EnableQueue_Select, queueEnabled ? 1 : 0);
    setTriggerFramesPerSecond(applet, camera, effectiveFramesPerSecond(camera), throwing(access));
    write(applet, camera, CameraQv::ProcessT_Trigger_TriggerCamN_PulseFormGenerators_Enable_Select, 1);
    write(applet, camera, CameraQv::ProcessT_Trigger_TriggerCamN_Generators_ClearQueuePulse_Mode, 0);
}

} // namespace kelo::features
