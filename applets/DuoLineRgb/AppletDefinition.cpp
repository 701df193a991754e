// What DuoLineRgb tells about itself: the descriptor the generic start-up
// reads, the events it publishes, and the answers of Info.
#include "DuoLineRgb.h"

#include <features/families/LineAppletDefinition.h>

#include <kelo/applet/InfoAnswers.h>

namespace kelo::duolinergb {

namespace {

// The constant values behind Info's answers and the descriptor. It must be constexpr because
// answerAppletInfo below takes it as a template argument.
constexpr kelo::features::InfoValues kInfo{
    .rgbCameras = 1,
    .icon = &kelo::features::infoBlockOf<appletIcon, &appletIconSize>,
    .guids = {"c4e81a37-5f02-4b96-8d1e-2a7f90b3c615", "9a1d6e5b-03f8-47c2-b5a9-e6c2107d48f3"},
    .description =
        "Capturelet with support of TurboDMA-A technology, 16 bit image processing (per color component), white "
        "balancing and lookup table for two CoaXPress RGB line scan cameras with 2 ports (12.5 Gbps) and supported "
        "transfer speed of CXP-1 (1.250 Gbps) to CXP-6 (6.250 Gbps).",
    .properties = "class=standard,family=acquisition,type=dual,sensortype=line,color=rgb,interface=cxp,lag=2",
    .release = {"DuoLineRgb", "2.1.2.5", "2.1.2.5.20190304.104649"},
    .areaScan = 0,
    .category = "Capturelets:Line",
};

} // namespace

} // namespace kelo::duolinergb

// Built on the first call as a function-local static and then returned by reference, so every
// caller shares one descriptor.
const kelo::core::AppletDescriptor& keloAppletDescriptor() {
    using namespace kelo::duolinergb;
    // The events come from the line family's bindings over the profile. Info is answered by a
    // template instantiated with kInfo, the camera count and the line-scan enumeration names of
    // the same profile.
    static const kelo::core::AppletDescriptor descriptor = kelo::features::appletDescriptor(
        appletProfile(), kelo::features::lineEventBindings<&appletProfile>(), kInfo,
        {.appletVersion = "2.5",
         .createWrapper = &kelo::features::makeWrapper<DuoLineRgb>,
         .info = &kelo::features::answerAppletInfo<kInfo, kCameraCount,
                                                   &kelo::features::lineScanInfoEnumNames<&appletProfile>>,
         // The kind pass runs again before camera 1's group.
         .designPassBeforeEachCamera = true});
    return descriptor;
}
