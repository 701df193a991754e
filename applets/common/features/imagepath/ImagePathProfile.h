// Where the designs' image paths differ: the window's bounds and steps, the
// bits the pipeline carries, the output formats, how a sensor width and a
// wide format's shift are taken and where the buffer's fill level is read.
#pragma once

#include <features/imagepath/ImagePathValueNames.h>
#include <features/maths/ImageGeometry.h>

#include <kelo/applet/ValueNames.h>

#include <cstdint>

namespace kelo::features {

class Applet;

// The fill level of a camera's image buffer in percent while it has not
// overflowed, where the design keeps it elsewhere than in one DRAM cell.
using BufferFillLevel = uint32_t (*)(Applet& applet, int32_t camera);

struct ImagePathProfile {
    kelo::features::GeometryProfile geometry{};
    // Bits per component the pipeline carries (FG_PIXELDEPTH, the shift's
    // right-aligned cap).
    int32_t pipelineBits = 0;
    // The output formats the applet offers; empty: the family's rows.
    kelo::applet::ValueNames outputFormats{};
    // The bit alignments the applet offers; empty: the family's rows.
    kelo::applet::ValueNames bitAlignments{};
    // The sensor-width setter asks the link's pixel parallelism before it
    // accepts a width (a failed read refuses the width with the SDK's code).
    bool sensorWidthReadsParallelism = false;
    // The left-aligned shift of a format wider than the design's widest is
    // written below zero, as the design takes it, instead of refused.
    bool negativeLeftAlignedShift = false;
    // Null: the design's one DRAM fill-level cell.
    BufferFillLevel bufferFillLevel = nullptr;
};

inline kelo::applet::ValueNames bitAlignmentsOf(const ImagePathProfile& profile) {
    return profile.bitAlignments.empty() ? kelo::applet::ValueNames(bitAlignmentRows) : profile.bitAlignments;
}

} // namespace kelo::features
