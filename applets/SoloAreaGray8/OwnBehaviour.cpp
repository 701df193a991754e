// What SoloAreaGray8 does in its own way: the setters and getters of the
// region of interest with the shading window, the noise filter and the
// shading parameters bound to the shading engine (they follow the older 8-bit
// gray designs' rows for formats, bypass input and trigger outputs; the
// lookup table is the family's, with one gray table); the start-up set-up,
// the configuration sections around the shading settings, and the Shad_*
// calls bound to the shading engine.
#include "SoloAreaGray8.h"

#include <features/families/Applet.h>
#include <features/framework/CellHandlers.h>
#include <features/framework/ParameterRanges.h>
#include <features/gray8/Gray8.h>

#include <kelo/templates/platform/CriticalSection.h>

#include <algorithm>
#include <vector>

namespace kelo::soloareagray8 {

using kelo::features::idOf;
using kelo::features::Param;

namespace {

using kelo::applet::Rollback;
using kelo::core::ParameterAccess;
using kelo::features::Applet;
using kelo::features::handlerRow;
using kelo::features::HandlerRow;
using kelo::features::replacing;
using kelo::features::requireOut;
using kelo::features::requireValueName;
using kelo::features::setParameterMaximum;

// ---- region of interest and shading window --------------------------------------

constexpr uint32_t kLineEnd = 16384;          // x offset + width
constexpr uint32_t kFrameEnd = 65535;         // y offset + height
constexpr uint32_t kShadingLines = 8192;      // lines of a shading buffer
constexpr uint32_t kShadingColumnUnit = 16;   // the shading window counts columns in 16s
constexpr uint32_t kLastShadingOffset = 8190; // leaves the window at least two lines
constexpr uint32_t kWindowStep = 32;
constexpr int32_t kNotOnWindowStep = -7080;

void writeUInt(SoloAreaGray8& applet, Qv key, uint32_t value) {
    applet.qv().write(key, &value, 0, FG_TYPE_UINT32);
}

void writeBothDrams(SoloAreaGray8& applet, Qv first, Qv second, uint32_t value) {
    writeUInt(applet, first, value);
    writeUInt(applet, second, value);
}

// The shading buffers read the part of the region that they hold; every
// change of the region places the whole window again, so a smaller y offset
// gives back the lines a larger one took.
void writeShadingWindow(SoloAreaGray8& applet) {
    const ProcessCache& roi = applet.cameras[0].cache;
    const auto x = static_cast<uint32_t>(roi.imagePath().FG_XOFFSET);
    const auto y = static_cast<uint32_t>(roi.imagePath().FG_YOFFSET);
    const auto width = static_cast<uint32_t>(roi.imagePath().FG_WIDTH);
    const auto height = static_cast<uint32_t>(roi.imagePath().FG_HEIGHT);
    const uint32_t xOffset = std::min(x, kLineEnd - 64) / kShadingColumnUnit;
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
        writeUInt(applet, buffer.xLength, xLength);
        writeUInt(applet, buffer.xOffset, xOffset);
        writeUInt(applet, buffer.yLength, yLength);
        writeUInt(applet, buffer.yOffset, yOffset);
        writeUInt(applet, buffer.update, 1);
    }
}

// One setter of the region: check against the other cells, store, write both
// DRAMs and the shading window, then move the partner's maximum.
void setRegion(Applet& base, const ParameterAccess& access, int32_t ImagePathCells::*cell, bool onWindowStep,
               uint32_t minimum, uint32_t end, int32_t ImagePathCells::*partner, Qv dram0, Qv dram1,
               Param partnerParam) {
    SoloAreaGray8& applet = gray8(base);
    ImagePathCells& cache = applet.cameras[0].cache.imagePath();
    kelo::applet::runSetter(access, [&](Rollback& rollback) {
        const uint32_t value = access.read<uint32_t>();
        const auto other = static_cast<uint32_t>(cache.*partner);
        kelo::applet::requireRange(value, minimum, end - std::min(other, end));
        if (onWindowStep && value % kWindowStep != 0) {
            throw kNotOnWindowStep;
        }
        rollback.store(cache.*cell, static_cast<int32_t>(value));
        writeBothDrams(applet, dram0, dram1, value);
        writeShadingWindow(applet);
        setParameterMaximum(applet, applet.camera(0), partnerParam, end - value);
    });
}

void setWidth(Applet& applet, int32_t, const ParameterAccess& access) {
    setRegion(applet, access, &ImagePathCells::FG_WIDTH, true, 64, kLineEnd, &ImagePathCells::FG_XOFFSET,
              Qv::Process0_Buffer_0_DRAM_A_0_XLength, Qv::Process0_Buffer_0_DRAM_A_1_XLength, Param::FG_XOFFSET);
}
void setHeight(Applet& applet, int32_t, const ParameterAccess& access) {
    setRegion(applet, access, &ImagePathCells::FG_HEIGHT, false, 2, kFrameEnd, &ImagePathCells::FG_YOFFSET,
              Qv::Process0_Buffer_0_DRAM_A_0_YLength, Qv::Process0_Buffer_0_DRAM_A_1_YLength, Param::FG_YOFFSET);
}
void setXOffset(Applet& applet, int32_t, const ParameterAccess& access) {
    setRegion(applet, access, &ImagePathCells::FG_XOFFSET, true, 0, kLineEnd, &ImagePathCells::FG_WIDTH,
              Qv::Process0_Buffer_0_DRAM_A_0_XOffset, Qv::Process0_Buffer_0_DRAM_A_1_XOffset, Param::FG_WIDTH);
}
void setYOffset(Applet& applet, int32_t, const ParameterAccess& access) {
    setRegion(applet, access, &ImagePathCells::FG_YOFFSET, false, 0, kFrameEnd, &ImagePathCells::FG_HEIGHT,
              Qv::Process0_Buffer_0_DRAM_A_0_YOffset, Qv::Process0_Buffer_0_DRAM_A_1_YOffset, Param::FG_HEIGHT);
}

constexpr ValueNames kOnOff{onOffRows};

// ---- own cells: a value of rows, written to one QV parameter ----------------------

template <int32_t SoloAreaGray8::*Cell, const ValueNames& Rows, Qv Key>
void setOwnName(Applet& base, int32_t, const ParameterAccess& access) {
    SoloAreaGray8& applet = gray8(base);
    kelo::applet::runSetter(access, [&](Rollback& rollback) {
        const int32_t value = access.read<int32_t>();
        requireValueName(Rows, value);
        rollback.store(applet.*Cell, value);
        writeUInt(applet, Key, static_cast<uint32_t>(value));
    });
}

template <int32_t SoloAreaGray8::*Cell> void getOwn(Applet& applet, int32_t, const ParameterAccess& access) {
    requireOut(access);
    access.write(gray8(applet).*Cell);
}

// ---- shading parameters: the engine validates, stores and writes ------------------

void engineResult(const ParameterAccess& access, int32_t code) {
    if (code != 0 && access.throwOnError) {
        throw code;
    }
}

// A setting the engine stores and writes, in a setter frame: the engine puts
// back its own setting when a write fails, the frame the design values the
// call wrote before it.
template <typename Call> void engineSetting(const ParameterAccess& access, Call&& call) {
    kelo::applet::runSetter(access, [&](Rollback&) {
        if (const int32_t code = call(); code != 0) {
            throw code;
        }
    });
}

void setShadingEnable(Applet& applet, int32_t, const ParameterAccess& access) {
    engineSetting(access, [&] { return gray8(applet).shading.setEnable(access.read<int32_t>()); });
}
void setDeadPixelInterpolation(Applet& applet, int32_t, const ParameterAccess& access) {
    engineSetting(access,
                  [&] { return gray8(applet).shading.setDeadPixelInterpolationEnable(access.read<int32_t>()); });
}

// A name that a configuration file could not give back under the
// parameter's key is refused.
template <Param Key, int32_t (kelo::shading::ShadingEngine::*Set)(const char*) noexcept>
void setReferenceImage(Applet& applet, int32_t, const ParameterAccess& access) {
    int32_t code = 0;
    try {
        kelo::applet::requireStoredText(kelo::features::nameOf(Key), access.text(),
                                        kelo::features::kConfigurationTextLimit);
        code = (gray8(applet).shading.*Set)(access.text());
    } catch (int32_t refused) {
        code = refused;
    }
    engineResult(access, code);
}
template <std::string (kelo::shading::ShadingEngine::*Get)() const>
void getReferenceImage(Applet& applet, int32_t, const ParameterAccess& access) {
    requireOut(access);
    access.writeText((gray8(applet).shading.*Get)());
}

// The normalization value is the user's only in the custom mode.
void setGainCorrectionMode(Applet& applet, int32_t, const ParameterAccess& access) {
    const int32_t mode = access.read<int32_t>();
    const int32_t code = gray8(applet).shading.setGainCorrectionMode(mode);
    if (code == 0) {
        kelo::applet::setNodeAccess(applet.parameterNodeIndex, 0, idOf(Param::FG_SHADING_GAIN_NORMALIZATION_VALUE),
                                    gray8(applet).shading.gainNormalizationWritable() ? PI_ACCESS_RW : PI_ACCESS_RO);
    }
    engineResult(access, code);
}
// A configuration file holds the value that its load leaves: the load ends
// with the apply, which measures the value afresh in the maximum and mean
// modes, also where the names changed after the last apply.
void getGainNormalization(Applet& base, int32_t, const ParameterAccess& access) {
    requireOut(access);
    const SoloAreaGray8& applet = gray8(base);
    access.write(applet.savingConfiguration ? applet.shading.gainNormalizationValueAfterApply()
                                            : applet.shading.gainNormalizationValue());
}
void setGainNormalization(Applet& applet, int32_t, const ParameterAccess& access) {
    engineResult(access, gray8(applet).shading.setGainNormalizationValue(access.read<double>()));
}
void setDeadPixelThreshold(Applet& applet, int32_t, const ParameterAccess& access) {
    engineSetting(access, [&] { return gray8(applet).shading.setDeadPixelThreshold(access.read<uint32_t>()); });
}
// The apply is an action: it loads coefficients, which writing back an older
// load value would start again.
void setApplySettings(Applet& applet, int32_t, const ParameterAccess& access) {
    engineResult(access, gray8(applet).shading.setApplySettings(access.read<int32_t>()));
}

template <auto Get> void getShading(Applet& applet, int32_t, const ParameterAccess& access) {
    requireOut(access);
    access.write((gray8(applet).shading.*Get)());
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
    handlerRow(Param::FG_SHADING_ENABLE, &setShadingEnable, &getShading<&kelo::shading::ShadingEngine::enable>),
    handlerRow(Param::FG_SHADING_DEAD_PIXEL_INTERPOLATION_ENABLE, &setDeadPixelInterpolation,
               &getShading<&kelo::shading::ShadingEngine::deadPixelInterpolationEnable>),
    handlerRow(Param::FG_SHADING_BLACK_FILENAME,
               &setReferenceImage<Param::FG_SHADING_BLACK_FILENAME, &kelo::shading::ShadingEngine::setBlackFileName>,
               &getReferenceImage<&kelo::shading::ShadingEngine::blackFileName>),
    handlerRow(Param::FG_SHADING_GRAY_FILENAME,
               &setReferenceImage<Param::FG_SHADING_GRAY_FILENAME, &kelo::shading::ShadingEngine::setGrayFileName>,
               &getReferenceImage<&kelo::shading::ShadingEngine::grayFileName>),
    handlerRow(Param::FG_SHADING_GAIN_CORRECTION_MODE, &setGainCorrectionMode,
               &getShading<&kelo::shading::ShadingEngine::gainCorrectionMode>),
    handlerRow(Param::FG_SHADING_GAIN_NORMALIZATION_VALUE, &setGainNormalization, &getGainNormalization),
    handlerRow(Param::FG_SHADING_DEAD_PIXEL_INTERPOLATION_THRESHOLD, &setDeadPixelThreshold,
               &getShading<&kelo::shading::ShadingEngine::deadPixelThreshold>),
    handlerRow(Param::FG_SHADING_APPLY_SETTINGS, &setApplySettings,
               &getShading<&kelo::shading::ShadingEngine::applySettingsValue>),
};

} // namespace

uint32_t bufferFillLevel(Applet& base, int32_t) {
    SoloAreaGray8& applet = gray8(base);
    uint32_t first = 0;
    uint32_t second = 0;
    applet.qv().read(Qv::Process0_Buffer_0_DRAM_A_0_FillLevel, &first, 0, FG_TYPE_UINT32);
    applet.qv().read(Qv::Process0_Buffer_0_DRAM_A_1_FillLevel, &second, 0, FG_TYPE_UINT32);
    return std::max(first, second);
}

// The window's rows take the place of the image path's.
std::span<const kelo::features::HandlerRow> ownHandlers() {
    return kRows;
}

// ---- the design's side of shading -----------------------------------------------------

namespace {

constexpr Qv kCoefficientFiles[kelo::shading::kImagesPerBuffer][kelo::shading::kImagesPerBuffer] = {
    {Qv::Process0_Shading_ShadingBuffer_0_CoefficientFile0, Qv::Process0_Shading_ShadingBuffer_0_CoefficientFile1},
    {Qv::Process0_Shading_ShadingBuffer_1_CoefficientFile0, Qv::Process0_Shading_ShadingBuffer_1_CoefficientFile1},
};
constexpr Qv kLoadCoefficients[kelo::shading::kImagesPerBuffer] = {
    Qv::Process0_Shading_ShadingBuffer_0_LoadCoefficients,
    Qv::Process0_Shading_ShadingBuffer_1_LoadCoefficients,
};

bool isBuffer(int32_t index) {
    return index >= 0 && index < kelo::shading::kImagesPerBuffer;
}

} // namespace

int32_t ShadingDesign::write(Qv key, const void* value, int32_t valueType) noexcept {
    try {
        qv.write(key, value, 0, valueType);
        return 0;
    } catch (int32_t code) {
        return code;
    } catch (...) {
        return FG_ERROR_SHADING_BUFFER;
    }
}

int32_t ShadingDesign::writeCoefficientFileName(int32_t buffer, int32_t image, const char* fileName) noexcept {
    if (!isBuffer(buffer) || !isBuffer(image)) {
        return FG_ERROR_INVALID_PARAMETER;
    }
    return write(kCoefficientFiles[buffer][image], fileName, FG_TYPE_CHAR_BUFFER);
}

int32_t ShadingDesign::loadCoefficients(int32_t buffer) noexcept {
    if (!isBuffer(buffer)) {
        return FG_ERROR_INVALID_PARAMETER;
    }
    const uint32_t one = 1;
    return write(kLoadCoefficients[buffer], &one, FG_TYPE_UINT32);
}

int32_t ShadingDesign::selectShadedPath(bool shaded) noexcept {
    const uint32_t source = shaded ? 1 : 0;
    const uint32_t trash = shaded ? 0 : 1;
    const int32_t code = write(Qv::Process0_Shading_EnableShading_SelectSource, &source, FG_TYPE_UINT32);
    return code != 0 ? code : write(Qv::Process0_Shading_VirtualTrash_Enable_Value, &trash, FG_TYPE_UINT32);
}

int32_t ShadingDesign::enableDeadPixelReplacement(int32_t enable) noexcept {
    const auto value = static_cast<uint32_t>(enable);
    return write(Qv::Process0_NoiseFilter_EnableDeadPixelReplacement_Value, &value, FG_TYPE_UINT32);
}

// ---- the wrapper ------------------------------------------------------------------------

SoloAreaGray8::SoloAreaGray8(const kelo::core::AppletDescriptor& descriptor)
    : Applet(descriptor, appletProfile()), shadingDesign(*this, qvIds), shading(shadingDesign) {
    // The per-pixel line calls of the held handle store without the slots.
    routeShadingLinesTo(&shading.lineTarget());
}

void SoloAreaGray8::resolveQvParameterIds() {
    Applet::resolveQvParameterIds();
    // Every write of a coefficient load loads the files: an apply that fails
    // later never writes one back.
    for (const Qv key : kLoadCoefficients) {
        const int32_t id = qv().idOf(key);
        if (id > 0) {
            designValues().markEveryWritePulses(id);
        }
    }
}

void SoloAreaGray8::prepareCameraProcesses() {
    // The family's start of the camera: simulator values, the pixel-frequency
    // limit, the trigger outputs parked and restored around the queue's reset.
    Applet::prepareCameraProcesses();
    // Only the custom gain-correction mode opens the normalization value.
    kelo::applet::setNodeAccess(parameterNodeIndex, 0, idOf(Param::FG_SHADING_GAIN_NORMALIZATION_VALUE), PI_ACCESS_RO);
}

// ---- configuration files ----------------------------------------------------------------

void SoloAreaGray8::copyShadingSettingsToCells() {
    shadingCells.enable = shading.enable();
    shadingCells.deadPixelInterpolationEnable = shading.deadPixelInterpolationEnable();
    shadingCells.blackFileName = shading.blackFileName();
    shadingCells.grayFileName = shading.grayFileName();
    shadingCells.gainCorrectionMode = shading.gainCorrectionMode();
    shadingCells.gainNormalizationValue = shading.gainNormalizationValue();
    shadingCells.deadPixelThreshold = static_cast<int32_t>(shading.deadPixelThreshold());
}

void SoloAreaGray8::writeParameters(Fg_ConfigFileParser& parser) {
    try {
        copyShadingSettingsToCells();
    } catch (...) {
        // Only copying a name can fail; the getters still give every value.
    }
    // The value the file's load will leave (see the getter), also where the
    // getter fails and the cell is saved.
    shadingCells.gainNormalizationValue = shading.gainNormalizationValueAfterApply();
    struct Saving {
        bool& flag;
        explicit Saving(bool& flag) : flag(flag) { flag = true; }
        ~Saving() { flag = false; }
    } saving(savingConfiguration);
    Applet::writeParameters(parser);
}

bool SoloAreaGray8::readParameters(Fg_ConfigFileParser& parser) {
    try {
        copyShadingSettingsToCells();
    } catch (...) {
        return false;
    }
    return Applet::readParameters(parser);
}

bool SoloAreaGray8::afterLoad() {
    // The settings that were only cached go to the engine together, each
    // setter refusing what it would refuse from a caller (the previous value
    // then stays); the apply then computes the coefficients from them.
    const auto quietly = [&](Param p, const void* value) {
        const kelo::core::ParameterRow* row = findRow(idOf(p), 0);
        if (row == nullptr || !row->set) {
            return true;
        }
        kelo::core::ParameterAccess access;
        access.value = const_cast<void*>(value);
        access.form = row->form;
        access.throwOnError = true;
        try {
            row->set(access);
            return true;
        } catch (...) {
            return false;
        }
    };
    const uint32_t threshold = static_cast<uint32_t>(shadingCells.deadPixelThreshold);
    const int32_t apply = 1;
    const double normalizationBefore = shading.gainNormalizationValue();
    bool shadingAccepted = quietly(Param::FG_SHADING_BLACK_FILENAME, shadingCells.blackFileName.c_str());
    shadingAccepted = quietly(Param::FG_SHADING_GRAY_FILENAME, shadingCells.grayFileName.c_str()) && shadingAccepted;
    shadingAccepted =
        quietly(Param::FG_SHADING_GAIN_CORRECTION_MODE, &shadingCells.gainCorrectionMode) && shadingAccepted;
    // The mode fixes the normalization value; the file's value is the one in
    // force all the same, as the file was saved with it. A value the setter
    // refuses leaves the one in force before the load, which the mode just
    // replaced.
    if (!quietly(Param::FG_SHADING_GAIN_NORMALIZATION_VALUE, &shadingCells.gainNormalizationValue)) {
        shading.setGainNormalizationValue(normalizationBefore);
        shadingAccepted = false;
    }
    shadingAccepted = quietly(Param::FG_SHADING_DEAD_PIXEL_INTERPOLATION_THRESHOLD, &threshold) && shadingAccepted;
    shadingAccepted =
        quietly(Param::FG_SHADING_DEAD_PIXEL_INTERPOLATION_ENABLE, &shadingCells.deadPixelInterpolationEnable) &&
        shadingAccepted;
    // A failing apply does not fail the load.
    quietly(Param::FG_SHADING_APPLY_SETTINGS, &apply);
    return shadingAccepted;
}

// ---- the Shad_* calls -------------------------------------------------------------------

namespace {

kelo::shading::ShadingHandle* handleOf(uintptr_t value) {
    return reinterpret_cast<kelo::shading::ShadingHandle*>(value);
}

// The callers pass 32-bit integers widened to the argument's width.
int32_t int32Of(uintptr_t value) {
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

} // namespace

template <typename Call> int32_t SoloAreaGray8::shadingCall(Call&& call) noexcept {
    try {
        kelo::templates::platform::CriticalSectionGuard guard(&wrapperLock());
        return call();
    } catch (...) {
        return FG_ERROR_INVALID_PARAMETER;
    }
}

// The line calls touch only the engine's handle records and buffers, under
// the engine's own lock, and never reach the design: they take no wrapper
// lock (one lock a call, as the application makes one call per pixel).
template <typename Call> int32_t SoloAreaGray8::engineOnlyCall(Call&& call) noexcept {
    try {
        return call();
    } catch (...) {
        return FG_ERROR_INVALID_PARAMETER;
    }
}

void* SoloAreaGray8::allocShading(uintptr_t, uintptr_t dma, uintptr_t) {
    kelo::shading::ShadingHandle* handle = nullptr;
    shadingCall([&] {
        handle = shading.createHandle(uint64_t{dma});
        return 0;
    });
    return handle;
}

int32_t SoloAreaGray8::freeShading(uintptr_t handle, uintptr_t, uintptr_t) {
    return shadingCall([&] { return shading.freeHandle(handleOf(handle)); });
}

int32_t SoloAreaGray8::setSubValueLine(uintptr_t handle, uintptr_t x, uintptr_t channel, float value) {
    return engineOnlyCall([&] { return shading.setSubValue(handleOf(handle), int32Of(x), int32Of(channel), value); });
}

int32_t SoloAreaGray8::setMultValueLine(uintptr_t handle, uintptr_t x, uintptr_t channel, float value) {
    return engineOnlyCall([&] { return shading.setMultValue(handleOf(handle), int32Of(x), int32Of(channel), value); });
}

int32_t SoloAreaGray8::setFixedPatternNoiseLine(uintptr_t handle, uintptr_t x, uintptr_t channel, int32_t value) {
    return engineOnlyCall(
        [&] { return shading.setFixedPatternNoise(handleOf(handle), int32Of(x), int32Of(channel), value); });
}

int32_t SoloAreaGray8::getMaxLine(uintptr_t handle, uintptr_t, uintptr_t) {
    return engineOnlyCall([&] { return shading.getMaxLine(handleOf(handle)); });
}

int32_t SoloAreaGray8::getShadingAccess(uintptr_t handle, uintptr_t, uintptr_t) {
    return shadingCall([&] { return shading.getAccess(handleOf(handle)); });
}

int32_t SoloAreaGray8::freeShadingAccess(uintptr_t handle, uintptr_t, uintptr_t) {
    return shadingCall([&] { return shading.freeAccess(handleOf(handle)); });
}

int32_t SoloAreaGray8::writeActLine(uintptr_t handle, uintptr_t line, uintptr_t) {
    return engineOnlyCall([&] { return shading.writeActLine(handleOf(handle), int32Of(line)); });
}

} // namespace kelo::soloareagray8
