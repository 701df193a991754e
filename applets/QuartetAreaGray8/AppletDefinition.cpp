// What QuartetAreaGray8 tells about itself: the descriptor the generic
// start-up reads, the events it publishes, and the answers of Info.
#include "AppletDefinition.h"

#include "AppletIcon.h"
#include "FgQvWrapperImpl.h"

#include <features/modules/AreaTrigger.h>
#include <features/vocabulary/Gray8ValueNameRows.h>

#include <kelo/applet/InfoAnswers.h>

#include <array>

extern const unsigned char keloAppletPackageBytes[];
extern const std::size_t keloAppletPackageSize;

namespace kelo::quartetareagray8 {

namespace {

using namespace kelo::features;

constexpr int32_t kPackageAppletId = 2646;

const kelo::applet::EnumValueIndex enumValueIndex{infoEnumNames()};

kelo::applet::InfoBlock iconBlock() {
    return {appletIcon, appletIconSize};
}
kelo::applet::InfoBlock packageBlock() {
    return {keloAppletPackageBytes, keloAppletPackageSize};
}

constexpr auto infoRows = kelo::features::areaInfoRows({
    .query848 = 0,
    .icon = &iconBlock,
    .package = &packageBlock,
    .guids = {"2d9e4b71-0c58-4f3a-8e26-91b7c5a3f048", "e75a1c09-6b2f-4d84-b3e1-5f08a2c9d617"},
    .packageAppletId = kPackageAppletId,
    .description =
        "Capturelet with support of TurboDMA-B technology, 8 bit image processing and lookup table for four CoaXPress "
        "grayscale area scan cameras with 1 port (6.25GB/s) and supported transfer speed of CXP-1 (1.250 Gbps) to "
        "CXP-6 (6.250 Gbps).",
    .properties = "class=standard,family=acquisition,type=quad,sensortype=area,color=gray,interface=cxp,lag=1",
    .name = "QuartetAreaGray8",
    .version = "3.0.2.4",
    .buildVersion = "3.0.2.4.20170807.034115",
    .cameraCount = kCameraCount,
    .runtimeVersion = 0x30000,
    .query4704 = 2,
});

const kelo::applet::InfoTable infoTable{infoRows, kCameraCount, &enumValueIndex};

int32_t answerInfo(int32_t query, uint32_t index, uint32_t subIndex, void* value, void* data) {
    return kelo::applet::answerInfo(infoTable, query, index, subIndex, value, data);
}

kelo::core::AppletWrapper* createWrapper(const kelo::core::AppletDescriptor& descriptor) {
    return new FgQvWrapperImpl(descriptor);
}

// The tables whose symbols Info resolves, in the order the applet lists them.
constexpr std::array<ValueNames, 18> kInfoValueNames{
    triggerPacketModeRows,
    gray8OutputFormatRows,
    gray8BitAlignmentRows,
    imageSourceRows,
    simulatorPatternRows,
    onOffRows,
    simulatorSelectModeRows,
    simulatorTriggerModeRows,
    lutTypeRows,
    lutImplementationRows,
    areaTriggerModeRowsPort0,
    triggerStateRows,
    yesNoRows,
    applyRows,
    gray8TriggerInputSourceRows,
    polarityRows,
    busyRows,
    gray8OutputSourceRows,
};

} // namespace

const kelo::features::CameraEventBindings& eventBindings() {
    // Of the area cameras' events the older designs have the overflow only.
    static const kelo::features::CameraEventBindings bindings(
        appletProfile(), std::span<const EventRow>(areaCameraEvents).first(1), {}, {});
    return bindings;
}

const std::vector<kelo::applet::EnumNameRow>& infoEnumNames() {
    static const std::vector<kelo::applet::EnumNameRow> names = [] {
        std::vector<kelo::applet::EnumNameRow> rows = infoEnumNamesOf(gray8PixelFormatRows, kInfoValueNames);
        // The synchronized mode, which only ports 1 to 3 offer, comes last.
        rows.push_back({"ATM_SYNCHRONIZED", ATM_SYNCHRONIZED});
        return rows;
    }();
    return names;
}

} // namespace kelo::quartetareagray8

const kelo::core::AppletDescriptor& keloAppletDescriptor() {
    static const kelo::core::AppletDescriptor descriptor{
        .appletName = "QuartetAreaGray8",
        .vendorName = "Marovia Systems GmbH",
        .appletVersion = "2.4",
        .appletId = 0,
        .profile = &kelo::core::kRuntime2017,
        .portCount = kelo::quartetareagray8::kCameraCount,
        .cameraProcesses = {0, 1, 2, 3},
        .packageFileName = kelo::quartetareagray8::appletProfile().packageFileName,
        .packageAppletId = kelo::quartetareagray8::kPackageAppletId,
        .packageBytes = keloAppletPackageBytes,
        .packageSize = keloAppletPackageSize,
        .createWrapper = &kelo::quartetareagray8::createWrapper,
        .info = &kelo::quartetareagray8::answerInfo,
        .eventBindings = kelo::quartetareagray8::eventBindings().bindings(),
        .refusesUnknownDescription = true,
    };
    return descriptor;
}
