// The processing lookup table: gain, offset, gamma and inversion of a
// 2^bitsIn-entry table with outputs of bitsOut bits.
#pragma once

#include <cstdint>
#include <span>

namespace kelo::features {

// Entry i of the first 2^bitsIn entries (as many as the table holds):
// base = (i / (n - 1) + offset) * gain; 0 for a negative base, else
// base^(1 / gamma) * maxOut + 0.5, saturated to 0 .. maxOut in floating
// point (NaN counts as 0) before it becomes an integer; invert 1 mirrors it
// to maxOut - entry. bitsIn and bitsOut above 30 are treated as 30.
void generateGammaLut(std::span<int32_t> table, uint32_t bitsIn, uint32_t bitsOut, double gain, double gamma,
                      double offset, int32_t invert);

} // namespace kelo::features
