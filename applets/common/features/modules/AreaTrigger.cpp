/*
 * Drives one camera's area trigger. Most setters run inside applySetter: they check the range,
 * store the new value in the cache through a Rollback, check it against the other cached or
 * programmed values, then write the converted register value by id. Times move between
 * microseconds and 8 ns ticks. Delays and widths are read back from the registers, so timing
 * checks see what is loaded. A mode or state change looks up an ordered list of TriggerSteps in
 * constant tables and runs each through runStep, then resets parameter access for the new mode.
 */
#include <features/modules/AreaTrigger.h>

#include <features/framework/ParameterRanges.h>
#include <features/framework/SetterFrame.h>
#include <features/modules/TriggerOutputRouting.h>

#include <kelo/applet/QvParameters.h>
#include <kelo/support/SleepDuration.h>

#include <cmath>
#include <limits>
#include <optional>

namespace kelo::features {

namespace {

// One tick of the trigger block is 8 ns; user times are microseconds.
constexpr double kTicksPerMicrosecond = 1000 * 0.125;
// Lowest accepted frame rate; its period in ticks minus kMinimumPeriodOffset still fits the 32-bit
// MinimumPeriod register.
constexpr double kMinFramesPerSecond = 0.0291038304567337; // a period of 2^32 ticks
constexpr double kMaxFramesPerSecond = 12500000;           // a period of 10 ticks
// Subtracted from the period in ticks before it is written to MinimumPeriod in setFramesPerSecond.
constexpr uint64_t kMinimumPeriodOffset = 9;
// Written to MinimumPeriod by setQueueMode when the queue is turned off, in place of the
// rate-derived period.
constexpr uint32_t kQueueOffMinimumPeriod = 10;
// In microseconds. 34000000 µs × 125 = 4.25e9 ticks, below 2^32, so ticksOf never refuses a delay
// that passed the range check.
constexpr double kMaxDelay = 34000000;
constexpr double kMinWidth = 1;
// In microseconds. The top of the range is 8.5e9 ticks, so ticksOf refuses the upper part of the
// range.
constexpr double kMaxWidth = 68000000;
// Upper bound of a generator downscale. The lower bound is the current phase + 1, which keeps
// phase < downscale.
constexpr uint32_t kMaxGeneratorDownscale = 7;
// Equals INT32_MAX, so the static_cast<int32_t> used to store the value in the cache stays
// non-negative.
constexpr uint32_t kMaxInputDownscale = 2147483647;
// Image select period runs 1 .. 256. Select runs 0 .. 255 and must stay below the period; both
// setters check this.
constexpr uint32_t kMaxImageSelectPeriod = 256;
constexpr uint32_t kMaxImageSelect = 255;
// Used as the queue-full value when the queue is on, and as the largest count one
// sendSoftwareTrigger call accepts in queue mode.
constexpr uint32_t kQueueSize = 2040;
constexpr uint32_t kPulse = 2; // a "_Mode" parameter written with 2 gives one pulse
// The next three codes are thrown by sendSoftwareTrigger in the order its checks run.
constexpr int32_t kSoftwareTriggerBusy = -60;
constexpr int32_t kNotSoftwareMode = -2140;
constexpr int32_t kNotActive = -2141;
// The only value the clear actions accept. Any other value is refused before anything is written.
constexpr int32_t kApply = 1;

// Default-constructed profile passed to triggerOutputSelectValue by setOutSelect.
const kelo::applet::TriggerOutputProfile kOutputProfile{};

using kelo::applet::requireRange;
using kelo::applet::Rollback;

// A pulse-form generator time in ticks; -6000 when the count does not fit
// the 32-bit value it is written with.
uint32_t ticksOf(double microseconds, bool truncated = false) {
    // Adds 0.5 to round to the nearest tick unless truncated. For example, 1.004 µs is 125.5
    // ticks, which gives 126 when rounded and 125 when truncated.
    const double ticks = microseconds * kTicksPerMicrosecond + (truncated ? 0.0 : 0.5);
    // The negated comparison also catches NaN. The upper limit is 2^32, the first count the
    // uint32_t cast cannot hold.
    if (!(ticks >= 0) || ticks >= 4294967296.0) {
        kelo::applet::refuse();
    }
    return static_cast<uint32_t>(ticks);
}

// Widens both bounds and the value to uint64_t, so callers can pass a 32-bit value and bounds such
// as phase + 1 without wrapping.
void requireBetween(uint64_t value, uint64_t minimum, uint64_t maximum) {
    kelo::applet::requireRange(value, minimum, maximum);
}

// Refuses any value that is not one of the rows' values.
void requireValue(kelo::applet::ValueNames rows, int32_t value) {
    if (!kelo::applet::acceptsValue(rows, value)) {
        kelo::applet::refuse();
    }
}

using kelo::applet::applySetter;

using S = TriggerStep;

// State changes with the mode unchanged, by mode (Generator, External,
// Software, Synchronized).
struct StateRow {
    // Trigger states at both ends of the change.
    int32_t from;
    int32_t to;
    // Steps indexed by modeColumn. An empty span means the change needs no register writes.
    std::span<const S> byMode[4];
};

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

// Each row lists its steps per mode in column order. For example, going from Active to AsyncStop
// in External mode runs Hold, then ExtOff. Going from AsyncStop to SyncStop runs nothing in any
// mode.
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
    // Modes at both ends of the change. The state is Active throughout.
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

// Twelve rows, one for each ordered pair of the four modes. Every row leaving External starts with
// ExtOff. Every row leaving Synchronized includes SlaveOff. Every row entering Synchronized
// includes SlaveOn and ends with PfgOn.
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

// Order of the checks matters. Synchronized to Generator fails the first test, because from is
// neither External nor Software, so it gets SlaveOff. Generator to External or Software, and
// External to or from Software, get no steps.
std::span<const S> stoppedModeSteps(int32_t from, int32_t to, int32_t state) {
    if (to == ATM_GENERATOR && (from == ATM_EXTERNAL || from == ATM_SOFTWARE)) {
        return kGenOff;
    }
    if (to == ATM_SYNCHRONIZED) {
        // In SyncStop the outputs are held first; in AsyncStop the rows above already ran Hold
        // when stopping.
        return state == TS_SYNC_STOP ? std::span<const S>(kHoldSlaveOnPfgOff) : std::span<const S>(kSlaveOnPfgOff);
    }
    if (from == ATM_SYNCHRONIZED) {
        return kSlaveOff;
    }
    return {};
}

// Maps a mode to its column in StateRow::byMode. An unknown mode gives -1, which transitionSteps
// turns into no steps.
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

// Every id here is set read-write on each mode or state change by setTriggerParametersAccess.
constexpr int32_t kTriggerParameterIds[] = {
    300200, 300201, 90,     300203, 300240, 300241, 300242, 300204, 8110,   8116,   8800,   300205, 300206, 300213,
    300214, 300216, 300217, 300218, 300219, 300220, 300221, 300222, 300223, 300224, 300225, 300226, 300227, 300228,
    300229, 300230, 300231, 200338, 200330, 200331, 200332, 200333, 200334, 200335, 200336, 200337, 300249,
};
// Fails the build if an id is added or dropped without updating the count.
static_assert(std::size(kTriggerParameterIds) == 41, "kTriggerParameterIds: the area trigger's 41 parameters");

} // namespace

// ---- transitions --------------------------------------------------------------

std::span<const TriggerStep> transitionSteps(int32_t oldMode, int32_t oldState, int32_t newMode, int32_t newState) {
    // Nothing changed, so no steps run; the caller still refreshes parameter access.
    if (oldMode == newMode && oldState == newState) {
        return {};
    }
    if (oldMode == newMode) {
        const int32_t column = modeColumn(newMode);
        for (const StateRow& row : kStateRows) {
            // The column check makes an unknown mode match no row instead of indexing byMode with
            // -1.
            if (row.from == oldState && row.to == newState && column >= 0) {
                return row.byMode[column];
            }
        }
        return {};
    }
    // Mode and state changing together has no table. setAreaTriggerMode and setTriggerState each
    // change only one of them, so they never reach this.
    if (oldState != newState) {
        return {};
    }
    // A mode change while stopped uses the reduced steps; only in Active does it get the full
    // switch-over from the table.
    if (newState != TS_ACTIVE) {
        return stoppedModeSteps(oldMode, newMode, newState);
    }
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

// ---- the trigger path ----------------------------------------------------------

void AreaTrigger::write(TriggerQv role, uint32_t value) {
    // A pulse over a register that holds a pulse is not kept: its write
    // back would send one more.
    std::optional<kelo::applet::UnkeptDesignWrites> pulse;
    // The && order means the register is read only when a pulse is written and the log is open.
    // The guard lives until the function returns, so it covers the write below.
    if (value == kPulse && kelo::applet::DesignWriteLog::open() != nullptr && read(role) == kPulse) {
        pulse.emplace();
    }
    // Looks up the design id for the role in ids and writes the value as a 32-bit unsigned.
    kelo::applet::writeQvById(wrapper, ids[static_cast<size_t>(role)], &value, camera.dma, FG_TYPE_UINT32, true);
}

uint32_t AreaTrigger::read(TriggerQv role) {
    // Starts at 0, so 0 is returned when the read does not fill the value.
    uint32_t value = 0;
    kelo::applet::readQvById(wrapper, ids[static_cast<size_t>(role)], &value, camera.dma, FG_TYPE_UINT32, true);
    return value;
}

double AreaTrigger::programmedDelay(int32_t generator) {
    // Converts ticks back to microseconds at 8 ns each; 125 ticks give 1 µs. Reads the register,
    // not the cache, so checks see the loaded value.
    return read(generatorQv(generator, GeneratorQv::Delay)) * 8.0 / 1000.0;
}

double AreaTrigger::programmedWidth(int32_t generator) {
    return read(generatorQv(generator, GeneratorQv::Width)) * 8.0 / 1000.0;
}

double AreaTrigger::effectiveFramesPerSecond() const {
    const double f = cache.framesPerSecond;
    // Mathematically equal to f. It goes to a period in ticks and back without the integer cast
    // used in setFramesPerSecond, so it differs from the cached rate only by floating-point
    // rounding.
    return 1 / ((1 / (f * 8 * 1e-9)) * 8 * 1e-9);
}

double AreaTrigger::triggerPeriodMicroseconds() const {
    // Frame period in microseconds; 1000 fps gives 1000 µs.
    return 1e6 / effectiveFramesPerSecond();
}

// The larger of 0, width / downscale and delay / downscale; a term that is
// not a number never wins, so a zero downscale with zero times passes.
double AreaTrigger::largestTerm(double delay, double width, double downscale) {
    // Example: delay 10, width 30, downscale 3 gives terms 10 and 10, so the result is 10. A
    // downscale of 0 with a width of 5 gives infinity, which wins.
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

bool AreaTrigger::checkTimingForFramesPerSecond(double candidate) {
    double largest = 0;
    // Stops at the smaller of the camera's generator count and kPulseFormGeneratorCount, so
    // cache.generators is not read past either.
    for (int32_t k = 0; k < camera.generatorCount && k < kPulseFormGeneratorCount; ++k) {
        const double delay = programmedDelay(k);
        const double width = programmedWidth(k);
        const double term =
            largestTerm(delay, width, static_cast<double>(static_cast<uint32_t>(cache.generators[k].downscale)));
        if (term > largest) {
            largest = term;
        }
    }
    // The candidate's period must strictly exceed the largest term. For example, 1000 fps (1000
    // µs) passes against a generator with delay 200, width 600 and downscale 1.
    return 1e6 / candidate > largest;
}

bool AreaTrigger::checkTimingForDownscale(int32_t generator, uint32_t candidate) {
    const double delay = programmedDelay(generator);
    const double width = programmedWidth(generator);
    // Checks the candidate downscale against the current period and this generator's programmed
    // delay and width.
    return triggerPeriodMicroseconds() > largestTerm(delay, width, static_cast<double>(candidate));
}

bool AreaTrigger::checkTimingForDelay(int32_t generator, double candidate) {
    const double width = programmedWidth(generator);
    const double downscale = static_cast<uint32_t>(cache.generators[generator].downscale);
    // Checks the candidate delay against the programmed width and the cached downscale of the same
    // generator.
    return triggerPeriodMicroseconds() > largestTerm(candidate, width, downscale);
}

bool AreaTrigger::checkTimingForWidth(int32_t generator, double candidate) {
    const double delay = programmedDelay(generator);
    const double downscale = static_cast<uint32_t>(cache.generators[generator].downscale);
    return triggerPeriodMicroseconds() > largestTerm(delay, candidate, downscale);
}

// ---- setters --------------------------------------------------------------------

bool AreaTrigger::setFramesPerSecond(double requested, bool throwOnError) {
    return applySetter(throwOnError, [&](Rollback& rollback) {
        // Refuses rates outside the range that keeps the period between about 10 and 2^32 ticks.
        const double value = kelo::applet::requireComputedRange(requested, kMinFramesPerSecond, kMaxFramesPerSecond);
        rollback.store(cache.framesPerSecond, value);
        if (!checkTimingForFramesPerSecond(value)) {
            throw int32_t{FG_ERROR_TIMING};
        }
        // Period in ticks, truncated. At the top rate of 12500000 fps this is about 10 ticks, so
        // about 1 is written after the offset. Truncation can land one tick low when the quotient
        // falls just under a whole number.
        const auto period = static_cast<uint64_t>(1 / (value * 8 * 1e-9));
        write(TriggerQv::MinimumPeriod, static_cast<uint32_t>(period - kMinimumPeriodOffset));
    });
}

bool AreaTrigger::setDelay(int32_t generator, double value, bool throwOnError) {
    return applySetter(throwOnError, [&](Rollback& rollback) {
        requireRange(value, 0.0, kMaxDelay);
        // Converted before the cache is touched, so a refused tick count leaves the cache
        // unchanged.
        const uint32_t ticks = ticksOf(value);
        rollback.store(cache.generators[generator].delay, value);
        if (!checkTimingForDelay(generator, value)) {
            throw int32_t{FG_ERROR_TIMING};
        }
        // Delays under 0.004 µs round to 0 ticks. For example, 0.003 µs gives 0.375 + 0.5,
        // truncated to 0. Cameras flagged zeroDelayAsOneTick get 1 instead.
        write(generatorQv(generator, GeneratorQv::Delay), ticks == 0 && camera.zeroDelayAsOneTick ? 1 : ticks);
    });
}

bool AreaTrigger::setWidth(int32_t generator, double value, bool throwOnError) {
    return applySetter(throwOnError, [&](Rollback& rollback) {
        requireRange(value, kMinWidth, kMaxWidth);
        // Widths from about 34.36 s up need more ticks than the design's
        // 32-bit counter holds.
        const uint32_t ticks = ticksOf(value, ((camera.truncatedWidthGenerators >> generator) & 1u) != 0);
        rollback.store(cache.generators[generator].width, value);
        if (!checkTimingForWidth(generator, value)) {
            throw int32_t{FG_ERROR_TIMING};
        }
        write(generatorQv(generator, GeneratorQv::Width), ticks);
    });
}

bool AreaTrigger::setGeneratorDownscale(int32_t generator, uint32_t value, bool throwOnError) {
    const PulseFormGeneratorCells& cells = cache.generators[generator];
    return applySetter(throwOnError, [&](Rollback& rollback) {
        // The lower bound of phase + 1 keeps the selected pulse inside the downscale. With phase
        // 2, the downscale may be 3 .. 7.
        requireBetween(value, uint64_t{static_cast<uint32_t>(cells.downscalePhase)} + 1, kMaxGeneratorDownscale);
        rollback.store(cells.downscale, static_cast<int32_t>(value));
        if (!checkTimingForDownscale(generator, value)) {
            // A downscale that breaks the timing is refused with FG_ERROR_WRONG_TYPE, which is the
            // code callers see here.
            throw int32_t{FG_ERROR_WRONG_TYPE};
        }
        write(generatorQv(generator, GeneratorQv::Downscale), value);
    });
}

bool AreaTrigger::setGeneratorDownscalePhase(int32_t generator, uint32_t value, bool throwOnError) {
    const PulseFormGeneratorCells& cells = cache.generators[generator];
    return applySetter(throwOnError, [&](Rollback& rollback) {
        // The register takes a 1-based pulse number, so phase 0 .. downscale-1 is written as 1 ..
        // downscale. A downscale of 4 allows writes of 1 .. 4.
        requireBetween(value, 0, uint64_t{static_cast<uint32_t>(cells.downscale)} - 1);
        rollback.store(cells.downscalePhase, static_cast<int32_t>(value));
        write(generatorQv(generator, GeneratorQv::SelectedPulse), value + 1);
    });
}

bool AreaTrigger::setInputDownscale(uint32_t value, bool throwOnError) {
    return applySetter(throwOnError, [&](Rollback& rollback) {
        // Same pairing as the generator downscale: the input downscale must stay above its phase.
        requireBetween(value, uint64_t{static_cast<uint32_t>(cache.inputDownscalePhase)} + 1, kMaxInputDownscale);
        rollback.store(cache.inputDownscale, static_cast<int32_t>(value));
        write(TriggerQv::InputDownscale, value);
    });
}

bool AreaTrigger::setInputDownscalePhase(uint32_t value, bool throwOnError) {
    return applySetter(throwOnError, [&](Rollback& rollback) {
        requireBetween(value, 0, uint64_t{static_cast<uint32_t>(cache.inputDownscale)} - 1);
        rollback.store(cache.inputDownscalePhase, static_cast<int32_t>(value));
        // Stored 0-based in the cache and written 1-based, as for the generator phase.
        write(TriggerQv::InputSelectedPulse, value + 1);
    });
}

bool AreaTrigger::setImageSelectPeriod(uint32_t value, bool throwOnError) {
    return applySetter(throwOnError, [&](Rollback& rollback) {
        requireBetween(value, 1, kMaxImageSelectPeriod);
        rollback.store(cache.imageSelectPeriod, static_cast<int32_t>(value));
        // Checked against the cached select after the new period is stored. With select 3, periods
        // of 1 to 3 are refused and 4 passes.
        if (!(value > static_cast<uint32_t>(cache.imageSelect))) {
            throw int32_t{FG_ERROR_VALUE_RANGE};
        }
        write(TriggerQv::ImageSelectPeriod, value);
    });
}

bool AreaTrigger::setImageSelect(uint32_t value, bool throwOnError) {
    return applySetter(throwOnError, [&](Rollback& rollback) {
        requireBetween(value, 0, kMaxImageSelect);
        rollback.store(cache.imageSelect, static_cast<int32_t>(value));
        // The mirror check: the select must stay below the cached period.
        if (!(static_cast<uint32_t>(cache.imageSelectPeriod) > value)) {
            throw int32_t{FG_ERROR_VALUE_RANGE};
        }
        write(TriggerQv::ImageSelectPhase, value);
    });
}

bool AreaTrigger::setOutSelect(int32_t code, bool throwOnError) {
    return applySetter(throwOnError, [&](Rollback& rollback) {
        requireValue(camera.outputSourceRows, code);
        rollback.store(cache.outSelect, code);
        const auto source = static_cast<uint32_t>(code);
        // The select value depends on the camera index as well as the source; polarity comes from
        // the source alone.
        write(TriggerQv::OutSelectValue, kelo::applet::triggerOutputSelectValue(kOutputProfile, camera.index, source));
        write(TriggerQv::OutSelectPolarity, kelo::applet::isInvertedTriggerOutputSource(source));
    });
}

bool AreaTrigger::setQueueMode(int32_t value, bool throwOnError) {
    return applySetter(throwOnError, [&](Rollback& rollback) {
        // The cast turns negative values into large unsigned ones, so only 0 and 1 pass.
        requireBetween(static_cast<uint32_t>(value), 0, 1);
        rollback.store(cache.queueMode, value);
        // In Generator mode only the cached choice is kept; the registers are left as the
        // generator set them.
        if (cache.areaTriggerMode == ATM_GENERATOR) {
            return;
        }
        if (value == 0) {
            // Queue off: a fixed minimum period, a full mark of 1 and the queue disabled.
            write(TriggerQv::MinimumPeriod, kQueueOffMinimumPeriod);
            write(TriggerQv::QueueFullValue, 1);
            write(TriggerQv::QueueEnabled, 0);
        } else {
            // Queue on: the minimum period is rewritten from the cached rate, which runs the range
            // and timing checks again before the full mark and enable are written.
            setFramesPerSecond(cache.framesPerSecond, true);
            write(TriggerQv::QueueFullValue, kQueueSize);
            write(TriggerQv::QueueEnabled, 1);
        }
    });
}

bool AreaTrigger::clearExceededPeriodLimits(int32_t value, bool throwOnError) {
    return applySetter(throwOnError, [&](Rollback& rollback) {
        // A range of kApply .. kApply accepts 1 alone; the cached value only records the last
        // apply.
        requireBetween(static_cast<uint32_t>(value), kApply, kApply);
        rollback.store(cache.exceededPeriodLimitsClear, value);
        write(TriggerQv::ClearOverride, kPulse);
    });
}

bool AreaTrigger::clearMinMaxFrequency(int32_t value, bool throwOnError) {
    return applySetter(throwOnError, [&](Rollback& rollback) {
        requireBetween(static_cast<uint32_t>(value), kApply, kApply);
        rollback.store(cache.minMaxFrequencyClear, value);
        // The clear input is a level: each apply flips it once.
        write(TriggerQv::ClearMinMax, read(TriggerQv::ClearMinMax) == 0 ? 1 : 0);
    });
}

bool AreaTrigger::clearOutputPulseCount(int32_t value, bool throwOnError) {
    return applySetter(throwOnError, [&](Rollback& rollback) {
        requireBetween(static_cast<uint32_t>(value), kApply, kApply);
        rollback.store(cache.outputPulseCountClear, value);
        write(TriggerQv::OutputClearPulses, kPulse);
    });
}

bool AreaTrigger::clearMissingFrameResponse(int32_t value, bool throwOnError) {
    return applySetter(throwOnError, [&](Rollback& rollback) {
        requireBetween(static_cast<uint32_t>(value), kApply, kApply);
        rollback.store(cache.missingFrameResponseClear, value);
        write(TriggerQv::ClearMissingFrame, kPulse);
    });
}

bool AreaTrigger::setAreaTriggerMode(int32_t value, bool throwOnError) {
    return applySetter(throwOnError, [&](Rollback& rollback) {
        requireValue(camera.modeRows, value);
        const int32_t oldMode = cache.areaTriggerMode;
        // The new mode is cached before the steps run; the state is passed unchanged, so
        // transitionSteps sees a mode-only change.
        rollback.store(cache.areaTriggerMode, value);
        // A step that starts the generator stores the rate its period gives
        // back, which a later failing step must not leave behind.
        rollback.save(cache.framesPerSecond);
        applyTriggerModeAndState(oldMode, cache.triggerState, value, cache.triggerState);
    });
}

bool AreaTrigger::setTriggerState(int32_t value, bool throwOnError) {
    return applySetter(throwOnError, [&](Rollback& rollback) {
        requireValue(camera.stateRows, value);
        const int32_t oldState = cache.triggerState;
        rollback.store(cache.triggerState, value);
        rollback.save(cache.framesPerSecond); // as in setAreaTriggerMode
        // The mode is passed unchanged, so transitionSteps uses the state table.
        applyTriggerModeAndState(cache.areaTriggerMode, oldState, cache.areaTriggerMode, value);
    });
}

int32_t AreaTrigger::softwareTriggerBusy() {
    // Outside Software mode the trigger never reports busy.
    if (cache.areaTriggerMode != ATM_SOFTWARE) {
        return 0;
    }
    const uint32_t maximumReached = read(TriggerQv::MaximumReached);
    const uint32_t queueValue = read(TriggerQv::QueueValue);
    // Busy while the maximum has not been reached or the queue still holds pulses.
    return maximumReached == 0 || queueValue != 0 ? 1 : 0;
}

bool AreaTrigger::sendSoftwareTrigger(uint32_t count, bool throwOnError) {
    return applySetter(throwOnError, [&](Rollback& rollback) {
        // With the queue on, up to kQueueSize pulses per call; with it off, exactly one.
        requireBetween(count, 1, cache.queueMode == 1 ? kQueueSize : 1);
        rollback.store(cache.softwareTriggerCount, static_cast<int32_t>(count));
        if (cache.areaTriggerMode != ATM_SOFTWARE) {
            throw int32_t{kNotSoftwareMode};
        }
        if (cache.triggerState != TS_ACTIVE) {
            throw int32_t{kNotActive};
        }
        // The busy check runs only with the queue off, where one pending pulse blocks the next.
        if (cache.queueMode == 0 && softwareTriggerBusy() == 1) {
            throw int32_t{kSoftwareTriggerBusy};
        }
        // The design takes one pulse per write; the short pause keeps the
        // writes apart as the design expects.
        const kelo::support::SleepDuration pause{0, 80};
        // The pause follows each write, including the last.
        for (uint32_t i = 0; i < count; ++i) {
            write(TriggerQv::SoftwareTrigger, kPulse);
            pause.sleep();
        }
    });
}

// ---- steps -------------------------------------------------------------------------

void AreaTrigger::startGenerator(bool queueEnabled) {
    // The queue clear is held at 1 while the queue enable, minimum period and generator enable are
    // set, then released last.
    write(TriggerQv::ClearQueuePulse, 1);
    write(TriggerQv::EnableQueue, queueEnabled ? 1 : 0);
    // Rewrites MinimumPeriod and stores the rate in the cache; setAreaTriggerMode and
    // setTriggerState save that cell beforehand. A timing failure throws out of the running step.
    setFramesPerSecond(effectiveFramesPerSecond(), true);
    write(TriggerQv::PulseFormGeneratorsEnable, 1);
    write(TriggerQv::ClearQueuePulse, 0);
}

void AreaTrigger::runStep(TriggerStep step) {
    switch (step) {
    case S::Hold:
    case S::Release:
        // Cameras that provide setOutputsActive take the hold or release there; otherwise the
        // pulse-form generators' clear is held at 1 and released with 0.
        if (camera.setOutputsActive) {
            camera.setOutputsActive(step == S::Release);
        } else {
            write(TriggerQv::PulseFormGeneratorsClear, step == S::Hold ? 1 : 0);
        }
        break;
    case S::ExtOn:
    case S::ExtOff:
        write(TriggerQv::SelectExternal, step == S::ExtOn ? 1 : 0);
        break;
    case S::Reset:
        // A camera-provided reset replaces the two pulse writes.
        if (camera.reset) {
            camera.reset();
        } else {
            write(TriggerQv::ResetMissing, kPulse);
            write(TriggerQv::PulseFormGeneratorsClear, kPulse);
        }
        break;
    case S::Flush:
        // Clears the downscale, starts the generator with the queue enabled, then clears the
        // generators' downscale.
        write(TriggerQv::DownscaleClear, kPulse);
        startGenerator(true);
        write(TriggerQv::GeneratorsClearDownscale, kPulse);
        break;
    case S::GenOn:
        startGenerator(false);
        break;
    case S::GenOff:
        // Holds the queue clear at 1; a later startGenerator releases it to 0.
        write(TriggerQv::ClearQueuePulse, 1);
        break;
    case S::SlaveOn:
    case S::SlaveOff:
        // Cameras that cannot follow skip the slave register entirely.
        if (camera.canFollow) {
            write(TriggerQv::SlaveMode, step == S::SlaveOn ? 1 : 0);
        }
        break;
    case S::PfgOn:
    case S::PfgOff:
        write(TriggerQv::PulseFormGeneratorsEnable, step == S::PfgOn ? 1 : 0);
        break;
    }
}

void AreaTrigger::applyTriggerModeAndState(int32_t oldMode, int32_t oldState, int32_t newMode, int32_t newState) {
    // Steps run in table order, and the order is part of each transition.
    for (TriggerStep step : transitionSteps(oldMode, oldState, newMode, newState)) {
        runStep(step);
    }
    // Runs even when no steps applied, so access always matches the new mode.
    setTriggerParametersAccess(newMode);
}

void AreaTrigger::setAccess(int32_t id, int32_t access) {
    // Access is set per camera index on the wrapper's parameter node.
    kelo::applet::setNodeAccess(wrapper.parameterNodeIndex, camera.index, id, access);
}

void AreaTrigger::setTriggerParametersAccess(int32_t newMode) {
    for (int32_t id : kTriggerParameterIds) {
        // Everything returns to read-write first; a mode's restrictions are applied after this
        // loop so they are not overwritten.
        setAccess(id, PI_ACCESS_RW);
    }
    if (newMode == ATM_EXTERNAL) {
        // In External mode the send-software-trigger parameter becomes read-only.
        setAccess(kSendSoftwareTriggerId, PI_ACCESS_RO);
    }
}

} // namespace kelo::features
