#include "kelo/support/SleepDuration.h"

#include "kelo/os/Platform.h"

#include <limits>

namespace kelo::support {

namespace {
constexpr uint64_t NanosecondsPerSecond = 1000000000ULL;
constexpr uint64_t NanosecondsPerMicrosecond = 1000ULL;
} // namespace

int32_t SleepDuration::sleep() const noexcept {
    // The monotonic clock always exists here, so the busy wait is the only
    // path; the nanoseconds count in whole microseconds.
    const uint64_t wholeMicroseconds =
        nanoseconds > 0 ? static_cast<uint64_t>(nanoseconds) / NanosecondsPerMicrosecond * NanosecondsPerMicrosecond
                        : 0;
    uint64_t target = wholeMicroseconds;
    if (seconds > 0) {
        const uint64_t secondsPart = static_cast<uint64_t>(seconds);
        constexpr uint64_t maximumSeconds =
            (std::numeric_limits<uint64_t>::max() - NanosecondsPerSecond) / NanosecondsPerSecond;
        target += (secondsPart > maximumSeconds ? maximumSeconds : secondsPart) * NanosecondsPerSecond;
    }
    const uint64_t start = kelo::os::monotonicNanoseconds();
    while (kelo::os::monotonicNanoseconds() - start < target) {
    }
    return 0;
}

} // namespace kelo::support
