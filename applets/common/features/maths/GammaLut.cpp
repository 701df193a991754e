/*
 * Fills a processing table entry by entry from gain, offset, gamma and inversion. Every output is
 * clamped to 0..maxOut in floating point before it becomes an integer.
 */
#include <features/maths/GammaLut.h>

#include <algorithm>
#include <cmath>

namespace kelo::features {

void generateGammaLut(std::span<int32_t> table, uint32_t bitsIn, uint32_t bitsOut, double gain, double gamma,
                      double offset, int32_t invert) {
    constexpr uint32_t kMaxBits = 30;
    // Capping both widths at 30 keeps the shifts within 32 bits and maxOut within int32_t.
    const uint64_t n = uint64_t{1} << std::min(bitsIn, kMaxBits);
    const int32_t maxOut = static_cast<int32_t>((uint32_t{1} << std::min(bitsOut, kMaxBits)) - 1);
    const double maxOutValue = static_cast<double>(maxOut);
    // A one-entry table has no spread: its only entry sits at the bottom.
    const double span = n > 1 ? static_cast<double>(n - 1) : 1.0;
    // A table shorter than 2^bitsIn is filled only up to its size; entries past 2^bitsIn are left
    // as they were.
    const uint64_t count = std::min<uint64_t>(n, table.size());
    for (uint64_t i = 0; i < count; ++i) {
        const double base = (static_cast<double>(i) / span + offset) * gain;
        int32_t entry = 0;
        // The test !(base < 0) lets a NaN base reach pow; pow then gives NaN, and NaN fails both
        // checks below, so the entry stays 0.
        if (!(base < 0.0)) {
            const double value = std::pow(base, 1.0 / gamma) * maxOutValue + 0.5;
            if (value >= maxOutValue) {
                entry = maxOut;
            } else if (value > 0.0) { // NaN and negative values stay 0
                entry = static_cast<int32_t>(value);
            }
        }
        table[i] = invert == 1 ? maxOut - entry : entry;
    }
}

} // namespace kelo::features
