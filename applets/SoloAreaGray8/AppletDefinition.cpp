// What SoloAreaGray8 tells about itself: the descriptor the generic start-up
// reads, its one user event, and the answers of Info, on the older runtime
// generation.
#include "SoloAreaGray8.h"

#include <features/families/AppletDefinition.h>
#include <features/families/InfoValueNames.h>
#include <features/gray8/Gray8ValueNameRows.h>

namespace kelo::soloareagray8 {

namespace {

// The enumerations of this applet's parameters, in the order Info finds a
// name first.
constexpr auto kInfoValueNames = kelo::features::joinValueNames(
    {
        triggerPacketModeRows,
        grayOutputFormatRows,
        grayBitAlignmentRows,
    },
    kelo::features::gray8SimulatorAndTableInfoValueNames,
    {
        gainCorrectionModeRows,
        applyRows,
        areaTriggerModeRowsPort0,
        triggerStateRows,
        yesNoRows,
        grayTriggerSourceRows,
        polarityRows,
        busyRows,
        outputSourceRows,
    });

constexpr kelo::features::InfoValues kInfo{
    .icon = &kelo::features::infoBlockOf<appletIcon, &appletIconSize>,
    .guids = {"d3a58f17-2c64-4e0b-9f81-6b27c0e4a935", "71be0c4a-e5d2-4983-b6f0-28a9d15c7e42"},
    .description =
        "Capturelet with support of TurboDMA-B technology, 8 bit image processing, noise filter (median), shading "
        "correction, dead pixel interpolation and lookup table for one CoaXPress grayscale area scan camera with 4 "
        "ports (25GB/s) and supported transfer speed of CXP-1 (1.250 Gbps) to CXP-6 (6.250 Gbps).",
    .properties = "class=standard,family=acquisition,type=single,sensortype=area,color=gray,interface=cxp,lag=4",
    .release = {"SoloAreaGray8", "3.0.3.6", "3.0.3.6.20170807.035701"},
    .generation = kelo::features::kGeneration2017,
};

} // namespace

} // namespace kelo::soloareagray8

const kelo::core::AppletDescriptor& keloAppletDescriptor() {
    using namespace kelo::soloareagray8;
    // The overflow of the camera pipeline is the applet's only user event.
    static const kelo::core::AppletDescriptor descriptor = kelo::features::appletDescriptor(
        appletProfile(), kelo::features::overflowEventBindings<&appletProfile>(), kInfo,
        {.appletVersion = "3.6",
         .createWrapper = &kelo::features::makeWrapper<SoloAreaGray8>,
         .info =
             &kelo::features::answerAppletInfo<kInfo, kCameraCount,
                                               &kelo::features::listedInfoEnumNames<pixelFormatRows, kInfoValueNames>>,
         .refusesFlagsBit0 = true});
    return descriptor;
}
