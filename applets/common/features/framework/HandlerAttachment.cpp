#include <features/framework/HandlerAttachment.h>

#include <features/framework/Applet.h>
#include <features/framework/Handlers.h>

namespace kelo::features {

namespace {

struct Handlers {
    CameraHandler set = nullptr;
    CameraHandler get = nullptr;
};

// A row's set and get take the place of those given before.
void take(Handlers& handlers, const HandlerRow& row) {
    handlers.set = row.set != nullptr ? row.set : handlers.set;
    handlers.get = row.get != nullptr ? row.get : handlers.get;
}

} // namespace

void attachHandlers(Applet& applet, kelo::core::ParameterRow& row) {
    // The listed families in their order, then the applet's own rows.
    Handlers handlers;
    for (const Family* family : applet.frame.families) {
        if (family->handlers == nullptr) {
            continue;
        }
        for (const HandlerRow& familyRow : family->handlers()) {
            if (familyRow.id == row.id) {
                take(handlers, familyRow);
            }
        }
    }
    for (const HandlerRow& own : applet.frame.ownHandlers) {
        if (own.id == row.id) {
            take(handlers, own);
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
