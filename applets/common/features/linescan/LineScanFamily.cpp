// The line scan: each camera's line-trigger module (line and image trigger,
// shaft encoder, flash), its image window, and the trigger I/O block the
// cameras share. Its rows take the place of the image path's for the
// window, so it is listed after the image path. After a load it settles the
// exposure and the delay below the period.
#include <features/families/ComposedApplet.h>
#include <features/families/Families.h>
#include <features/linescan/LineScan.h>

namespace kelo::features {

namespace {

// Every port starts with the routes the block starts with.
void newLineScanCamera(const AppletProfile& profile, CameraState& state) {
    state.cache.lineScan().triggerIoRoutes = profile.lineScan.triggerIoStart;
}

} // namespace

const Family lineScanFamily{
    .id = FamilyId::LineScan,
    .handlers = &joinedHandlers<&lineTriggerHandlers, &lineGeometryHandlers, &triggerIoHandlers>,
    .newCamera = &newLineScanCamera,
    .afterLoad = &settleLineTimesAfterLoad,
};

} // namespace kelo::features
