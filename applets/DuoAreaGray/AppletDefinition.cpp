// What DuoAreaGray tells about itself: the descriptor the generic start-up
// reads, its events (the family's rows for each camera) and the answers of
// Info.
#include "DuoAreaGray.h"

#include <features/families/AppletDefinition.h>

#include <kelo/applet/InfoAnswers.h>

#include <vector>

namespace kelo::duoareagray {

namespace {

constexpr kelo::features::InfoValues kInfo{
    .icon = &kelo::features::infoBlockOf<appletIcon, &appletIconSize>,
    .guids = {"5b2e8d14-7a3f-4c69-9e01-d6f4a8b2c357", "a90c3f6e-1d52-4b87-8f2a-3e7d5c9b0146"},
    .description = "Capturelet with support of TurboDMA-A technology, 16 bit image processing, lookup table for two "
                   "CoaXPress Gray area scan cameras with 2 ports (12.5 Gbps) and supported transfer speed of CXP-1 "
                   "(1.250 Gbps) to CXP-6 (6.250 Gbps).",
    .properties = "class=standard,family=acquisition,type=dual,sensortype=area,color=gray,interface=cxp,lag=2",
    .release = {"DuoAreaGray", "2.1.2.5", "2.1.2.5.20190304.102950"},
    .portDesignKind = kelo::features::kGrayDesignPortKind,
};

} // namespace

} // namespace kelo::duoareagray

const kelo::core::AppletDescriptor& keloAppletDescriptor() {
    using namespace kelo::duoareagray;
    static const kelo::core::AppletDescriptor descriptor = kelo::features::appletDescriptor(
        appletProfile(), kelo::features::areaEventBindings<&appletProfile>(), kInfo,
        {.appletVersion = "2.5",
         .createWrapper = &kelo::features::makeWrapper<DuoAreaGray>,
         .info = &kelo::features::answerAppletInfo<kInfo, kCameraCount,
                                                   &kelo::features::profileInfoEnumNames<&appletProfile>>,
         // The design's events are published again before camera B's
         // bindings: camera A's kind-1 events keep the design's names.
         .designPassBeforeEachCamera = true});
    return descriptor;
}
