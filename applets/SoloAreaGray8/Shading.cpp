// SoloAreaGray8's shading correction: its parameters bound to the shading
// engine, the design's side of the engine, the start-up set-up, the
// configuration sections around the shading settings, and the Shad_* calls.
#include "SoloAreaGray8.h"

#include <features/families/ComposedApplet.h>
#include <features/framework/CellHandlers.h>
#include <features/framework/ParameterRanges.h>

#include <kelo/templates/platform/CriticalSection.h>

namespace kelo::soloareagray8 {

#include <features/framework/OwnHandlerNames.inc>

namespace {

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
    kelo::features::runSetter(access, [&](Rollback&) {
        if (const int32_t code = call(); code != 0) {
            throw code;
        }
    });
}

void setShadingEnable(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    engineSetting(access, [&] { return gray8(applet).shading.setEnable(camera.dma, access.read<int32_t>()); });
}
void setDeadPixelInterpolation(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    engineSetting(access, [&] {
        return gray8(applet).shading.setDeadPixelInterpolationEnable(camera.dma, access.read<int32_t>());
    });
}

// A name that a configuration file could not give back under the
// parameter's key is refused.
template <Param Key, int32_t (kelo::shading::ShadingEngine::*Set)(const char*) noexcept>
void setReferenceImage(Applet& applet, const Camera&, const ParameterAccess& access) {
    int32_t code = 0;
    try {
        kelo::features::requireStoredText(kelo::features::nameOf(Key), access.text(),
                                          kelo::features::kConfigurationTextLimit);
        code = (gray8(applet).shading.*Set)(access.text());
    } catch (int32_t refused) {
        code = refused;
    }
    engineResult(access, code);
}
template <std::string (kelo::shading::ShadingEngine::*Get)() const>
void getReferenceImage(Applet& applet, const Camera&, const ParameterAccess& access) {
    requireOut(access);
    access.writeText((gray8(applet).shading.*Get)());
}

// The normalization value is the user's only in the custom mode.
void setGainCorrectionMode(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    const int32_t mode = access.read<int32_t>();
    const int32_t code = gray8(applet).shading.setGainCorrectionMode(mode);
    if (code == 0) {
        kelo::features::setNodeAccess(applet.parameterNodeIndex, camera.index,
                                      idOf(Param::FG_SHADING_GAIN_NORMALIZATION_VALUE),
                                      gray8(applet).shading.gainNormalizationWritable() ? PI_ACCESS_RW : PI_ACCESS_RO);
    }
    engineResult(access, code);
}
// A configuration file holds the value that its load leaves: the load ends
// with the apply, which measures the value afresh in the maximum and mean
// modes, also where the names changed after the last apply.
void getGainNormalization(Applet& base, const Camera&, const ParameterAccess& access) {
    requireOut(access);
    const SoloAreaGray8& applet = gray8(base);
    access.write(applet.savingConfiguration ? applet.shading.gainNormalizationValueAfterApply()
                                            : applet.shading.gainNormalizationValue());
}
void setGainNormalization(Applet& applet, const Camera&, const ParameterAccess& access) {
    engineResult(access, gray8(applet).shading.setGainNormalizationValue(access.read<double>()));
}
void setDeadPixelThreshold(Applet& applet, const Camera&, const ParameterAccess& access) {
    engineSetting(access, [&] { return gray8(applet).shading.setDeadPixelThreshold(access.read<uint32_t>()); });
}
// The apply is an action: it loads coefficients, which writing back an older
// load value would start again.
void setApplySettings(Applet& applet, const Camera& camera, const ParameterAccess& access) {
    engineResult(access, gray8(applet).shading.setApplySettings(camera.dma, access.read<int32_t>()));
}

template <auto Get> void getShading(Applet& applet, const Camera&, const ParameterAccess& access) {
    requireOut(access);
    access.write((gray8(applet).shading.*Get)());
}

// ---- the rows ---------------------------------------------------------------------

constexpr HandlerRow kShadingRows[] = {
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

std::span<const kelo::features::HandlerRow> shadingHandlers() {
    return kShadingRows;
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

int32_t ShadingDesign::write(uint32_t dma, Qv key, const void* value, int32_t valueType) noexcept {
    try {
        qv.write(key, value, dma, valueType);
        return 0;
    } catch (int32_t code) {
        return code;
    } catch (...) {
        return FG_ERROR_SHADING_BUFFER;
    }
}

int32_t ShadingDesign::writeCoefficientFileName(uint32_t dma, int32_t buffer, int32_t image,
                                                const char* fileName) noexcept {
    if (!isBuffer(buffer) || !isBuffer(image)) {
        return FG_ERROR_INVALID_PARAMETER;
    }
    return write(dma, kCoefficientFiles[buffer][image], fileName, FG_TYPE_CHAR_BUFFER);
}

int32_t ShadingDesign::loadCoefficients(uint32_t dma, int32_t buffer) noexcept {
    if (!isBuffer(buffer)) {
        return FG_ERROR_INVALID_PARAMETER;
    }
    const uint32_t one = 1;
    return write(dma, kLoadCoefficients[buffer], &one, FG_TYPE_UINT32);
}

int32_t ShadingDesign::selectShadedPath(uint32_t dma, bool shaded) noexcept {
    const uint32_t source = shaded ? 1 : 0;
    const uint32_t trash = shaded ? 0 : 1;
    const int32_t code = write(dma, Qv::Process0_Shading_EnableShading_SelectSource, &source, FG_TYPE_UINT32);
    return code != 0 ? code : write(dma, Qv::Process0_Shading_VirtualTrash_Enable_Value, &trash, FG_TYPE_UINT32);
}

int32_t ShadingDesign::enableDeadPixelReplacement(uint32_t dma, int32_t enable) noexcept {
    const auto value = static_cast<uint32_t>(enable);
    return write(dma, Qv::Process0_NoiseFilter_EnableDeadPixelReplacement_Value, &value, FG_TYPE_UINT32);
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
    for (int32_t port = 0; port < cameraCount(); ++port) {
        kelo::features::setNodeAccess(parameterNodeIndex, port, idOf(Param::FG_SHADING_GAIN_NORMALIZATION_VALUE),
                                      PI_ACCESS_RO);
    }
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

bool SoloAreaGray8::afterLoad(const Camera& camera) {
    // The settings that were only cached go to the engine together, each
    // setter refusing what it would refuse from a caller (the previous value
    // then stays); the apply then computes the coefficients from them.
    const auto quietly = [&](Param p, const void* value) {
        const kelo::core::ParameterRow* row = findRow(idOf(p), camera.process);
        if (row == nullptr || !row->set) {
            return true;
        }
        kelo::core::ParameterAccess access;
        access.process = camera.process;
        access.dma = camera.dma;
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
