// What SoloAreaGray8 tells about itself: the descriptor the generic start-up
// reads, its one user event, and the answers of Info.
#include "AppletIcon.h"
#include "FgQvWrapperImpl.h"

#include <features/framework/AppletDefinitionRows.h>

#include <kelo/applet/InfoAnswers.h>

#include <array>

extern const unsigned char keloAppletPackageBytes[];
extern const std::size_t keloAppletPackageSize;

namespace kelo::soloareagray8 {

namespace {

constexpr int32_t kPackageAppletId = 2646;

// The enumerations of this applet's parameters, in the order Info finds a
// name first.
constexpr std::array<ValueNames, 19> kInfoValueNames{
    triggerPacketModeRows,
    grayOutputFormatRows,
    grayBitAlignmentRows,
    imageSourceRows,
    simulatorPatternRows,
    onOffRows,
    simulatorSelectModeRows,
    simulatorTriggerModeRows,
    lutTypeRows,
    lutImplementationRows,
    gainCorrectionModeRows,
    applyRows,
    areaTriggerModeRowsPort0,
    triggerStateRows,
    yesNoRows,
    grayTriggerSourceRows,
    polarityRows,
    busyRows,
    outputSourceRows,
};

const std::vector<kelo::applet::EnumNameRow>& infoEnumNames() {
    static const std::vector<kelo::applet::EnumNameRow> names =
        kelo::features::infoEnumNamesOf(pixelFormatRows, kInfoValueNames);
    return names;
}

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
    .guids = {"d3a58f17-2c64-4e0b-9f81-6b27c0e4a935", "71be0c4a-e5d2-4983-b6f0-28a9d15c7e42"},
    .packageAppletId = kPackageAppletId,
    .description =
        "Capturelet with support of TurboDMA-B technology, 8 bit image processing, noise filter (median), shading "
        "correction, dead pixel interpolation and lookup table for one CoaXPress grayscale area scan camera with 4 "
        "ports (25GB/s) and supported transfer speed of CXP-1 (1.250 Gbps) to CXP-6 (6.250 Gbps).",
    .properties = "class=standard,family=acquisition,type=single,sensortype=area,color=gray,interface=cxp,lag=4",
    .name = "SoloAreaGray8",
    .version = "3.0.3.6",
    .buildVersion = "3.0.3.6.20170807.035701",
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

} // namespace

} // namespace kelo::soloareagray8

const kelo::core::AppletDescriptor& keloAppletDescriptor() {
    static const kelo::core::AppletDescriptor descriptor{
        .appletName = "SoloAreaGray8",
        .vendorName = "Marovia Systems GmbH",
        .appletVersion = "3.6",
        .appletId = 0,
        .profile = &kelo::core::kRuntime2017,
        .portCount = kelo::soloareagray8::kCameraCount,
        .cameraProcesses = {0},
        .packageFileName = kelo::soloareagray8::appletProfile().packageFileName,
        .packageAppletId = kelo::soloareagray8::kPackageAppletId,
        .packageBytes = keloAppletPackageBytes,
        .packageSize = keloAppletPackageSize,
        .createWrapper = &kelo::soloareagray8::createWrapper,
        .info = &kelo::soloareagray8::answerInfo,
        // The overflow of the camera pipeline is the applet's only user event.
        .eventBindings = {{"FG_OVERFLOW_CAM0", "Device1_Process0_Overflow_Overflow"}},
        .refusesFlagsBit0 = true,
    };
    return descriptor;
}
