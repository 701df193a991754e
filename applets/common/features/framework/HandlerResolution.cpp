// Which row's setter and getter a parameter takes; apart from the attachment,
// so that the tables can be checked without an applet.
#include <features/framework/HandlerAttachment.h>

#include <stdexcept>
#include <string>

namespace kelo::features {

namespace {

// Puts the row's handler, where it has one, in the slot; true when it takes
// the place of one an earlier row gave.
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

} // namespace kelo::features
