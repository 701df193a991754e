/*
 * Converts between the simulator's rates and the design's integer values, using the profile's
 * granularity, sequence length and tick length. Counts and periods are rounded to the nearest
 * whole value by adding 0.5 before truncating. Bad inputs give 0, the fallback or the unchanged
 * limit instead of an infinite value or NaN.
 */
#include <features/maths/CameraSimulator.h>

#include <cmath>

namespace kelo::features {

uint64_t roundUpToGranularity(const SimulatorProfile& profile, uint64_t v) {
    // A granularity of 0 counts as 1. For example, 1025 with a granularity of 12 becomes (1036 /
    // 12) * 12 = 1032.
    const uint64_t step = profile.granularity == 0 ? 1 : profile.granularity;
    return (v + step - 1) / step * step;
}

uint64_t activePixelCount(const SimulatorProfile& profile, double megahertz) {
    // With the defaults, 100 MHz gives 100e6 * 2000 * 8e-9 / 12 + 0.5 ≈ 133.8, so 133 active
    // pixels.
    const double count =
        megahertz * 1000000.0 * profile.sequenceLength * profile.tickSeconds / profile.granularity + 0.5;
    if (!(count >= 1.0) || !std::isfinite(count)) {
        return 0;
    }
    return static_cast<uint64_t>(count);
}

double pixelFrequencyOfActivePixels(const SimulatorProfile& profile, uint32_t activePixels) {
    return static_cast<double>(activePixels) * profile.granularity / profile.sequenceLength / profile.tickSeconds / 1e6;
}

uint64_t linePeriodTicks(const SimulatorProfile& profile, double linesPerSecond) {
    // For example, 1000 lines per second with 8 ns ticks gives 125000 ticks.
    return static_cast<uint64_t>(1.0 / (linesPerSecond * profile.tickSeconds) + 0.5);
}

uint64_t linePeriodTicksOfFrameRate(const SimulatorProfile& profile, double framesPerSecond, uint32_t lines) {
    return static_cast<uint64_t>(1.0 / (framesPerSecond * profile.tickSeconds) / lines + 0.5);
}

double rateOr(double numerator, double denominator, double fallback) {
    if (denominator > 0.0) {
        const double rate = numerator / denominator;
        if (std::isfinite(rate)) {
            return rate;
        }
    }
    return std::isfinite(fallback) ? fallback : 0.0;
}

uint32_t lowerLimit(uint32_t limit, double bound) {
    if (!std::isfinite(bound) || bound < 0.0) {
        return limit;
    }
    const double truncated = std::trunc(bound);
    // Comparing in double before the cast keeps a bound above UINT32_MAX from being converted.
    return truncated < static_cast<double>(limit) ? static_cast<uint32_t>(truncated) : limit;
}

} // namespace kelo::features
