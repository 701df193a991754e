#include <features/framework/HandlerAttachment.h>

#include <features/framework/Applet.h>
#include <features/framework/Handlers.h>

#include <stdexcept>
#include <string>

namespace kelo::features {

namespace {

// A handler a row gives where an earlier row gave one: the row must say it
// replaces, and a row that says so must replace.
bool takePlace(CameraHandler& slot, CameraHandler handler) {
    if (handler == nullptr) {
        return false;
    }
    const bool replaced = slot != nullptr;
    slot = handler;
    return replaced;
}

} // namespace

ResolvedHandlers resolveHandlers(int32_t id, std::span<const std::span<const HandlerRow>> tables) {
    ResolvedHandlers handlers;
    for (std::span<const HandlerRow> table : tables) {
        for (const HandlerRow& row : table) {
            if (row.id != id) {
                continue;
            }
            const bool replacedSet = takePlace(handlers.set, row.set);
            const bool replacedGet = takePlace(handlers.get, row.get);
            if ((replacedSet || replacedGet) && !row.replaces) {
                throw std::logic_error("parameter " + std::to_string(id) +
                                       ": a second setter or getter that does not say it replaces the first");
            }
            if (row.replaces && !replacedSet && !replacedGet) {
                throw std::logic_error("parameter " + std::to_string(id) + ": a replacing row that replaces nothing");
            }
        }
    }
    return handlers;
}

void attachHandlers(Applet& applet, kelo::core::ParameterRow& row) {
    // The listed families in their order, then the applet's own rows.
    std::vector<std::span<const HandlerRow>> tables;
    for (const Family* family : applet.frame.families) {
        if (family->handlers != nullptr) {
            tables.push_back(family->handlers());
        }
    }
    tables.push_back(applet.frame.ownHandlers);
    const ResolvedHandlers handlers = resolveHandlers(row.id, tables);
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
