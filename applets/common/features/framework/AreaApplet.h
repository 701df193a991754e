// The base of every area-scan applet: one wrapper over the runtime's
// AppletWrapper, driven by the applet's profile. It builds the registry from
// the applet's rows, attaches the modules' handlers, resolves the QV ids per
// camera, builds the parameter-info tree, reads the design description,
// saves, loads and applies defaults. An applet adds its profile, its tables
// and the few hooks that are its own.
#pragma once

#include <features/framework/AppletProfile.h>
#include <features/framework/CameraCache.h>
#include <features/framework/CameraRoles.h>
#include <features/vocabulary/ParameterIds.h>
#include <features/vocabulary/ValueNameRows.h>

#include <kelo/applet/CameraContext.h>
#include <kelo/applet/ParameterInfoBuilder.h>
#include <kelo/core/AppletWrapper.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kelo::features {

using Camera = kelo::applet::Camera<CameraState>;
using BoardQvAccess = kelo::applet::QvAccessor<BoardQv>;
using LineBoardQvAccess = kelo::applet::QvAccessor<LineBoardQv>;

class AreaApplet : public kelo::core::AppletWrapper {
  public:
    AreaApplet(const kelo::core::AppletDescriptor& descriptor, const AppletProfile& profile);

    // ---- start-up steps -------------------------------------------------
    // Every cell a settings row gives a default starts with that default
    // (with the camera's step) before the first step: an applet started
    // without its defaults shows these values. The applet's own cells exist
    // only once the derived object is built, so this is not done in the
    // constructor.
    void runStartupSteps(int32_t flags) override;
    void resolveQvParameterIds() override;
    void initParameterInfo() override;
    void readDesignDescription() override;
    // The older generation's step in its place: the simulator's start values
    // and the trigger unit's start, with no design description to read.
    void prepareCameraProcesses() override;

    // ---- configuration files ------------------------------------------------
    void writeParameters(Fg_ConfigFileParser& parser) override;
    bool readParameters(Fg_ConfigFileParser& parser) override;

    // ---- start-up defaults ---------------------------------------------------
    // The settings that have a default, in their defaults order, camera by
    // camera, through the runtime's default application.
    void applyDefaults() override;

    // ---- the camera context and the QV accessors ---------------------------
    int32_t cameraCount() const { return static_cast<int32_t>(cameras.size()); }
    Camera camera(int32_t index) {
        return Camera{index, profile.cameraProcesses[static_cast<size_t>(index)], static_cast<uint32_t>(index),
                      cameras[static_cast<size_t>(index)]};
    }
    // The camera whose pipeline is the process (the dispatch checked that it
    // is a camera process).
    int32_t cameraOfProcess(int32_t process) const {
        for (size_t i = 0; i < profile.cameraProcesses.size(); ++i) {
            if (profile.cameraProcesses[i] == process) {
                return static_cast<int32_t>(i);
            }
        }
        return process;
    }
    int32_t cameraQvId(int32_t camera, CameraQv role) const {
        return cameraQvIds[static_cast<size_t>(camera)][static_cast<size_t>(role)];
    }
    // The id of the profile's own role `role` (its index in ownCameraRoles).
    int32_t ownCameraQvId(int32_t camera, size_t role) const {
        const std::vector<int32_t>& ids = ownCameraQvIds[static_cast<size_t>(camera)];
        return role < ids.size() ? ids[role] : 0;
    }
    void writeCameraQv(const Camera& camera, CameraQv role, const void* value, int32_t valueType) {
        kelo::applet::writeQvById(*this, cameraQvId(camera.index, role), value, camera.dma, valueType, true);
    }
    void readCameraQv(const Camera& camera, CameraQv role, void* value, int32_t valueType) {
        kelo::applet::readQvById(*this, cameraQvId(camera.index, role), value, camera.dma, valueType, true);
    }
    BoardQvAccess qv() const { return BoardQvAccess(const_cast<AreaApplet&>(*this), boardQvIds); }
    // The line-scan roles: 0 where the design lacks the name (every area design).
    void writeLineCameraQv(const Camera& camera, LineCameraQv role, const void* value, int32_t valueType) {
        kelo::applet::writeQvById(*this, lineCameraQvIds[static_cast<size_t>(camera.index)][static_cast<size_t>(role)],
                                  value, camera.dma, valueType, true);
    }
    void readLineCameraQv(const Camera& camera, LineCameraQv role, void* value, int32_t valueType) {
        kelo::applet::readQvById(*this, lineCameraQvIds[static_cast<size_t>(camera.index)][static_cast<size_t>(role)],
                                 value, camera.dma, valueType, true);
    }
    LineBoardQvAccess lineQv() const { return LineBoardQvAccess(const_cast<AreaApplet&>(*this), lineBoardQvIds); }

    // ---- trigger control steps used at start-up ---------------------------
    // "_PulseFormGenerators_Clear_Mode" 0 when active, 1 when not.
    void setPulseFormGeneratorsActive(const Camera& camera, bool active);
    // The not-running half of enabling the trigger queue: holds the queue in
    // clear ("_Generators_ClearQueuePulse_Mode" 1).
    void holdTriggerQueue(const Camera& camera);
    // Starts or stops the camera's trigger outputs the design's way (the
    // pulse-form generators' clear, or the profile's own step).
    void setTriggerOutputsActive(const Camera& camera, bool active);
    // Whether the camera may follow camera 0's trigger (ATM_SYNCHRONIZED).
    bool isFollowingCamera(int32_t camera) const {
        return camera == profile.followingCamera ||
               (camera >= 0 && camera < 32 && ((profile.trigger.followingCameras >> camera) & 1u) != 0);
    }

    const char* hapFileName() const { return profile.packageFileName; }
    // The trigger-mode entries a camera's port offers.
    ValueNames areaTriggerModes(int32_t camera) const {
        return isFollowingCamera(camera) ? ValueNames(areaTriggerModeRowsPort1) : ValueNames(areaTriggerModeRowsPort0);
    }

    const AppletProfile& profile;
    // Ids in the order of the applet's name table, as the SDK answered.
    std::vector<int32_t> qvIds;
    // Ids by role, camera by camera; 0 where the design lacks the name.
    std::vector<CameraQvIds> cameraQvIds;
    // Ids of the profile's own roles, camera by camera.
    std::vector<std::vector<int32_t>> ownCameraQvIds;
    std::array<int32_t, kBoardQvCount> boardQvIds{};
    std::vector<LineCameraQvIds> lineCameraQvIds;
    std::array<int32_t, kLineBoardQvCount> lineBoardQvIds{};
    std::vector<CameraState> cameras;
    // "Device1_Process<p>_" of each camera.
    std::vector<std::string> processPrefixes;
    // The keys of a port section, from the settings rows.
    std::vector<ConfigurationKey> configurationKeys;
    // Source code of the digital outputs GPO 0 to 7, shared by every port.
    std::array<int32_t, kGpoCount> triggerOutputSources;
    // The routes in force in a line-scan design's shared trigger I/O block,
    // whichever port set them last (TriggerIoCache).
    TriggerIoRoutes triggerIo;
    const int32_t zeroValue = 0;
    const int32_t oneValue = 1;
    // Set while a load runs the setters of its keys: the cache then holds
    // the file's values of every key, not the values in force.
    bool applyingConfiguration = false;

  protected:
    // What the applet does after a load applied its sections (never after a
    // load that applied nothing); false fails the load.
    virtual bool afterLoad() { return true; }

  private:
    void addRegistryRows();
    void storeStartValues();
    // The simulator's start values and the trigger unit's start of one camera.
    void startCamera(Camera& camera);
};

} // namespace kelo::features
