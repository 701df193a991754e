// What SoloAreaRgb tells about itself: the descriptor the generic start-up
// reads, the events it publishes, and the answers of Info.
#include "SoloAreaRgb.h"

#include <features/families/AppletDefinition.h>

namespace kelo::soloareargb {

namespace {

// The value is constexpr because it is also passed as a template argument to answerAppletInfo
// below.
constexpr kelo::features::InfoValues kInfo{
    .rgbCameras = 1,
    .icon = &kelo::features::infoBlockOf<appletIcon, &appletIconSize>,
    .guids = {"5b8e2f61-0c47-4d93-a2e6-9f14c7b03d58", "c2a67d90-4e1b-4f35-8d72-16b9e05f4ac3"},
    .description =
        "Capturelet with support of TurboDMA-A technology, 14 bit image processing (per color component), white "
        "balancing and lookup table for one CoaXPress RGB area scan camera with 4 ports (25 Gbps) and supported "
        "transfer speed of CXP-1 (1.250 Gbps) to CXP-6 (6.250 Gbps).",
    .properties = "class=standard,family=acquisition,type=single,sensortype=area,color=rgb,interface=cxp,lag=4",
    .release = {"SoloAreaRgb", "2.1.2.3", "2.1.2.3.20190304.114350"},
};

} // namespace

} // namespace kelo::soloareargb

const kelo::core::AppletDescriptor& keloAppletDescriptor() {
    using namespace kelo::soloareargb;
    // Being a function-local static, the descriptor is built once, on the first call. The event
    // bindings and the enum names for Info both come from the same appletProfile, so they stay
    // consistent with it.
    static const kelo::core::AppletDescriptor descriptor = kelo::features::appletDescriptor(
        appletProfile(), kelo::features::areaEventBindings<&appletProfile>(), kInfo,
        {"2.3", &kelo::features::makeWrapper<SoloAreaRgb>,
         &kelo::features::answerAppletInfo<kInfo, kCameraCount,
                                           &kelo::features::profileInfoEnumNames<&appletProfile>>});
    // Callers get a reference to the one static descriptor.
    return descriptor;
}
