#include <features/framework/HandlerAttachment.h>

#include <features/framework/Applet.h>
#include <features/framework/Handlers.h>

namespace kelo::features {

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
    // Where the registry calls a handler: the camera of the access's process
    // is built here, once a call, and the handler takes it as the families'
    // hooks take theirs.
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
