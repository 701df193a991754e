// What QuartetAreaGray8 tells about itself: the descriptor the generic
// start-up reads, the events it publishes, and the answers of Info, on the
// older runtime generation.
#include "QuartetAreaGray8.h"

#include <features/areatrigger/AreaTrigger.h>
#include <features/families/AppletDefinition.h>
#include <features/families/InfoValueNames.h>
#include <features/gray8/Gray8ValueNameRows.h>

#include <kelo/applet/InfoAnswers.h>

#include <vector>

namespace kelo::quartetareagray8 {

namespace {

using namespace kelo::features;

constexpr kelo::features::InfoValues kInfo{
    .icon = &kelo::features::infoBlockOf<appletIcon, &appletIconSize>,
    .guids = {"2d9e4b71-0c58-4f3a-8e26-91b7c5a3f048", "e75a1c09-6b2f-4d84-b3e1-5f08a2c9d617"},
    .description =
        "Capturelet with support of TurboDMA-B technology, 8 bit image processing and lookup table for four CoaXPress "
        "grayscale area scan cameras with 1 port (6.25GB/s) and supported transfer speed of CXP-1 (1.250 Gbps) to "
        "CXP-6 (6.250 Gbps).",
    .properties = "class=standard,family=acquisition,type=quad,sensortype=area,color=gray,interface=cxp,lag=1",
    .release = {"QuartetAreaGray8", "3.0.2.4", "3.0.2.4.20170807.034115"},
    .generation = kelo::features::kGeneration2017,
};

// The tables whose symbols Info resolves, in the order the applet lists them.
constexpr auto kInfoValueNames = kelo::features::joinValueNames(
    {
        triggerPacketModeRows,
        gray8OutputFormatRows,
        gray8BitAlignmentRows,
    },
    kelo::features::gray8SimulatorAndTableInfoValueNames,
    {
        areaTriggerModeRowsPort0,
        triggerStateRows,
        yesNoRows,
        applyRows,
        gray8TriggerInputSourceRows,
        polarityRows,
        busyRows,
        gray8OutputSourceRows,
    });

// Each camera's buffer overflow, the applet's only events.
const kelo::features::CameraEventBindings& eventBindings() {
    return overflowEventBindings<&appletProfile>();
}

// The names query 4352 resolves: the gray rows and the shared ones the
// applet offers.
const std::vector<kelo::applet::EnumNameRow>& infoEnumNames() {
    static const std::vector<kelo::applet::EnumNameRow> names = [] {
        std::vector<kelo::applet::EnumNameRow> rows = infoEnumNamesOf(gray8PixelFormatRows, kInfoValueNames);
        // The synchronized mode, which only ports 1 to 3 offer, comes last.
        rows.push_back({"ATM_SYNCHRONIZED", ATM_SYNCHRONIZED});
        return rows;
    }();
    return names;
}

} // namespace

} // namespace kelo::quartetareagray8

const kelo::core::AppletDescriptor& keloAppletDescriptor() {
    using namespace kelo::quartetareagray8;
    static const kelo::core::AppletDescriptor descriptor = kelo::features::appletDescriptor(
        appletProfile(), eventBindings(), kInfo,
        {.appletVersion = "2.4",
         .createWrapper = &kelo::features::makeWrapper<QuartetAreaGray8>,
         .info = &kelo::features::answerAppletInfo<kInfo, kCameraCount, &infoEnumNames>,
         .refusesUnknownDescription = true,
         // Each camera's overflow is bound after the design's events are
         // published again: the last camera's mask carries the user name,
         // the others the design's name where that event is of kind 1.
         .designPassBeforeEachCamera = true});
    return descriptor;
}
