// The debug and inject points the design describes at start-up; their
// parameters' names are built at run time, so the family has no roles.
#include <features/debug/DebugInject.h>
#include <features/families/ComposedApplet.h>
#include <features/families/Families.h>

#include <kelo/applet/DesignDescription.h>

namespace kelo::features {

namespace {

// The debug and inject points, among which the debug source selects.
void readDebugPoints(Applet&, const Camera& camera, kelo::applet::DesignDescriptionReader& reader) {
    reader.readDebugEntries(camera.state.design);
}

} // namespace

const Family debugFamily{
    .id = FamilyId::Debug,
    .handlers = &debugHandlers,
    .readDesign = &readDebugPoints,
    .startCamera = &startDebugPoints,
    .updateRange = &updateDebugRange,
};

} // namespace kelo::features
