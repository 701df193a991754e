// What DuoAreaRgb tells about itself: the descriptor the generic start-up
// reads, its events (the family's rows for each camera) and the answers of
// Info.
#include "DuoAreaRgb.h"

#include <features/families/AppletDefinition.h>

namespace kelo::duoareargb {

namespace {

// kInfo is a template argument of answerAppletInfo below, so it must be constexpr. The icon is
// read through infoBlockOf together with its size, and the properties string is the same one the
// Info answers return.
constexpr kelo::features::InfoValues kInfo{
    .rgbCameras = 1,
    .icon = &kelo::features::infoBlockOf<appletIcon, &appletIconSize>,
    .guids = {"8c3e51a7-2d94-4f60-b1c8-93a7e0f4d215", "d41b7f02-6e38-4a9c-8f15-2c6b90e3a7d4"},
    .description =
        "Capturelet with support of TurboDMA-A technology, 16 bit image processing (per color component), white "
        "balancing and lookup table for two CoaXPress RGB area scan cameras with 2 ports (12.5 Gbps) and supported "
        "transfer speed of CXP-1 (1.250 Gbps) to CXP-6 (6.250 Gbps).",
    .properties = "class=standard,family=acquisition,type=dual,sensortype=area,color=rgb,interface=cxp,lag=2",
    .release = {"DuoAreaRgb", "2.1.2.4", "2.1.2.4.20190304.103647"},
};

} // namespace

} // namespace kelo::duoareargb

// The descriptor is built once, on the first call, and kept in a static. It is made from the
// profile, the area event bindings and kInfo, plus a triple: "2.4", the factory that makes the
// DuoAreaRgb wrapper, and the function that answers Info.
const kelo::core::AppletDescriptor& keloAppletDescriptor() {
    using namespace kelo::duoareargb;
    // The event bindings and the Info enum names take appletProfile as a template argument, so
    // they are resolved from the same profile object that is passed as the first argument.
    static const kelo::core::AppletDescriptor descriptor = kelo::features::appletDescriptor(
        appletProfile(), kelo::features::areaEventBindings<&appletProfile>(), kInfo,
        {"2.4", &kelo::features::makeWrapper<DuoAreaRgb>,
         &kelo::features::answerAppletInfo<kInfo, kCameraCount,
                                           &kelo::features::profileInfoEnumNames<&appletProfile>>});
    return descriptor;
}
