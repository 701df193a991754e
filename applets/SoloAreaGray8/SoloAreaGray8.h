// SoloAreaGray8: one 8-bit gray area-scan camera (process 0, DMA 0,
// port A) whose trigger block is process 1, on the older runtime. The
// applet base does most of the work; this applet adds the shading
// correction behind the Shad_* calls, the region of interest that also places
// the shading window, the noise filter, its lookup-table runs and the routing
// of the trigger block's twelve output sources.
#pragma once

#include "ParameterTables.h"

#include <features/families/ComposedApplet.h>

#include <kelo/shading/Shading.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace kelo::soloareagray8 {

using kelo::features::ImagePathCells;

inline constexpr int32_t kCameraCount = 1;
inline constexpr int32_t kLutEntries = 256;
inline constexpr size_t kOutputCount = 8;

#include <features/framework/AppletDeclarations.inc>

std::span<const kelo::features::HandlerRow> ownHandlers();
// The shading parameters' rows (Shading.cpp), part of ownHandlers().
std::span<const kelo::features::HandlerRow> shadingHandlers();
// The image buffer spans two DRAM banks; the fuller one is its fill level.
uint32_t bufferFillLevel(kelo::features::Applet& applet, const kelo::features::Camera& camera);

// The design's shading parameters (its camera's, process 0), as the shading
// engine writes them on the DMA it names. The SDK's result codes come back
// unchanged.
class ShadingDesign final : public kelo::shading::DesignWriter {
  public:
    ShadingDesign(kelo::core::FgQvWrapper& wrapper, std::span<const int32_t> ids) : qv(wrapper, ids) {}

    int32_t writeCoefficientFileName(uint32_t dma, int32_t buffer, int32_t image,
                                     const char* fileName) noexcept override;
    int32_t loadCoefficients(uint32_t dma, int32_t buffer) noexcept override;
    int32_t selectShadedPath(uint32_t dma, bool shaded) noexcept override;
    int32_t enableDeadPixelReplacement(uint32_t dma, int32_t enable) noexcept override;

  private:
    int32_t write(uint32_t dma, Qv key, const void* value, int32_t valueType) noexcept;

    QvAccess qv;
};

// The shading settings as a configuration load stores them before the apply
// at its end puts them in force together.
struct ShadingCells {
    int32_t enable = 0;
    int32_t deadPixelInterpolationEnable = 0;
    std::string blackFileName;
    std::string grayFileName;
    int32_t gainCorrectionMode = 0;
    double gainNormalizationValue = 255.0;
    int32_t deadPixelThreshold = 0;
};

class SoloAreaGray8 final : public kelo::features::Applet {
  public:
    explicit SoloAreaGray8(const kelo::core::AppletDescriptor& descriptor);

    QvAccess qv() { return QvAccess(*this, qvIds); }

    // ---- start-up: the coefficient loads marked as pulses; the family's
    // start of the camera, then the normalization value read-only.
    void resolveQvParameterIds() override;
    void prepareCameraProcesses() override;

    // ---- configuration files: the shading settings travel through their
    // cells; a load that applied its section ends with the apply.
    void writeParameters(Fg_ConfigFileParser& parser) override;
    bool readParameters(Fg_ConfigFileParser& parser) override;

    // ---- the Shad_* calls, under the wrapper lock ------------------------
    void* allocShading(uintptr_t a, uintptr_t b, uintptr_t c) override;
    int32_t freeShading(uintptr_t a, uintptr_t b, uintptr_t c) override;
    int32_t setSubValueLine(uintptr_t a, uintptr_t b, uintptr_t c, float value) override;
    int32_t setMultValueLine(uintptr_t a, uintptr_t b, uintptr_t c, float value) override;
    int32_t setFixedPatternNoiseLine(uintptr_t a, uintptr_t b, uintptr_t c, int32_t value) override;
    int32_t getMaxLine(uintptr_t a, uintptr_t b, uintptr_t c) override;
    int32_t getShadingAccess(uintptr_t a, uintptr_t b, uintptr_t c) override;
    int32_t freeShadingAccess(uintptr_t a, uintptr_t b, uintptr_t c) override;
    int32_t writeActLine(uintptr_t a, uintptr_t b, uintptr_t c) override;

    int32_t noiseFilter = 0;
    std::array<int32_t, kOutputCount> triggerOutputSelect{};
    ShadingCells shadingCells;
    // While a configuration file is written: the normalization value's
    // getter then gives the value the file's load will leave.
    bool savingConfiguration = false;
    ShadingDesign shadingDesign;
    kelo::shading::ShadingEngine shading;

  protected:
    bool afterLoad(const kelo::features::Camera& camera) override;

  private:
    // Runs a shading call under the wrapper lock; a lock that cannot be
    // taken gives -2070.
    template <typename Call> int32_t shadingCall(Call&& call) noexcept;
    // Runs a call that only the engine's lock guards.
    template <typename Call> int32_t engineOnlyCall(Call&& call) noexcept;
    void copyShadingSettingsToCells();
};

inline SoloAreaGray8& gray8(kelo::features::Applet& applet) {
    return static_cast<SoloAreaGray8&>(applet);
}

} // namespace kelo::soloareagray8
