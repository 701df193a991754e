// Attaches the handler families of Handlers.h to the dispatch rows.
#pragma once

#include <kelo/core/AppletWrapper.h>

namespace kelo::features {

class Applet;

// Gives the row the setter and getter the families list for its id. A
// read-only row keeps no setter, so the dispatch refuses it; a getter the
// registry already attached (the SDK's own parameters) stays.
void attachHandlers(Applet& applet, kelo::core::ParameterRow& row);

} // namespace kelo::features
