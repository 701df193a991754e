// What SoloLineGray8 does in its own way: the window over its two DRAM banks
// with the line mirror's memories, the mirror switch, the digital outputs and
// input status of its trigger I/O block, and the codes its trigger module
// takes for the trigger inputs. Its formats are only kept (the image path's
// KeptFormats.h); everything else is the families'.
#include "SoloLineGray8.h"

#include <features/families/ComposedApplet.h>
#include <features/framework/CellHandlers.h>
#include <features/framework/ParameterRanges.h>
#include <features/gray8/Gray8.h>
#include <features/imagepath/DependentBounds.h>
#include <features/imagepath/KeptFormats.h>
#include <features/linescan/LineScan.h>

namespace kelo::sololinegray8 {

#include <features/framework/OwnHandlerNames.inc>

namespace {

using kelo::features::CameraQv;
using kelo::features::remainingAbove;
using kelo::features::requireRange;
using kelo::features::requireWindowStep;
using kelo::features::runSetter;
using kelo::features::u32;

// The line mirror holds a line in words of 32 pixels.
constexpr uint32_t kMirrorWordPixels = 32;

// The applet's own QV names are its one camera's; they are written on the
// DMA of the camera the handler serves.
void writeUInt(SoloLineGray8& applet, const Camera& camera, Qv key, uint32_t value) {
    applet.qv().write(key, &value, camera.dma, FG_TYPE_UINT32);
}

// ---- the window over the two banks ----------------------------------------------

// Width and x offset bound each other within a line; a partner left out of
// its range (a load caches before it sets) leaves no room rather than
// wrapping.
void setWidth(Applet& base, const Camera& camera, const ParameterAccess& access) {
    SoloLineGray8& applet = line8(base);
    ProcessCache& cache = camera.state.cache;
    runSetter(access, [&](Rollback& rollback) {
        const auto width = access.read<uint32_t>();
        requireRange(width, kGeometry.minWidth,
                     remainingAbove(kGeometry.maxLineEnd, u32(cache.imagePath().FG_XOFFSET)));
        requireWindowStep(width, kGeometry.horizontalStep);
        rollback.store(cache.imagePath().FG_WIDTH, static_cast<int32_t>(width));
        writeUInt(applet, camera, Qv::Process0_Buffer_0_DRAM_A_0_XLength, width);
        writeUInt(applet, camera, Qv::Process0_Buffer_0_DRAM_A_1_XLength, width);
        const uint32_t words = width / kMirrorWordPixels;
        for (Qv memory : {Qv::Process0_LineMirrorX_Memory_Mem0_XLength, Qv::Process0_LineMirrorX_Memory_Mem1_XLength,
                          Qv::Process0_LineMirrorX_Memory_Mem2_XLength, Qv::Process0_LineMirrorX_Memory_Mem3_XLength}) {
            writeUInt(applet, camera, memory, words);
        }
        writeUInt(applet, camera, Qv::Process0_LineMirrorX_AddrGen_LineWidthMinus1_Value, words - 1);
        rollback.commit();
        setParameterMaximum(applet, camera, Param::FG_XOFFSET, remainingAbove(kGeometry.maxLineEnd, width));
    });
}

void setXOffset(Applet& base, const Camera& camera, const ParameterAccess& access) {
    SoloLineGray8& applet = line8(base);
    ProcessCache& cache = camera.state.cache;
    runSetter(access, [&](Rollback& rollback) {
        const auto offset = access.read<uint32_t>();
        requireRange(offset, 0, remainingAbove(kGeometry.maxLineEnd, u32(cache.imagePath().FG_WIDTH)));
        requireWindowStep(offset, kGeometry.horizontalStep);
        rollback.store(cache.imagePath().FG_XOFFSET, static_cast<int32_t>(offset));
        writeUInt(applet, camera, Qv::Process0_Buffer_0_DRAM_A_0_XOffset, offset);
        writeUInt(applet, camera, Qv::Process0_Buffer_0_DRAM_A_1_XOffset, offset);
        rollback.commit();
        setParameterMaximum(applet, camera, Param::FG_WIDTH, remainingAbove(kGeometry.maxLineEnd, offset));
    });
}

// Height and y offset do not bound each other: the banks take the height,
// the trigger module's image height both, in the cached image-trigger mode.
void setHeight(Applet& base, const Camera& camera, const ParameterAccess& access) {
    SoloLineGray8& applet = line8(base);
    ProcessCache& cache = camera.state.cache;
    runSetter(access, [&](Rollback& rollback) {
        const auto height = access.read<uint32_t>();
        requireRange(height, kGeometry.minHeight, kGeometry.maxFrameEnd);
        requireWindowStep(height, kGeometry.verticalStep);
        rollback.store(cache.imagePath().FG_HEIGHT, static_cast<int32_t>(height));
        writeUInt(applet, camera, Qv::Process0_Buffer_0_DRAM_A_0_YLength, height);
        writeUInt(applet, camera, Qv::Process0_Buffer_0_DRAM_A_1_YLength, height);
        kelo::features::writeImageHeight(applet, camera, u32(cache.imagePath().FG_YOFFSET), height,
                                         cache.lineScan().FG_IMGTRIGGERMODE);
    });
}

void setYOffset(Applet& base, const Camera& camera, const ParameterAccess& access) {
    SoloLineGray8& applet = line8(base);
    ProcessCache& cache = camera.state.cache;
    runSetter(access, [&](Rollback& rollback) {
        const auto offset = access.read<uint32_t>();
        requireRange(offset, 0, kMaxYOffset);
        requireWindowStep(offset, kGeometry.verticalStep);
        rollback.store(cache.imagePath().FG_YOFFSET, static_cast<int32_t>(offset));
        kelo::features::writeImageHeight(applet, camera, offset, u32(cache.imagePath().FG_HEIGHT),
                                         cache.lineScan().FG_IMGTRIGGERMODE);
    });
}

void setReverseX(Applet& base, const Camera& camera, const ParameterAccess& access) {
    SoloLineGray8& applet = line8(base);
    runSetter(access, [&](Rollback& rollback) {
        const auto reverse = access.read<int32_t>();
        requireValueName(falseTrueRows, reverse);
        rollback.store(applet.reverseX, reverse);
        writeUInt(applet, camera, Qv::Process0_LineMirrorX_Enable_SelectSource, reverse != 0 ? 1 : 0);
    });
}

void getReverseX(Applet& applet, const Camera&, const ParameterAccess& access) {
    requireOut(access);
    access.write(line8(applet).reverseX);
}

// ---- the trigger I/O block --------------------------------------------------------

// Bit 0 drives output 3, bit 1 output 7.
void setDigitalOutput(Applet& base, const Camera& camera, const ParameterAccess& access) {
    SoloLineGray8& applet = line8(base);
    ProcessCache& cache = camera.state.cache;
    runSetter(access, [&](Rollback& rollback) {
        const auto bits = access.read<uint32_t>();
        requireRange(bits, 0, kMaxDigitalOutput);
        rollback.store(cache.lineScan().FG_DIGIO_OUTPUT, static_cast<int32_t>(bits));
        writeUInt(applet, camera, Qv::Process1_Trigger_SetOut3_Mode, bits & 1u);
        writeUInt(applet, camera, Qv::Process1_Trigger_SetOut7_Mode, (bits >> 1) & 1u);
    });
}

void getDigitalInput(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    requireOut(access);
    line8(applet).qv().read(Qv::Process1_Trigger_InputStatus_Status, access.value, camera.dma, FG_TYPE_UINT32);
}

// ---- trigger inputs -----------------------------------------------------------------

// The trigger module numbers the inputs 0 to 3 and 5 to 8; 4 is the software
// trigger.
constexpr uint32_t kInputCodes[] = {0, 1, 2, 3, 5, 6, 7, 8};
constexpr uint32_t kSoftwareTriggerCode = 4;
static_assert(std::size(kInputCodes) == std::size(gray8TriggerInputSourceRows));

uint32_t inputCode(int32_t source) {
    return source == kelo::features::kSoftwareImageTrigger ? kSoftwareTriggerCode
                                                           : kInputCodes[static_cast<size_t>(source)];
}

template <auto Field, CameraQv Role, const auto& Rows>
void setInputSource(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    kelo::features::setCell(
        camera, access, &kelo::features::cachedField<int32_t, Field>,
        [](int32_t source) { requireValueName(Rows, source); },
        [&](int32_t source, Rollback&) { kelo::features::writeCameraValue(applet, camera, Role, inputCode(source)); });
}

// ---- the rows -----------------------------------------------------------------------

constexpr HandlerRow kRows[] = {
    replacing(handlerRow(Param::FG_WIDTH, &setWidth, nullptr)),
    replacing(handlerRow(Param::FG_XOFFSET, &setXOffset, nullptr)),
    replacing(handlerRow(Param::FG_HEIGHT, &setHeight, nullptr)),
    replacing(handlerRow(Param::FG_YOFFSET, &setYOffset, nullptr)),
    handlerRow(Param::FG_REVERSE_X, &setReverseX, &getReverseX),
    replacing(handlerRow(Param::FG_DIGIO_OUTPUT, &setDigitalOutput,
                         &kelo::features::getCached<&LineScanCells::FG_DIGIO_OUTPUT>)),
    replacing(handlerRow(Param::FG_DIGIO_INPUT, nullptr, &getDigitalInput)),
    replacing(
        handlerRow(Param::FG_LINETRIGGERINSRC,
                   &setInputSource<&LineScanCells::FG_LINETRIGGERINSRC,
                                   CameraQv::ProcessN_Trigger_Trigger_LineTrgInSourceA, gray8TriggerInputSourceRows>,
                   nullptr)),
    replacing(
        handlerRow(Param::FG_SHAFTENCODERINSRC,
                   &setInputSource<&LineScanCells::FG_SHAFTENCODERINSRC,
                                   CameraQv::ProcessN_Trigger_Trigger_LineTrgInSourceB, gray8TriggerInputSourceRows>,
                   nullptr)),
    replacing(
        handlerRow(Param::FG_IMGTRIGGERINSRC,
                   &setInputSource<&LineScanCells::FG_IMGTRIGGERINSRC,
                                   CameraQv::ProcessN_Trigger_Trigger_ImgTrgInSource, gray8ImageTriggerSourceRows>,
                   nullptr)),
};

std::span<const HandlerRow> windowAndTriggerIoHandlers() {
    return kRows;
}

} // namespace

// The window, the digital I/O and the input codes take the place of the line
// scan's rows, and the formats its design only keeps the image path's.
std::span<const HandlerRow> ownHandlers() {
    return kelo::features::joinedHandlers<&windowAndTriggerIoHandlers, &kelo::features::keptFormatHandlers>();
}

} // namespace kelo::sololinegray8
