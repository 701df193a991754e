// The base of every applet of the board's family (area, line scan, the older
// 8-bit gray designs): one wrapper over the runtime's AppletWrapper, driven
// by the applet's profile. It builds the registry from the applet's rows,
// attaches the handlers of the families the profile lists, resolves the ids
// of their roles per camera, builds the parameter-info tree, reads the design
// description, saves, loads and applies defaults. An applet adds its
// profile, its tables and the few hooks that are its own. The families it is
// built of are the composition's (features/families/ComposedApplet.h).
#pragma once

#include <features/framework/Composition.h>
#include <features/framework/HeldCells.h>
#include <features/framework/RoleTables.h>
#include <features/vocabulary/ParameterIds.h>

#include <kelo/applet/CameraContext.h>
#include <kelo/applet/ParameterInfoBuilder.h>
#include <kelo/core/AppletWrapper.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kelo::features {

using Camera = kelo::applet::Camera<CameraState>;

// The ids of the roles of the families an applet lists, for one camera or
// for the board: each family's roles from its offset on, in role order.
struct RoleIds {
    std::array<int32_t, kMaxFamilies> offset{}; // -1: the family is not listed
    std::vector<int32_t> ids;
};

class Applet : public kelo::core::AppletWrapper {
  public:
    Applet(const kelo::core::AppletDescriptor& descriptor, const AppletProfile& profile);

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

    // ---- lookups ----------------------------------------------------------------
    // An index names a user parameter, a "DRA_" name or, where the profile
    // says so, a "DQVA_" name.
    int32_t getParameterId(int32_t index) override;

    // ---- the camera context and the QV accessors ---------------------------
    int32_t cameraCount() const { return static_cast<int32_t>(cameras.size()); }
    Camera camera(int32_t index) {
        return Camera{index, frame.cameraProcesses[static_cast<size_t>(index)], static_cast<uint32_t>(index),
                      cameras[static_cast<size_t>(index)]};
    }
    // The camera whose pipeline is the process. The dispatch checked that it
    // is a camera process; any other is refused as the dispatch refuses it.
    Camera cameraOfProcess(int32_t process) {
        for (size_t i = 0; i < frame.cameraProcesses.size(); ++i) {
            if (frame.cameraProcesses[i] == process) {
                return Camera{static_cast<int32_t>(i), process, static_cast<uint32_t>(i), cameras[i]};
            }
        }
        throw int32_t{FG_ERROR_INVALID_PARAMETER};
    }
    // The id of a role of a listed family; 0 where the design lacks the
    // name or the applet does not list the family.
    int32_t cameraQvId(int32_t camera, CameraQv role) const {
        return roleId(cameraRoleIds[static_cast<size_t>(camera)], *frame.cameraRoles, static_cast<size_t>(role));
    }
    int32_t boardQvId(BoardQv role) const { return roleId(boardRoleIds, *frame.boardRoles, static_cast<size_t>(role)); }
    void writeCameraQv(const Camera& camera, CameraQv role, const void* value, int32_t valueType) {
        kelo::applet::writeQvById(*this, cameraQvId(camera.index, role), value, camera.dma, valueType, true);
    }
    void readCameraQv(const Camera& camera, CameraQv role, void* value, int32_t valueType) {
        kelo::applet::readQvById(*this, cameraQvId(camera.index, role), value, camera.dma, valueType, true);
    }
    void writeBoardQv(BoardQv role, const void* value, uint32_t dma, int32_t valueType) {
        kelo::applet::writeQvById(*this, boardQvId(role), value, dma, valueType, true);
    }
    void readBoardQv(BoardQv role, void* value, uint32_t dma, int32_t valueType) {
        kelo::applet::readQvById(*this, boardQvId(role), value, dma, valueType, true);
    }
    const char* packageFileName() const { return frame.packageFileName; }
    // The state the listed families keep for the whole board.
    BoardState& board() { return *boardState; }
    const BoardState& board() const { return *boardState; }

    // The composition's profile (families/AppletProfile.h), and the base's
    // part of it.
    const AppletProfile& profile;
    const AppletFrame frame;
    // Ids in the order of the applet's name table, as the SDK answered.
    std::vector<int32_t> qvIds;
    // The ids of the listed families' roles, camera by camera, and the
    // board's.
    std::vector<RoleIds> cameraRoleIds;
    RoleIds boardRoleIds;
    CameraStates cameras;
    // "Device1_Process<p>_" of each camera.
    std::vector<std::string> processPrefixes;
    // The keys of a port section, from the settings rows, and the row of
    // each key.
    std::vector<ConfigurationKey> configurationKeys;
    std::vector<const SettingRow*> configurationRows;

  protected:
    // What the applet does after a load applied its sections (never after a
    // load that applied nothing), for each camera's section as the families'
    // step after a load; false fails the load.
    virtual bool afterLoad(const Camera&) { return true; }

  private:
    static int32_t roleId(const RoleIds& ids, const RoleTable& roles, size_t index) {
        if (index >= roles.families.size()) {
            return 0;
        }
        const int32_t offset = ids.offset[static_cast<size_t>(roles.families[index])];
        return offset < 0 ? 0 : ids.ids[static_cast<size_t>(offset) + roles.places[index]];
    }
    void addRegistryRows();
    void storeStartValues();
    // Marks a role's register in the record of design values where its
    // family says its writes pulse.
    void markPulse(int32_t id, const RolePulse& pulse);
    // The listed families' start steps of one camera.
    void startCamera(const Camera& camera);

    BoardStatePointer boardState;
};

// An applet that is its profile and nothing more: the base and the families
// do all the work.
template <const AppletProfile& (*Profile)()> class ProfileApplet final : public Applet {
  public:
    explicit ProfileApplet(const kelo::core::AppletDescriptor& descriptor) : Applet(descriptor, Profile()) {}
};

} // namespace kelo::features
