// What SoloLineGray8 tells about itself: the descriptor the generic start-up
// reads, its one user event, and the answers of Info, on the older runtime
// generation.
#include "SoloLineGray8.h"

#include <features/families/AppletDefinition.h>
#include <features/families/InfoValueNames.h>
#include <features/gray8/Gray8ValueNameRows.h>

namespace kelo::sololinegray8 {

namespace {

// The enumerations of this applet's parameters, in the order Info finds a
// name first.
constexpr auto kInfoValueNames = kelo::features::joinValueNames(
    {
        triggerPacketModeRows,
        falseTrueRows,
        gray8OutputFormatRows,
        gray8BitAlignmentRows,
    },
    kelo::features::gray8SimulatorAndTableInfoValueNames,
    {
        lineTriggerModeRows,
        gray8TriggerInputSourceRows,
        inputPolarityRows,
        shaftEncoderModeRows,
        shaftEncoderLeadingRows,
        lowHighRows,
        imageTriggerModeRows,
        busyRows,
        gray8ImageTriggerSourceRows,
        applyRows,
    });

constexpr kelo::features::InfoValues kInfo{
    .icon = &kelo::features::infoBlockOf<appletIcon, &appletIconSize>,
    .guids = {"a7c3e915-48d2-4b6f-9e10-3f5d82c6b0a4", "2e9f6b08-d41a-4c73-85be-9a0c17f3e562"},
    .description = "Capturelet with support of TurboDMA-B technology, 8 bit image processing and lookup table for one "
                   "CoaXPress grayscale line scan camera with 4 ports (25GB/s) and supported transfer speed of CXP-1 "
                   "(1.250 Gbps) to CXP-6 (6.250 Gbps).",
    .properties = "class=standard,family=acquisition,type=single,sensortype=line,color=gray,interface=cxp,lag=4",
    .release = {"SoloLineGray8", "3.0.3.6", "3.0.3.6.20170807.035814"},
    .generation = kelo::features::kGeneration2017,
    .areaScan = 0,
    .category = "Capturelets:Line",
};

} // namespace

} // namespace kelo::sololinegray8

const kelo::core::AppletDescriptor& keloAppletDescriptor() {
    using namespace kelo::sololinegray8;
    // The overflow of the camera pipeline is the applet's only user event.
    static const kelo::core::AppletDescriptor descriptor = kelo::features::appletDescriptor(
        appletProfile(), kelo::features::overflowEventBindings<&appletProfile>(), kInfo,
        {.appletVersion = "3.6",
         .createWrapper = &kelo::features::makeWrapper<SoloLineGray8>,
         .info = &kelo::features::answerAppletInfo<
             kInfo, kCameraCount, &kelo::features::listedInfoEnumNames<gray8PixelFormatRows, kInfoValueNames>>,
         .refusesFlagsBit0 = true,
         .refusesUnknownDescription = true});
    return descriptor;
}
