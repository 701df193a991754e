// What a line-scan applet's descriptor and Info derive from its profile (an
// area applet's: AppletDefinition.h): its events in binding order and the
// names Info's query 4352 resolves.
#pragma once

#include <features/families/AppletDefinition.h>
#include <features/linescan/LineScanEvents.h>

#include <vector>

namespace kelo::features {

// The applet's pixel formats, then the line scan's shared rows with the
// output formats the applet offers in the place of the family's and the
// signals of its cameras.
std::vector<kelo::applet::EnumNameRow> lineScanInfoEnumNamesOf(const AppletProfile& profile);

// The same, built once on first use (concurrent first queries wait for it).
template <const AppletProfile& (*Profile)()> const std::vector<kelo::applet::EnumNameRow>& lineScanInfoEnumNames() {
    static const std::vector<kelo::applet::EnumNameRow> names = lineScanInfoEnumNamesOf(Profile());
    return names;
}

// Every camera's events in binding order: its overflow, the shared trigger
// inputs, its frames and lines and the custom signal events.
template <const AppletProfile& (*Profile)()> const CameraEventBindings& lineEventBindings() {
    static const CameraEventBindings bindings(frameOf(Profile()), lineCameraEvents, lineTriggerInputEvents,
                                              lineFrameAndSignalEvents);
    return bindings;
}

} // namespace kelo::features
