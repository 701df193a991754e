// The gray area designs of the newer generation (one or two cameras): mono
// camera formats, gray output formats, the 14-to-16-bit table with its
// switch (lut/GrayLookupTable.h), no white balance. What differs between
// them (window steps, simulator unit, bank count) stays with the applet.
#pragma once

#include <features/families/AreaParameterTree.h>
#include <features/imagepath/GrayValueNameRows.h>
#include <features/lut/GrayLookupTable.h>

namespace kelo::features {

// Without the white balance's three gains, with one table in place of three
// and with the table's switch.
inline constexpr size_t kGrayAreaNodeCount = kAreaNodeCount - 3 - 2 + 1;

// The kind of design each port's pipeline is, as Info's query 0x1260
// answers it for these designs.
inline constexpr int32_t kGrayDesignPortKind = 9;

// A gray design's tree values (area and line scan): mono and gray formats,
// no white balance, the table with its switch; the simulator's active and
// passive parts count from 1.
constexpr ParameterTreeValues grayTreeValues(const kelo::features::GeometryProfile& geometry,
                                             const kelo::features::SimulatorProfile& simulator,
                                             const LookupTableProfile& lookupTable,
                                             kelo::applet::ValueNames outputSources = triggerOutputSourceRows) {
    return ParameterTreeValues{.pixelFormats = grayPixelFormatRows,
                               .outputFormats = grayOutputFormatRows,
                               .geometry = geometry,
                               .simulator = simulatorNodeValues(simulator, 1),
                               .lookupTable = lookupTable,
                               .whiteBalanceGains = {},
                               .outputSources = outputSources,
                               .whiteBalance = false};
}

} // namespace kelo::features
