// What SoloAreaGray tells about itself: the descriptor the generic start-up
// reads, the events it publishes, and the answers of Info.
#include "SoloAreaGray.h"

#include <features/families/AppletDefinition.h>

#include <kelo/applet/InfoAnswers.h>

#include <vector>

namespace kelo::soloareagray {

namespace {

constexpr kelo::features::InfoValues kInfo{
    .icon = &kelo::features::infoBlockOf<appletIcon, &appletIconSize>,
    .guids = {"c47a2e90-3b6d-4f18-a5c2-9d0e7f1b6384", "16f8d3b2-e04a-4c7e-b951-7a2c6e0d48f9"},
    .description = "Capturelet with support of TurboDMA-A technology, 16 bit image processing, lookup table for one "
                   "CoaXPress Gray area scan camera with 4 ports (25 Gbps) and supported transfer speed of CXP-1 "
                   "(1.250 Gbps) to CXP-6 (6.250 Gbps).",
    .properties = "class=standard,family=acquisition,type=single,sensortype=area,color=gray,interface=cxp,lag=4",
    .release = {"SoloAreaGray", "2.1.2.4", "2.1.2.4.20190304.114055"},
    .portDesignKind = kelo::features::kGrayDesignPortKind,
};

} // namespace

} // namespace kelo::soloareagray

const kelo::core::AppletDescriptor& keloAppletDescriptor() {
    using namespace kelo::soloareagray;
    static const kelo::core::AppletDescriptor descriptor = kelo::features::appletDescriptor(
        appletProfile(), kelo::features::areaEventBindings<&appletProfile>(), kInfo,
        {.appletVersion = "2.4",
         .createWrapper = &kelo::features::makeWrapper<SoloAreaGray>,
         .info = &kelo::features::answerAppletInfo<kInfo, kCameraCount,
                                                   &kelo::features::profileInfoEnumNames<&appletProfile>>,
         // With one camera the second pass changes nothing; the gray designs
         // describe it all the same.
         .designPassBeforeEachCamera = true});
    return descriptor;
}
