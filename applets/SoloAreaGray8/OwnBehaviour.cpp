// What SoloAreaGray8 does in its own way, apart from its shading
// (Shading.cpp): the setters of the region of interest, which also place the
// shading window, and the noise filter (they follow the older 8-bit gray
// designs' rows for formats, bypass input and trigger outputs; the lookup
// table is the family's, with one gray table); the buffer's fill level and
// the applet's rows.
#include "SoloAreaGray8.h"

#include <features/families/ComposedApplet.h>
#include <features/framework/CellHandlers.h>
#include <features/gray8/Gray8.h>
#include <features/imagepath/DependentBounds.h>
#include <features/imagepath/KeptFormats.h>

#include <algorithm>

namespace kelo::soloareagray8 {

#include <features/framework/OwnHandlerNames.inc>

namespace {

// ---- region of interest and shading window --------------------------------------

// The window's bounds and steps are the profile's, as the tree publishes them.
constexpr uint32_t kLineEnd = kGeometry.maxLineEnd;                          // x offset + width
constexpr uint32_t kFrameEnd = kGeometry.maxFrameEnd;                        // y offset + height
constexpr uint32_t kLastXOffset = kGeometry.maxLineEnd - kGeometry.minWidth; // the x offset's node maximum
constexpr uint32_t kShadingLines = 8192;                                     // lines of a shading buffer
constexpr uint32_t kShadingColumnUnit = 16;                                  // the shading window counts columns in 16s
constexpr uint32_t kLastShadingOffset = 8190;                                // leaves the window at least two lines

// The applet's own QV names are its one camera's (process 0); they are
// written on the DMA of the camera the handler serves.
void writeUInt(SoloAreaGray8& applet, const Camera& camera, Qv key, uint32_t value) {
    applet.qv().write(key, &value, camera.dma, FG_TYPE_UINT32);
}

void writeBothDrams(SoloAreaGray8& applet, const Camera& camera, Qv first, Qv second, uint32_t value) {
    writeUInt(applet, camera, first, value);
    writeUInt(applet, camera, second, value);
}

// The shading buffers read the part of the region that they hold; every
// change of the region places the whole window again, so a smaller y offset
// gives back the lines a larger one took.
void writeShadingWindow(SoloAreaGray8& applet, const Camera& camera) {
    const ProcessCache& roi = camera.state.cache;
    const auto x = static_cast<uint32_t>(roi.imagePath().FG_XOFFSET);
    const auto y = static_cast<uint32_t>(roi.imagePath().FG_YOFFSET);
    const auto width = static_cast<uint32_t>(roi.imagePath().FG_WIDTH);
    const auto height = static_cast<uint32_t>(roi.imagePath().FG_HEIGHT);
    const uint32_t xOffset = std::min(x, kLastXOffset) / kShadingColumnUnit;
    const uint32_t xLength = std::min(width, kLineEnd - std::min(x, kLineEnd)) / kShadingColumnUnit;
    const uint32_t yOffset = std::min(y, kLastShadingOffset);
    const uint32_t yLength = std::min(height, kShadingLines - yOffset);
    struct Window {
        Qv xLength, xOffset, yLength, yOffset, update;
    };
    constexpr Window kBuffers[] = {
        {Qv::Process0_Shading_ShadingBuffer_0_XLength, Qv::Process0_Shading_ShadingBuffer_0_XOffset,
         Qv::Process0_Shading_ShadingBuffer_0_YLength, Qv::Process0_Shading_ShadingBuffer_0_YOffset,
         Qv::Process0_Shading_ShadingBuffer_0_UpdateROI},
        {Qv::Process0_Shading_ShadingBuffer_1_XLength, Qv::Process0_Shading_ShadingBuffer_1_XOffset,
         Qv::Process0_Shading_ShadingBuffer_1_YLength, Qv::Process0_Shading_ShadingBuffer_1_YOffset,
         Qv::Process0_Shading_ShadingBuffer_1_UpdateROI},
    };
    for (const Window& buffer : kBuffers) {
        writeUInt(applet, camera, buffer.xLength, xLength);
        writeUInt(applet, camera, buffer.xOffset, xOffset);
        writeUInt(applet, camera, buffer.yLength, yLength);
        writeUInt(applet, camera, buffer.yOffset, yOffset);
        writeUInt(applet, camera, buffer.update, 1);
    }
}

// One setter of the region: check against the other cells, store, write both
// DRAMs and the shading window, then move the partner's maximum.
void setRegion(Applet& base, const Camera& camera, const ParameterAccess& access, int32_t ImagePathCells::*cell,
               uint32_t step, uint32_t minimum, uint32_t end, int32_t ImagePathCells::*partner, Qv dram0, Qv dram1,
               Param partnerParam) {
    SoloAreaGray8& applet = gray8(base);
    ImagePathCells& cache = camera.state.cache.imagePath();
    kelo::features::runSetter(access, [&](Rollback& rollback) {
        const uint32_t value = access.read<uint32_t>();
        const auto other = static_cast<uint32_t>(cache.*partner);
        kelo::features::requireRange(value, minimum, end - std::min(other, end));
        kelo::features::requireWindowStep(value, step);
        rollback.store(cache.*cell, static_cast<int32_t>(value));
        writeBothDrams(applet, camera, dram0, dram1, value);
        writeShadingWindow(applet, camera);
        setParameterMaximum(applet, camera, partnerParam, end - value);
    });
}

void setWidth(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    setRegion(applet, camera, access, &ImagePathCells::FG_WIDTH, kGeometry.horizontalStep, kGeometry.minWidth, kLineEnd,
              &ImagePathCells::FG_XOFFSET, Qv::Process0_Buffer_0_DRAM_A_0_XLength,
              Qv::Process0_Buffer_0_DRAM_A_1_XLength, Param::FG_XOFFSET);
}
void setHeight(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    setRegion(applet, camera, access, &ImagePathCells::FG_HEIGHT, kGeometry.verticalStep, kGeometry.minHeight,
              kFrameEnd, &ImagePathCells::FG_YOFFSET, Qv::Process0_Buffer_0_DRAM_A_0_YLength,
              Qv::Process0_Buffer_0_DRAM_A_1_YLength, Param::FG_YOFFSET);
}
void setXOffset(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    setRegion(applet, camera, access, &ImagePathCells::FG_XOFFSET, kGeometry.horizontalStep, 0, kLineEnd,
              &ImagePathCells::FG_WIDTH, Qv::Process0_Buffer_0_DRAM_A_0_XOffset, Qv::Process0_Buffer_0_DRAM_A_1_XOffset,
              Param::FG_WIDTH);
}
void setYOffset(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    setRegion(applet, camera, access, &ImagePathCells::FG_YOFFSET, kGeometry.verticalStep, 0, kFrameEnd,
              &ImagePathCells::FG_HEIGHT, Qv::Process0_Buffer_0_DRAM_A_0_YOffset,
              Qv::Process0_Buffer_0_DRAM_A_1_YOffset, Param::FG_HEIGHT);
}

constexpr ValueNames kOnOff{onOffRows};

// ---- own cells: a value of rows, written to one QV parameter ----------------------

template <int32_t SoloAreaGray8::*Cell, const ValueNames& Rows, Qv Key>
void setOwnName(Applet& base, const Camera& camera, const ParameterAccess& access) {
    SoloAreaGray8& applet = gray8(base);
    kelo::features::runSetter(access, [&](Rollback& rollback) {
        const int32_t value = access.read<int32_t>();
        requireValueName(Rows, value);
        rollback.store(applet.*Cell, value);
        writeUInt(applet, camera, Key, static_cast<uint32_t>(value));
    });
}

template <int32_t SoloAreaGray8::*Cell> void getOwn(Applet& applet, const Camera&, const ParameterAccess& access) {
    requireOut(access);
    access.write(gray8(applet).*Cell);
}

// ---- the rows ---------------------------------------------------------------------

constexpr HandlerRow kRows[] = {
    replacing(handlerRow(Param::FG_WIDTH, &setWidth, nullptr)),
    replacing(handlerRow(Param::FG_HEIGHT, &setHeight, nullptr)),
    replacing(handlerRow(Param::FG_XOFFSET, &setXOffset, nullptr)),
    replacing(handlerRow(Param::FG_YOFFSET, &setYOffset, nullptr)),
    handlerRow(Param::FG_NOISEFILTER,
               &setOwnName<&SoloAreaGray8::noiseFilter, kOnOff, Qv::Process0_NoiseFilter_Select_Value>,
               &getOwn<&SoloAreaGray8::noiseFilter>),
};

std::span<const HandlerRow> regionAndNoiseFilterHandlers() {
    return kRows;
}

} // namespace

uint32_t bufferFillLevel(Applet& base, const kelo::features::Camera& camera) {
    SoloAreaGray8& applet = gray8(base);
    uint32_t first = 0;
    uint32_t second = 0;
    applet.qv().read(Qv::Process0_Buffer_0_DRAM_A_0_FillLevel, &first, camera.dma, FG_TYPE_UINT32);
    applet.qv().read(Qv::Process0_Buffer_0_DRAM_A_1_FillLevel, &second, camera.dma, FG_TYPE_UINT32);
    return std::max(first, second);
}

// The window's rows and the formats the design only keeps take the place of
// the image path's.
std::span<const kelo::features::HandlerRow> ownHandlers() {
    return kelo::features::joinedHandlers<&regionAndNoiseFilterHandlers, &shadingHandlers,
                                          &kelo::features::keptFormatHandlers>();
}

} // namespace kelo::soloareagray8
