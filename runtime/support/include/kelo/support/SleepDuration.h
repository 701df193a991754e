// A precise short wait: busy-waits on the monotonic clock so that waits far
// below the scheduler's granularity are possible. The nanoseconds count in
// whole microseconds only, so a duration below one microsecond returns at once.
#pragma once

#include <cstdint>

namespace kelo::support {

struct SleepDuration {
    int64_t seconds = 0;
    int32_t nanoseconds = 0;

    // Always 0.
    int32_t sleep() const noexcept;
};

} // namespace kelo::support
