// What DuoAreaBayer tells about itself: the descriptor the generic start-up
// reads, the events it publishes, and the answers of Info.
#include "DuoAreaBayer.h"

#include <features/families/AppletDefinition.h>
#include <features/families/InfoValueNames.h>

#include <kelo/applet/InfoAnswers.h>

#include <vector>

namespace kelo::duoareabayer {

namespace {

// Kept as a namespace-scope constexpr object because it is used twice: as an ordinary argument to
// appletDescriptor and as a template argument of answerAppletInfo, so both read the same icon,
// identifiers, description and release strings.
constexpr kelo::features::InfoValues kInfo{
    .icon = &kelo::features::infoBlockOf<appletIcon, &appletIconSize>,
    .guids = {"6f1d2c84-3a57-4b09-9e21-5c8d7a40b3e6", "b27e9f10-84c3-4d6a-a1f5-0e93c6d2478b"},
    .description =
        "Capturelet with support of TurboDMA-A technology, 14 bit image processing (per color component), white "
        "balancing and lookup table for two CoaXPress Bayer area scan cameras with 2 ports (12.5 Gbps) and supported "
        "transfer speed of CXP-1 (1.250 Gbps) to CXP-6 (6.250 Gbps).",
    .properties = "class=standard,family=acquisition,type=dual,sensortype=area,color=bayer,interface=cxp,lag=2",
    .release = {"DuoAreaBayer", "2.1.2.5", "2.1.2.5.20190304.102107"},
};

// Every camera's events in binding order.
const kelo::features::CameraEventBindings& eventBindings() {
    // Instantiated on appletProfile's address, so the rows come from this applet's profile; the
    // returned reference goes straight into the descriptor below.
    return kelo::features::areaEventBindings<&appletProfile>();
}

} // namespace

} // namespace kelo::duoareabayer

const kelo::core::AppletDescriptor& keloAppletDescriptor() {
    using namespace kelo::duoareabayer;
    // A function-local static, so the descriptor is built once, on the first call, with
    // initialisation guarded by the language; makeWrapper<DuoAreaBayer> supplies instances and
    // answerAppletInfo answers Info for kCameraCount cameras.
    static const kelo::core::AppletDescriptor descriptor = kelo::features::appletDescriptor(
        appletProfile(), eventBindings(), kInfo,
        {"2.5", &kelo::features::makeWrapper<DuoAreaBayer>,
         &kelo::features::answerAppletInfo<
             kInfo, kCameraCount,
             &kelo::features::listedInfoEnumNames<pixelFormatRows, kelo::features::sharedInfoValueNames>>});
    return descriptor;
}
