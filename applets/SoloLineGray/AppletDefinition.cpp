// What SoloLineGray tells about itself: the descriptor the generic start-up
// reads, the events it publishes, and the answers of Info.
#include "SoloLineGray.h"

#include <features/families/LineAppletDefinition.h>

#include <kelo/applet/InfoAnswers.h>

namespace kelo::sololinegray {

namespace {

// The value is constexpr because answerAppletInfo takes kInfo as a template argument. infoBlockOf
// builds the icon block from appletIcon and its size at compile time. The properties declare a
// gray line sensor, which agrees with areaScan being 0.
constexpr kelo::features::InfoValues kInfo{
    .icon = &kelo::features::infoBlockOf<appletIcon, &appletIconSize>,
    .guids = {"3a9c5e17-d240-4f6b-8e35-c17b06a2f9d4", "b6e20f83-95c1-4a7d-a4f8-2d3c91e05b67"},
    .description = "Capturelet with support of TurboDMA-A technology, 16 bit image processing, lookup table for one "
                   "CoaXPress Gray line scan camera with 4 ports (25 Gbps) and supported transfer speed of CXP-1 "
                   "(1.250 Gbps) to CXP-6 (6.250 Gbps).",
    .properties = "class=standard,family=acquisition,type=single,sensortype=line,color=gray,interface=cxp,lag=4",
    .release = {"SoloLineGray", "2.1.2.3", "2.1.2.3.20190304.114710"},
    .portDesignKind = kelo::features::kGrayDesignPortKind,
    .areaScan = 0,
    .category = "Capturelets:Line",
};

} // namespace

} // namespace kelo::sololinegray

// Defined at global scope, outside the applet's namespace: the entry the generic start-up reads
// the descriptor from.
const kelo::core::AppletDescriptor& keloAppletDescriptor() {
    using namespace kelo::sololinegray;
    // The static is built on the first call only, and the language makes that first initialisation
    // thread-safe. Later calls return the same descriptor. Events come from the line family's
    // bindings, and Info requests are answered from kInfo, kCameraCount and the line-scan enum
    // names.
    static const kelo::core::AppletDescriptor descriptor = kelo::features::appletDescriptor(
        appletProfile(), kelo::features::lineEventBindings<&appletProfile>(), kInfo,
        {.appletVersion = "2.3",
         .createWrapper = &kelo::features::makeWrapper<SoloLineGray>,
         .info = &kelo::features::answerAppletInfo<kInfo, kCameraCount,
                                                   &kelo::features::lineScanInfoEnumNames<&appletProfile>>});
    // The reference stays valid for the program's lifetime, because it refers to the
    // function-local static.
    return descriptor;
}
