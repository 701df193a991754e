// What SoloAreaBayer tells about itself: the descriptor the generic start-up
// reads, the events it publishes, and the answers of Info.
#include "SoloAreaBayer.h"

#include <features/families/AppletDefinition.h>

namespace kelo::soloareabayer {

namespace {

// The info values are constexpr, so they can be passed as a template argument to answerAppletInfo
// below. The icon block is taken from appletIcon and appletIconSize.
constexpr kelo::features::InfoValues kInfo{
    .icon = &kelo::features::infoBlockOf<appletIcon, &appletIconSize>,
    .guids = {"3c9e71a2-5d08-4f6b-b3e4-81a7c2d95f30", "e4a20b57-96fd-4c31-8b7e-2f5d0c6a19b4"},
    .description =
        "Capturelet with support of TurboDMA-A technology, 14 bit image processing (per color component), white "
        "balancing and lookup table for one CoaXPress Bayer area scan camera with 4 ports (25 Gbps) and supported "
        "transfer speed of CXP-1 (1.250 Gbps) to CXP-6 (6.250 Gbps).",
    .properties = "class=standard,family=acquisition,type=single,sensortype=area,color=bayer,interface=cxp,lag=4",
    .release = {"SoloAreaBayer", "2.1.2.4", "2.1.2.4.20190304.113641"},
};

} // namespace

} // namespace kelo::soloareabayer

// The descriptor is built once, on the first call, as a function-local static, and every later
// call returns the same object. It combines the profile, the area event bindings, kInfo, a factory
// that makes the SoloAreaBayer wrapper, and the Info answerer, which takes its camera count and
// enum names from the profile.
const kelo::core::AppletDescriptor& keloAppletDescriptor() {
    using namespace kelo::soloareabayer;
    static const kelo::core::AppletDescriptor descriptor = kelo::features::appletDescriptor(
        appletProfile(), kelo::features::areaEventBindings<&appletProfile>(), kInfo,
        {"2.4", &kelo::features::makeWrapper<SoloAreaBayer>,
         &kelo::features::answerAppletInfo<kInfo, kCameraCount,
                                           &kelo::features::profileInfoEnumNames<&appletProfile>>});
    return descriptor;
}
