// Where the designs' image paths differ: the pixel formats, the window's
// bounds and steps, the bits the pipeline carries, the output formats and
// alignments, how a sensor width and a wide format's shift are taken, where
// the buffer's fill level is read, and the version the applet reports.
#pragma once

#include <features/imagepath/ImagePathValueNames.h>
#include <features/maths/ImageGeometry.h>

#include <kelo/applet/CameraContext.h>
#include <kelo/applet/ValueNames.h>

#include <cstdint>

namespace kelo::features {

class Applet;
struct CameraState;
using Camera = kelo::applet::Camera<CameraState>;

// The fill level of a camera's image buffer in percent while it has not
// overflowed, where the design keeps it elsewhere than in one DRAM cell.
using BufferFillLevel = uint32_t (*)(Applet& applet, const Camera& camera);

struct ImagePathProfile {
    // The pixel formats the camera port takes.
    kelo::applet::ValueNames pixelFormats{};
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
    // The applet's properties (FG_APPLET_VERSION, FG_APPLET_REVISION).
    uint32_t appletVersion = 0;
    uint32_t appletRevision = 0;
};

inline kelo::applet::ValueNames bitAlignmentsOf(const ImagePathProfile& profile) {
    return profile.bitAlignments.empty() ? kelo::applet::ValueNames(bitAlignmentRows) : profile.bitAlignments;
}

} // namespace kelo::features
