// What the applet base takes from the composition of the families
// (features/families/): the profile, a camera's state and the board's state
// are the composition's types, which the base only names; it reads them
// through what is declared here, defined by the composition
// (families/Composition.cpp).
#pragma once

#include <features/framework/ConfigurationKeys.h>
#include <features/framework/Family.h>
#include <features/framework/Handlers.h>
#include <features/framework/HeldCells.h>
#include <features/framework/RoleTables.h>

#include <kelo/applet/ParameterInfoRows.h>
#include <kelo/applet/QvParameters.h>
#include <kelo/applet/UserParameters.h>

#include <cstdint>
#include <span>

namespace kelo::features {

struct AppletProfile;

// The part of a profile the base reads as the applet gives it: the layout,
// the tables and the families.
struct AppletBase {
    // Camera i is DMA i and port i.
    std::span<const int32_t> cameraProcesses{};
    int32_t triggerProcess = 0;
    const char* packageFileName = nullptr;
    // The families the design has (Family.h), in the order their handler
    // rows take each other's place.
    std::span<const Family* const> families{};
    // The design's names in the order their ids are resolved at start-up.
    std::span<const kelo::applet::QvName> qvNames{};
    // Name patterns of the roles the applet names itself (white balance).
    std::span<const CameraRoleName> cameraRoleNames{};
    std::span<const kelo::applet::UserParameterRow> userParameters{};
    const kelo::applet::ParameterInfoTables* parameterInfo = nullptr;
    // The configuration-file keys of a port section in file order, with
    // their cache cells and the start-up defaults.
    std::span<const SettingRow> settings{};
    // Slot 14 (a parameter's id by its index) also finds the "DQVA_" names,
    // which the runtime's lookup by name does not know.
    bool indexFindsDirectQvNames = false;
};

// What the base reads: the applet's part, its own handlers and the roles
// the families resolve, a camera's and the board's.
struct AppletFrame : AppletBase {
    std::span<const HandlerRow> ownHandlers{};
    const RoleTable* cameraRoles = nullptr;
    const RoleTable* boardRoles = nullptr;
};

// The base's part of the profile.
AppletFrame frameOf(const AppletProfile& profile);

// A camera's state as it is before the design is read, with the cells of
// the families listed; and the board's.
CameraStatePointer newCameraState(const AppletProfile& profile);
BoardStatePointer newBoardState(const AppletProfile& profile);

// A camera's cache.
ProcessCache& cacheOf(CameraState& state);

} // namespace kelo::features
