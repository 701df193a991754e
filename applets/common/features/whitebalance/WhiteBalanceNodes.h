// The white balance's tree row group.
#pragma once

#include <array>
#include <features/framework/NodeTable.h>
#include <features/whitebalance/WhiteBalance.h>

namespace kelo::features {

// The white-balance gains in the order the applet publishes them.
template <size_t N> constexpr void addWhiteBalanceNodes(NodeTable<N>& t, const std::array<Param, 3>& gains) {
    for (Param gain : gains) {
        const char* display = gain == Param::FG_SCALINGFACTOR_RED    ? "Red Gain"
                              : gain == Param::FG_SCALINGFACTOR_BLUE ? "Blue Gain"
                                                                     : "Green Gain";
        t.real(TreeCategory::WhiteBalance, gain, display, 0, kMaxWhiteBalanceGain, kWhiteBalanceGainStep, "", 7, 1);
    }
}

} // namespace kelo::features
