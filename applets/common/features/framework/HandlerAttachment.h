// Attaches the handler rows of the listed families and of the applet to the
// dispatch rows.
#pragma once

#include <features/framework/Handlers.h>

#include <kelo/core/AppletWrapper.h>

#include <span>

namespace kelo::features {

class Applet;

struct ResolvedHandlers {
    CameraHandler set = nullptr;
    CameraHandler get = nullptr;
};

// The setter and getter the tables give one id, in the tables' order. A row
// whose setter or getter takes the place of one an earlier row gave says so
// (`replaces`), and a row that says so replaces one; anything else is a
// mistake in the tables, thrown as std::logic_error when the applet is
// built.
ResolvedHandlers resolveHandlers(int32_t id, std::span<const std::span<const HandlerRow>> tables);

// Gives the row the setter and getter the families list for its id. A
// read-only row keeps no setter, so the dispatch refuses it; a getter the
// registry already attached (the SDK's own parameters) stays.
void attachHandlers(Applet& applet, kelo::core::ParameterRow& row);

} // namespace kelo::features
