// The white balance of a colour pipeline (the Bayer phase is the applet's
// hook, AppletProfile::whiteBalance).
#include <features/families/ComposedApplet.h>
#include <features/families/Families.h>
#include <features/whitebalance/WhiteBalance.h>

namespace kelo::features {

namespace {

// The colour-pattern code the Bayer phase starts from, once the design is
// read.
void startColourPattern(Applet& applet, const Camera& camera) {
    camera.state.cache.whiteBalance().bayerPatternCode = applet.profile.whiteBalance.startPatternCode;
}

} // namespace

const Family whiteBalanceFamily{
    .id = FamilyId::WhiteBalance,
    .handlers = &whiteBalanceHandlers,
    .startCamera = &startColourPattern,
};

} // namespace kelo::features
