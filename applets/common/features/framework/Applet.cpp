/*
 * Implements the profile-driven applet base. The constructor derives the frame, one state per
 * camera and the board state, collects the named settings as configuration keys and registers one
 * parameter row per user parameter. The runtime's start-up overrides then run in turn: start
 * values go into every cell before the base's steps, QV names resolve to ids that each listed
 * family's roles index per camera and for the board, and each port gets its tree nodes. The design
 * description, or the older preparation, runs each listed family's per-camera steps. Defaults are
 * applied camera by camera in settings order, and index lookups can fall back to direct QV names.
 */
#include <features/framework/Applet.h>

#include <features/framework/HandlerAttachment.h>
#include <features/framework/ParameterRanges.h>

#include <kelo/applet/DesignDescription.h>
#include <kelo/fg_applet.h>
#include <kelo/formats/ParameterInfoTree.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <variant>

namespace kelo::features {

namespace {

using kelo::core::ParameterAccess;
using kelo::core::ParameterRow;

// The Info query code whose answer the FG_NR_OF_PROCESSES row returns when the applet answers that
// parameter itself.
constexpr int32_t kInfoProcessCount = 4608;

// The design-name prefix of a process, so process 2 gives "Device1_Process2_"; both the design
// reader and processPrefixes use it.
std::string processPrefix(int32_t process) {
    return "Device1_Process" + std::to_string(process) + "_";
}

// A camera's default: the row's value plus its step once per camera index.
double defaultNumber(const SettingRow& setting, int32_t camera) {
    // With a default of 10 and a step of 2, camera 3 gets 16.
    return setting.defaultValue + setting.defaultStepPerCamera * camera;
}

// A null default text reads as empty, so callers never receive a null pointer.
const char* defaultText(const SettingRow& setting) {
    return setting.defaultText != nullptr ? setting.defaultText : "";
}

kelo::core::DefaultValue defaultOf(const SettingRow& setting, int32_t camera = 0) {
    const double value = defaultNumber(setting, camera);
    switch (setting.key.kind) {
    case KeyKind::Int:
    case KeyKind::Int64:
        return kelo::core::DefaultValue::ofInteger(static_cast<int64_t>(value));
    case KeyKind::Double:
        return kelo::core::DefaultValue::ofReal(value);
    case KeyKind::Text:
        return kelo::core::DefaultValue::ofText(defaultText(setting));
    }
    return {};
}

// Stores a camera's default in the row's cell.
struct StoreDefault {
    const SettingRow& setting;
    int32_t camera;
    // The monostate alternative is a row without a cell; nothing is stored.
    void operator()(std::monostate) const {}
    // Truncates the same way defaultOf's integer case does.
    void operator()(int32_t* cell) const { *cell = static_cast<int32_t>(defaultNumber(setting, camera)); }
    void operator()(double* cell) const { *cell = defaultNumber(setting, camera); }
    void operator()(std::string* cell) const { *cell = defaultText(setting); }
};

} // namespace

namespace {

// One new state per camera in camera order, so cameras[i] belongs to cameraProcesses[i].
CameraStates camerasOf(const AppletProfile& profile, size_t count) {
    std::vector<CameraStatePointer> states;
    for (size_t camera = 0; camera < count; ++camera) {
        states.push_back(newCameraState(profile));
    }
    return CameraStates(std::move(states));
}

} // namespace

// Members initialise in declaration order, so frame exists before qvIds, cameraRoleIds and cameras
// are sized from it.
Applet::Applet(const kelo::core::AppletDescriptor& descriptor, const AppletProfile& profile)
    : AppletWrapper(descriptor), profile(profile), frame(frameOf(profile)), qvIds(frame.qvNames.size(), 0),
      cameraRoleIds(frame.cameraProcesses.size()), cameras(camerasOf(profile, frame.cameraProcesses.size())),
      boardState(newBoardState(profile)) {
    // -1 marks every family as unlisted until resolveQvParameterIds fills the offsets, so roleId
    // answers 0 before then.
    boardRoleIds.offset.fill(-1);
    for (RoleIds& ids : cameraRoleIds) {
        ids.offset.fill(-1);
    }
    // Only settings with a key name become port-section keys; configurationKeys and
    // configurationRows stay index-aligned.
    for (const SettingRow& setting : frame.settings) {
        if (setting.key.name != nullptr) {
            configurationKeys.push_back(setting.key);
            configurationRows.push_back(&setting);
        }
    }
    for (int32_t process : frame.cameraProcesses) {
        processPrefixes.push_back(processPrefix(process));
    }
    // Registry rows come last, once the members their handlers may reach through this are built.
    addRegistryRows();
}

void Applet::runStartupSteps(int32_t flags) {
    storeStartValues();
    AppletWrapper::runStartupSteps(flags);
}

// For each camera, every setting with a default stores that default, with the camera's step, into
// the cell the row selects in this applet and that camera's cache.
void Applet::storeStartValues() {
    for (size_t index = 0; index < cameras.size(); ++index) {
        for (const SettingRow& setting : frame.settings) {
            if (!setting.hasDefault) {
                continue;
            }
            // The visit picks the StoreDefault overload by the cell's pointer type.
            std::visit(StoreDefault{setting, static_cast<int32_t>(index)},
                       setting.cell(*this, cacheOf(cameras[index])));
        }
    }
}

// One registry row per user parameter, in the parameter table's order.
void Applet::addRegistryRows() {
    for (const kelo::applet::UserParameterRow& parameter : frame.userParameters) {
        ParameterRow row = kelo::applet::makeParameterRow(parameter);
        if (parameter.form == kelo::applet::ValueForm::SdkOwned) {
            // The SDK answers these itself, for the caller's DMA index and type.
            row.get = [this, id = parameter.id](const ParameterAccess& access) {
                const int32_t result = sdkGetParameterWithType(id, access.value, access.dma, access.valueType);
                if (result != 0) {
                    // A nonzero SDK status is thrown as its int32_t code.
                    throw result;
                }
            };
        }
        // The 2019 applets answer it themselves; an applet whose row leaves it
        // to the SDK (the older ones) forwards it as above.
        if (parameter.id == idOf(Param::FG_NR_OF_PROCESSES) && parameter.form != kelo::applet::ValueForm::SdkOwned) {
            // Answered before the DMA lookup; the getter ignores the access's DMA and writes
            // Info's answer as an int32_t.
            row.beforeDmaLookup = true;
            row.get = [](const ParameterAccess& access) {
                access.write<int32_t>(::Info(kInfoProcessCount, 0, 0, nullptr, nullptr));
            };
        }
        // Each matching setting with a default overwrites the previous one, so the last such row
        // wins. The registry keeps camera 0's default, and applyDefaults computes the other
        // cameras' defaults.
        for (const SettingRow& setting : frame.settings) {
            if (setting.key.id == parameter.id && setting.hasDefault) {
                row.defaultValue = defaultOf(setting);
            }
        }
        // Handlers are attached before the row is moved into the registry.
        attachHandlers(*this, row);
        addParameterRow(std::move(row));
    }
}

// Ids below 1, including the 0 of an unresolved name, and roles that do not pulse are skipped.
void Applet::markPulse(int32_t id, const RolePulse& pulse) {
    if (id < 1 || !pulse.pulses) {
        return;
    }
    if (pulse.everyWrite) {
        designValues().markEveryWritePulses(id);
    } else {
        designValues().markPulse(id, pulse.value);
    }
}

void Applet::resolveQvParameterIds() {
    // The applet's names are resolved in their own order (the warnings for
    // unknown names follow it); the roles then take the ids of their names.
    kelo::applet::resolveQvIds(*this, frame.qvNames, qvIds);
    // Maps each name to the id the SDK gave it; emplace keeps the first id of a duplicated name.
    std::unordered_map<std::string, int32_t> idByName;
    for (size_t i = 0; i < frame.qvNames.size(); ++i) {
        idByName.emplace(frame.qvNames[i].name, qvIds[i]);
    }
    auto idOfName = [&](const std::string& name) {
        const auto found = idByName.find(name);
        // An unknown name yields 0, the same id a missing name has in the role ids.
        return found == idByName.end() ? 0 : found->second;
    };
    // The listed families' roles only, family after family.
    const RoleTable& cameraRoles = *frame.cameraRoles;
    const RoleTable& boardRoles = *frame.boardRoles;
    // Every camera has the same roles, so one set of offsets is built here and copied to each
    // camera.
    RoleIds cameraIds;
    cameraIds.offset.fill(-1);
    boardRoleIds.offset.fill(-1);
    boardRoleIds.ids.clear();
    size_t cameraRoleCount = 0;
    for (const Family* family : frame.families) {
        const auto slot = static_cast<size_t>(family->id);
        // Offsets are running counts. If the first listed family has 3 camera roles and the second
        // 2, their offsets are 0 and 3, and each camera's ids have 5 slots.
        cameraIds.offset[slot] = static_cast<int32_t>(cameraRoleCount);
        cameraRoleCount +=
            static_cast<size_t>(std::count(cameraRoles.families.begin(), cameraRoles.families.end(), family->id));
        // Board ids are appended in role-table order within each family, so a family's offset is
        // the list size before its roles.
        boardRoleIds.offset[slot] = static_cast<int32_t>(boardRoleIds.ids.size());
        for (size_t role = 0; role < boardRoles.names.size(); ++role) {
            if (boardRoles.families[role] == family->id) {
                // Board role names expand with process 0, the frame's trigger process and camera
                // 0.
                const int32_t id = idOfName(expandRole(boardRoles.names[role], 0, frame.triggerProcess, 0));
                boardRoleIds.ids.push_back(id);
                markPulse(id, boardRoles.pulses[role]);
            }
        }
    }
    for (size_t camera = 0; camera < cameraRoleIds.size(); ++camera) {
        RoleIds& ids = cameraRoleIds[camera];
        ids.offset = cameraIds.offset;
        // Slots start at 0, so a role whose name is not found reads as missing.
        ids.ids.assign(cameraRoleCount, 0);
        for (size_t role = 0; role < cameraRoles.names.size(); ++role) {
            // Roles of unlisted families have offset -1 and are skipped.
            const int32_t offset = ids.offset[static_cast<size_t>(cameraRoles.families[role])];
            if (offset >= 0) {
                const int32_t id = idOfName(
                    expandRole(cameraRoleName(frame.cameraRoleNames, cameraRoles, static_cast<CameraQv>(role)),
                               frame.cameraProcesses[camera], frame.triggerProcess, static_cast<int32_t>(camera)));
                // The role's place within its family picks the slot, so a place must stay below
                // its family's role count.
                ids.ids[static_cast<size_t>(offset) + cameraRoles.places[role]] = id;
                markPulse(id, cameraRoles.pulses[role]);
            }
        }
    }
}

void Applet::initParameterInfo() {
    ParameterInfoTree& tree = getParameterInfoTree();
    // Every port describes the same registers; ask the package once.
    const std::vector<kelo::applet::DesignRegister> registers =
        draEnabled ? kelo::applet::listDesignRegisters(getPackageHandle())
                   : std::vector<kelo::applet::DesignRegister>{};
    // Each port gets, in its own node index, the user-parameter nodes, then the register nodes
    // when enabled, then the direct QV nodes when any QV name is known.
    for (int32_t port = 0; port < cameraCount(); ++port) {
        kelo::applet::NodeIndex& index = parameterNodeIndex[port];
        kelo::applet::buildUserParameterNodes(tree, index, port, *frame.parameterInfo);
        if (draEnabled) {
            kelo::applet::buildDirectRegisterNodes(tree, index, port, registers);
        }
        if (!qvParameterIdByName.empty()) {
            kelo::applet::buildDirectQvNodes(tree, index, port, sdkGetParameterInfoRoot(), qvParameterIdByName);
        }
    }
}

void Applet::readDesignDescription() {
    // Any failure ends the reading: what was stored stays, and the
    // constructor's start values cover the rest.
    try {
        for (int32_t number = 0; number < cameraCount(); ++number) {
            const Camera camera = this->camera(number);
            // One reader per camera, on that camera's process prefix and DMA index.
            kelo::applet::DesignDescriptionReader reader(*this, processPrefix(camera.process), camera.dma);
            for (const Family* family : frame.families) {
                if (family->readDesign != nullptr) {
                    family->readDesign(*this, camera, reader);
                }
            }
            // The camera's start steps run after its families' reads and before the next camera is
            // read.
            startCamera(camera);
        }
    } catch (...) {
    }
}

// Families without a start step are skipped; the rest run in the profile's family order.
void Applet::startCamera(const Camera& camera) {
    for (const Family* family : frame.families) {
        if (family->startCamera != nullptr) {
            family->startCamera(*this, camera);
        }
    }
}

void Applet::prepareCameraProcesses() {
    // Any failure ends the preparation: the cameras after it keep their
    // constructed state.
    try {
        for (int32_t number = 0; number < cameraCount(); ++number) {
            startCamera(camera(number));
        }
    } catch (...) {
    }
}

void Applet::applyDefaults() {
    // The settings rows are in the order the setters need their defaults.
    std::vector<const SettingRow*> ordered;
    for (const SettingRow& setting : frame.settings) {
        if (setting.hasDefault) {
            ordered.push_back(&setting);
        }
    }
    for (int32_t camera = 0; camera < cameraCount(); ++camera) {
        const int32_t process = frame.cameraProcesses[static_cast<size_t>(camera)];
        for (const SettingRow* setting : ordered) {
            const ParameterRow* row = findRow(setting->key.id, process);
            // Skips what cannot take a default: no row for this process, a read-only row, no
            // setter, or no stored default.
            if (row == nullptr || row->readOnly || !row->set || !row->defaultValue.present) {
                continue;
            }
            // Camera 0, or a setting without a step, uses the row's stored default, which is
            // camera 0's. Other cameras get a copy with their own default, so a step of 2 gives
            // camera 1 the default plus 2.
            if (setting->defaultStepPerCamera == 0.0 || camera == 0) {
                applyOneDefault(*row, process);
            } else {
                ParameterRow own = *row;
                own.defaultValue = defaultOf(*setting, camera);
                applyOneDefault(own, process);
            }
        }
    }
}

// Falls back only when the base refuses the index and the frame allows direct QV names by index.
// If the index's name is a known QV name, its id is returned and the error is cleared.
int32_t Applet::getParameterId(int32_t index) {
    const int32_t id = AppletWrapper::getParameterId(index);
    if (id != FG_ERROR_INVALID_PARAMETER || !frame.indexFindsDirectQvNames) {
        return id;
    }
    const auto name = parameterNameByIndex.find(index);
    if (name != parameterNameByIndex.end()) {
        const auto qv = qvParameterIdByName.find(name->second);
        if (qv != qvParameterIdByName.end()) {
            setLastError(0);
            return qv->second;
        }
    }
    // The index is still unknown, so the invalid-parameter error is recorded and returned.
    return setLastError(FG_ERROR_INVALID_PARAMETER);
}

} // namespace kelo::features
