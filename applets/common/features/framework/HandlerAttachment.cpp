#include <features/framework/HandlerAttachment.h>

#include <features/framework/AreaApplet.h>
#include <features/framework/Handlers.h>
#include <features/modules/LookupTableEnable.h>

#include <map>

namespace kelo::features {

namespace {

struct Handlers {
    CameraHandler set = nullptr;
    CameraHandler get = nullptr;
};

// All families merged by id; built once.
const std::map<int32_t, Handlers>& handlersById() {
    static const std::map<int32_t, Handlers> merged = [] {
        using Family = std::span<const HandlerRow> (*)();
        const Family families[] = {&cameraPortHandlers,   &triggerInputOutputHandlers, &boardStatusHandlers,
                                   &triggerHandlers,      &lookupTableHandlers,        &processingHandlers,
                                   &debugHandlers,        &cameraSimulatorHandlers,    &imageGeometryHandlers,
                                   &whiteBalanceHandlers, &lookupTableEnableHandlers};
        std::map<int32_t, Handlers> byId;
        for (Family family : families) {
            for (const HandlerRow& row : family()) {
                Handlers& handlers = byId[row.id];
                if (row.set != nullptr) {
                    handlers.set = row.set;
                }
                if (row.get != nullptr) {
                    handlers.get = row.get;
                }
            }
        }
        return byId;
    }();
    return merged;
}

} // namespace

void attachHandlers(AreaApplet& applet, kelo::core::ParameterRow& row) {
    const auto found = handlersById().find(row.id);
    Handlers handlers = found == handlersById().end() ? Handlers{} : found->second;
    // The applet's own rows come first.
    for (const HandlerRow& own : applet.profile.ownHandlers) {
        if (own.id == row.id) {
            handlers.set = own.set != nullptr ? own.set : handlers.set;
            handlers.get = own.get != nullptr ? own.get : handlers.get;
        }
    }
    // The handlers take the camera's index; where the processes are numbered
    // like the cameras (every applet so far) it is the process itself.
    if (handlers.set != nullptr && !row.readOnly) {
        row.set = [&applet, set = handlers.set](const kelo::core::ParameterAccess& access) {
            set(applet, applet.cameraOfProcess(access.process), access);
        };
    }
    if (handlers.get != nullptr && !row.get) {
        row.get = [&applet, get = handlers.get](const kelo::core::ParameterAccess& access) {
            get(applet, applet.cameraOfProcess(access.process), access);
        };
    }
}

} // namespace kelo::features
