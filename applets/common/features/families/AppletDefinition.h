// What an applet's descriptor and Info derive from its profile
// (framework/AppletDefinitionRows.h) with the families' events: an area
// applet's bindings and the older 8-bit gray designs' overflow events.
#pragma once

#include <features/areatrigger/AreaEvents.h>
#include <features/families/AppletProfile.h>
#include <features/framework/AppletDefinitionRows.h>

#include <span>

namespace kelo::features {

// The events of an area applet in binding order: each camera's own, the
// trigger inputs, its monitor.
template <const AppletProfile& (*Profile)()> const CameraEventBindings& areaEventBindings() {
    static const CameraEventBindings bindings(frameOf(Profile()), areaCameraEvents, triggerInputEvents,
                                              areaMonitorEvents);
    return bindings;
}

// The older 8-bit gray designs' only user events: each camera's buffer
// overflow.
template <const AppletProfile& (*Profile)()> const CameraEventBindings& overflowEventBindings() {
    static const CameraEventBindings bindings(frameOf(Profile()), std::span<const EventRow>(areaCameraEvents).first(1),
                                              {}, {});
    return bindings;
}

} // namespace kelo::features
