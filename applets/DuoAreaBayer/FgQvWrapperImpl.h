// DuoAreaBayer's wrapper: two Bayer area-scan cameras (processes 0 and 1,
// DMA 0 and 1, ports A and B) and the trigger block they share (process 2).
#pragma once

#include "ParameterTables.h"
#include "ProcessCache.h"
#include "QvTables.h"

#include <kelo/applet/CameraContext.h>
#include <kelo/core/AppletWrapper.h>

#include <array>
#include <cstdint>

namespace kelo::duoareabayer {

inline constexpr int32_t kCameraCount = 2;
inline constexpr const char* kPackageFileName = "Mk2/DuoAreaBayer.hap";

using Camera = kelo::applet::Camera<CameraState>;

class FgQvWrapperImpl final : public kelo::core::AppletWrapper {
  public:
    explicit FgQvWrapperImpl(const kelo::core::AppletDescriptor& descriptor);

    // ---- start-up steps -------------------------------------------------
    void resolveQvParameterIds() override;
    void initParameterInfo() override;
    void readDesignDescription() override;

    // ---- configuration files ------------------------------------------------
    void writeParameters(Fg_ConfigFileParser& parser) override;
    bool readParameters(Fg_ConfigFileParser& parser) override;

    // ---- start-up defaults ---------------------------------------------------
    // The fixed list of defaults, camera by camera, through the setters with
    // the throw flag off.
    void applyDefaults() override;

    // ---- the camera context and the QV accessor ---------------------------
    Camera camera(int32_t index) { return Camera{index, index, static_cast<uint32_t>(index), cameras[index]}; }
    QvAccess qv() const { return QvAccess(const_cast<FgQvWrapperImpl&>(*this), qvIds); }
    void writeCameraQv(const Camera& camera, CameraQv role, const void* value, int32_t valueType) const {
        qv().write(qvOf(role, camera.index), value, camera.dma, valueType);
    }

    // ---- trigger control steps used at start-up ---------------------------
    // "_PulseFormGenerators_Clear_Mode" 0 when active, 1 when not.
    void setPulseFormGeneratorsActive(const Camera& camera, bool active);
    // The not-running half of enabling the trigger queue: holds the queue in
    // clear ("_Generators_ClearQueuePulse_Mode" 1).
    void holdTriggerQueue(const Camera& camera);

    // Constants nothing else asks for, kept with the applet's identity.
    static const char* hapFileName() { return kPackageFileName; }
    static int32_t cameraCount() { return kCameraCount; }

    std::array<int32_t, kQvCount> qvIds{};
    std::array<CameraState, kCameraCount> cameras{};
    // Source code of the digital outputs GPO 0 to 7, shared by both ports.
    std::array<int32_t, kGpoCount> triggerOutputSources{60, 61, 5, 5, 5, 5, 5, 5};
    const int32_t zeroValue = 0;
    const int32_t oneValue = 1;

  private:
    void addRegistryRows();
};

} // namespace kelo::duoareabayer
