// The line-scan family's fixed limits: what its nodes publish and what its
// setters take, read by both.
#pragma once

#include <cstdint>

namespace kelo::features {

// The line trigger's times in microseconds, in steps of 8 ns. A line is
// exposed at least as long as the shortest period.
inline constexpr double kMinLinePeriod = 0.512;
inline constexpr double kMaxLinePeriod = 2097.144;
inline constexpr double kMinLineExposure = kMinLinePeriod;
inline constexpr double kMaxLineExposure = 1048.568;
// The exposure's node has always published 1048.0 while its setter takes up
// to kMaxLineExposure; descriptions and callers rely on both, so the node
// keeps a maximum of its own.
inline constexpr double kPublishedMaxLineExposure = 1048.0;
inline constexpr double kMaxLineTriggerDelay = 1048.568;
// The line and image triggers' debouncing times.
inline constexpr double kMinLineDebounce = 0.008;
inline constexpr double kMaxLineDebounce = 30.0;

inline constexpr uint32_t kMaxLineDownscale = 255;
inline constexpr uint32_t kMaxCompensationCount = 0xFFFFF;
// The image trigger's gate delay and the flash's delay, in lines.
inline constexpr uint32_t kMaxLineDelay = 65535;
inline constexpr uint32_t kMaxAsyncImageHeight = 16777216;

// The legacy digital output: the levels of GPO 3 (bit 0) and GPO 7 (bit 1),
// or -1, which keeps the outputs as they are.
inline constexpr int32_t kMinLegacyDigitalOutput = -1;
inline constexpr int32_t kMaxLegacyDigitalOutput = 3;

} // namespace kelo::features
