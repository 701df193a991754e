// What SoloLineRgb tells about itself: the descriptor the generic start-up
// reads, the events it publishes, and the answers of Info.
#include "SoloLineRgb.h"

#include <features/families/LineAppletDefinition.h>

#include <kelo/applet/InfoAnswers.h>

namespace kelo::sololinergb {

namespace {

// kInfo must be constexpr with static storage because answerAppletInfo takes it as a template
// argument. It describes one RGB camera, with areaScan 0.
constexpr kelo::features::InfoValues kInfo{
    .rgbCameras = 1,
    .icon = &kelo::features::infoBlockOf<appletIcon, &appletIconSize>,
    .guids = {"8d3f61a2-7c5e-4b09-9e14-b2a07c6d3f85", "e1b94c07-2a6d-4f83-b5c1-49d0e8f27a16"},
    .description =
        "Capturelet with support of TurboDMA-A technology, 14 bit image processing (per color component), white "
        "balancing and lookup table for one CoaXPress RGB line scan camera with 4 ports (25 Gbps) and supported "
        "transfer speed of CXP-1 (1.250 Gbps) to CXP-6 (6.250 Gbps).",
    .properties = "class=standard,family=acquisition,type=single,sensortype=line,color=rgb,interface=cxp,lag=4",
    .release = {"SoloLineRgb", "2.1.1.0", "2.1.1.0.20190304.115014"},
    .areaScan = 0,
    .category = "Capturelets:Line",
};

} // namespace

} // namespace kelo::sololinergb

// The descriptor is a function-local static, built on the first call and returned unchanged
// afterwards. It joins the profile, its line event bindings, kInfo, the SoloLineRgb wrapper
// factory and the Info handler.
const kelo::core::AppletDescriptor& keloAppletDescriptor() {
    using namespace kelo::sololinergb;
    static const kelo::core::AppletDescriptor descriptor = kelo::features::appletDescriptor(
        appletProfile(), kelo::features::lineEventBindings<&appletProfile>(), kInfo,
        {.appletVersion = "1.0",
         .createWrapper = &kelo::features::makeWrapper<SoloLineRgb>,
         .info = &kelo::features::answerAppletInfo<kInfo, kCameraCount,
                                                   &kelo::features::lineScanInfoEnumNames<&appletProfile>>});
    return descriptor;
}
