// The camera simulator of a camera pipeline: sizes in steps of its pixel
// granularity, a sequence of active pixels per pixel-clock period, and the
// line and frame rates that follow from them. Pure computations over the
// simulator's profile; the applet reads and writes the design's values.
#pragma once

#include <cstdint>

namespace kelo::features {

struct SimulatorProfile {
    uint32_t granularity = 12;      // pixels per design unit of width and gap
    uint32_t maxLinePixels = 28680; // width + line gap, both rounded up
    uint32_t maxFrameLines = 65536; // height + frame gap
    uint32_t sequenceLength = 2000; // pixel slots per sequence
    double tickSeconds = 8e-9;
    double pixelClock = 1.5e9;                // pixels per second
    double maxPixelFrequency = 4000.0;        // MHz accepted by the setter
    double otherModesPixelFrequency = 1500.0; // MHz reported while a rate is in force
    double nodePixelFrequencyLimit = 1500.0;  // MHz the node allows once the design is read
    // The width the design's simulator starts with (a multiple of the
    // granularity where the applet wants the start to match the design).
    int32_t startWidth = 1024;
};

// Every simulator takes line and frame rates from 0.1 Hz up, and a pattern
// offset of one 8-bit pixel value.
inline constexpr double kMinSimulatorRate = 0.1;
inline constexpr uint32_t kMaxSimulatorPatternOffset = 255;

enum SimulatorSelectMode : int32_t { kPixelFrequencyMode = 0, kLineRateMode = 1, kFrameRateMode = 2 };

// v rounded up to the granularity, computed without wrapping.
uint64_t roundUpToGranularity(const SimulatorProfile& profile, uint64_t v);

// v rounded down to the granularity: a bound on a width or gap that the
// setters round up, so that every value up to it reads back within it.
constexpr uint32_t roundDownToGranularity(const SimulatorProfile& profile, uint32_t v) {
    const uint32_t step = profile.granularity == 0 ? 1 : profile.granularity;
    return v / step * step;
}

// The widest line, width and gap together, that the simulator takes.
constexpr uint32_t widestLine(const SimulatorProfile& profile) {
    return roundDownToGranularity(profile, profile.maxLinePixels);
}

// Active pixels per sequence for a pixel frequency in MHz, 0 when the
// frequency is too low to give one.
uint64_t activePixelCount(const SimulatorProfile& profile, double megahertz);
// MHz for the design's active-pixel count.
double pixelFrequencyOfActivePixels(const SimulatorProfile& profile, uint32_t activePixels);

// Line period in ticks for a line rate, and for a frame rate spread over
// `lines` lines; both rounded to the nearest tick. The caller checked the
// rate's range.
uint64_t linePeriodTicks(const SimulatorProfile& profile, double linesPerSecond);
uint64_t linePeriodTicksOfFrameRate(const SimulatorProfile& profile, double framesPerSecond, uint32_t lines);

// numerator / denominator for a rate the design's values give. A design value
// that could not be read reads as 0: a denominator that is not positive, or
// a quotient that is not finite, gives `fallback` (the rate known before),
// or 0 when that is not finite either. Never infinite, never NaN.
double rateOr(double numerator, double denominator, double fallback);

// A limit lowered to a bound computed in floating point: the bound truncated
// toward zero wins when it is smaller. A negative or non-finite bound leaves
// the limit.
uint32_t lowerLimit(uint32_t limit, double bound);

} // namespace kelo::features
