// What DuoLineGray tells about itself: the descriptor the generic start-up
// reads, the events it publishes, and the answers of Info.
#include "DuoLineGray.h"

#include <features/families/LineAppletDefinition.h>

#include <kelo/applet/InfoAnswers.h>

namespace kelo::duolinegray {

namespace {

constexpr kelo::features::InfoValues kInfo{
    .icon = &kelo::features::infoBlockOf<appletIcon, &appletIconSize>,
    .guids = {"5b0e93d7-2c4a-4f18-a6d3-e91c07b85f24", "d3f71a08-64be-4c9d-8e25-0a7b3c19e6f2"},
    .description = "Capturelet with support of TurboDMA-A technology, 16 bit image processing, lookup table for two "
                   "CoaXPress Gray line scan cameras with 2 ports (12.5 Gbps) and supported transfer speed of CXP-1 "
                   "(1.250 Gbps) to CXP-6 (6.250 Gbps).",
    .properties = "class=standard,family=acquisition,type=dual,sensortype=line,color=gray,interface=cxp,lag=2",
    .release = {"DuoLineGray", "2.1.2.4", "2.1.2.4.20190304.104159"},
    .portDesignKind = kelo::features::kGrayDesignPortKind,
    .areaScan = 0,
    .category = "Capturelets:Line",
};

} // namespace

} // namespace kelo::duolinegray

const kelo::core::AppletDescriptor& keloAppletDescriptor() {
    using namespace kelo::duolinegray;
    static const kelo::core::AppletDescriptor descriptor = kelo::features::appletDescriptor(
        appletProfile(), kelo::features::lineEventBindings<&appletProfile>(), kInfo,
        {.appletVersion = "2.4",
         .createWrapper = &kelo::features::makeWrapper<DuoLineGray>,
         .info = &kelo::features::answerAppletInfo<kInfo, kCameraCount,
                                                   &kelo::features::lineScanInfoEnumNames<&appletProfile>>,
         // The design's events are published again before camera 1's bindings.
         .designPassBeforeEachCamera = true});
    return descriptor;
}
