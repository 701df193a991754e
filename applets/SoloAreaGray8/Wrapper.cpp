// SoloAreaGray8's wrapper: its start values, the start-up set-up of the
// simulator and the trigger block, the configuration sections around the
// shading settings, and the Shad_* calls bound to the shading engine.
#include "FgQvWrapperImpl.h"

#include <features/framework/ParameterRanges.h>

#include <kelo/templates/platform/CriticalSection.h>

namespace kelo::soloareagray8 {

using kelo::features::idOf;
using kelo::features::Param;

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

FgQvWrapperImpl::FgQvWrapperImpl(const kelo::core::AppletDescriptor& descriptor)
    : Applet(descriptor, appletProfile()), shadingDesign(*this, qvIds), shading(shadingDesign) {}

void FgQvWrapperImpl::prepareCameraProcesses() {
    // The family's start of the camera: simulator values, the pixel-frequency
    // limit, the trigger outputs parked and restored around the queue's reset.
    Applet::prepareCameraProcesses();
    // Only the custom gain-correction mode opens the normalization value.
    kelo::applet::setNodeAccess(parameterNodeIndex, 0, idOf(Param::FG_SHADING_GAIN_NORMALIZATION_VALUE), PI_ACCESS_RO);
}

// ---- configuration files ----------------------------------------------------------------

void FgQvWrapperImpl::copyShadingSettingsToCells() {
    shadingCells.enable = shading.enable();
    shadingCells.deadPixelInterpolationEnable = shading.deadPixelInterpolationEnable();
    shadingCells.blackFileName = shading.blackFileName();
    shadingCells.grayFileName = shading.grayFileName();
    shadingCells.gainCorrectionMode = shading.gainCorrectionMode();
    shadingCells.gainNormalizationValue = shading.gainNormalizationValue();
    shadingCells.deadPixelThreshold = static_cast<int32_t>(shading.deadPixelThreshold());
}

void FgQvWrapperImpl::writeParameters(Fg_ConfigFileParser& parser) {
    try {
        copyShadingSettingsToCells();
    } catch (...) {
        // Only copying a name can fail; the getters still give every value.
    }
    Applet::writeParameters(parser);
}

bool FgQvWrapperImpl::readParameters(Fg_ConfigFileParser& parser) {
    try {
        copyShadingSettingsToCells();
    } catch (...) {
        return false;
    }
    const bool accepted = Applet::readParameters(parser);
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
    bool shadingAccepted = quietly(Param::FG_SHADING_BLACK_FILENAME, shadingCells.blackFileName.c_str());
    shadingAccepted = quietly(Param::FG_SHADING_GRAY_FILENAME, shadingCells.grayFileName.c_str()) && shadingAccepted;
    shadingAccepted =
        quietly(Param::FG_SHADING_GAIN_CORRECTION_MODE, &shadingCells.gainCorrectionMode) && shadingAccepted;
    // The mode fixes the normalization value; the file's value is the one in
    // force all the same, as the file was saved with it.
    shadingAccepted =
        quietly(Param::FG_SHADING_GAIN_NORMALIZATION_VALUE, &shadingCells.gainNormalizationValue) && shadingAccepted;
    shadingAccepted = quietly(Param::FG_SHADING_DEAD_PIXEL_INTERPOLATION_THRESHOLD, &threshold) && shadingAccepted;
    shadingAccepted =
        quietly(Param::FG_SHADING_DEAD_PIXEL_INTERPOLATION_ENABLE, &shadingCells.deadPixelInterpolationEnable) &&
        shadingAccepted;
    // A failing apply does not fail the load.
    quietly(Param::FG_SHADING_APPLY_SETTINGS, &apply);
    return accepted && shadingAccepted;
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

template <typename Call> int32_t FgQvWrapperImpl::shadingCall(Call&& call) noexcept {
    try {
        kelo::templates::platform::CriticalSectionGuard guard(&wrapperLock());
        return call();
    } catch (...) {
        return FG_ERROR_INVALID_PARAMETER;
    }
}

void* FgQvWrapperImpl::allocShading(uintptr_t, uintptr_t dma, uintptr_t) {
    kelo::shading::ShadingHandle* handle = nullptr;
    shadingCall([&] {
        handle = shading.createHandle(static_cast<uint32_t>(dma));
        return 0;
    });
    return handle;
}

int32_t FgQvWrapperImpl::freeShading(uintptr_t handle, uintptr_t, uintptr_t) {
    return shadingCall([&] { return shading.freeHandle(handleOf(handle)); });
}

int32_t FgQvWrapperImpl::setSubValueLine(uintptr_t handle, uintptr_t x, uintptr_t channel, float value) {
    return shadingCall([&] { return shading.setSubValue(handleOf(handle), int32Of(x), int32Of(channel), value); });
}

int32_t FgQvWrapperImpl::setMultValueLine(uintptr_t handle, uintptr_t x, uintptr_t channel, float value) {
    return shadingCall([&] { return shading.setMultValue(handleOf(handle), int32Of(x), int32Of(channel), value); });
}

int32_t FgQvWrapperImpl::setFixedPatternNoiseLine(uintptr_t handle, uintptr_t x, uintptr_t channel, int32_t value) {
    return shadingCall(
        [&] { return shading.setFixedPatternNoise(handleOf(handle), int32Of(x), int32Of(channel), value); });
}

int32_t FgQvWrapperImpl::getMaxLine(uintptr_t handle, uintptr_t, uintptr_t) {
    return shadingCall([&] { return shading.getMaxLine(handleOf(handle)); });
}

int32_t FgQvWrapperImpl::getShadingAccess(uintptr_t handle, uintptr_t, uintptr_t) {
    return shadingCall([&] { return shading.getAccess(handleOf(handle)); });
}

int32_t FgQvWrapperImpl::freeShadingAccess(uintptr_t handle, uintptr_t, uintptr_t) {
    return shadingCall([&] { return shading.freeAccess(handleOf(handle)); });
}

int32_t FgQvWrapperImpl::writeActLine(uintptr_t handle, uintptr_t line, uintptr_t) {
    return shadingCall([&] { return shading.writeActLine(handleOf(handle), int32Of(line)); });
}

} // namespace kelo::soloareagray8
