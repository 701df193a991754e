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

using kelo::applet::InfoAnswer;
using kelo::applet::InfoRow;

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

const InfoRow infoRows[] = {
    {0x350, InfoAnswer::Result, 0},
    {0x410, InfoAnswer::Result, 0},
    {0x411, InfoAnswer::Block, 0, nullptr, &iconBlock},
    {0x412, InfoAnswer::Block, 0, nullptr, &packageBlock},
    {0x413, InfoAnswer::Text, 0, "d3a58f17-2c64-4e0b-9f81-6b27c0e4a935"},
    {0x414, InfoAnswer::Text, 0, "71be0c4a-e5d2-4983-b6f0-28a9d15c7e42"},
    {0x415, InfoAnswer::Result, 1},
    {0x700, InfoAnswer::Result, 1},
    {0x750, InfoAnswer::Result, 1},
    {0x760, InfoAnswer::Result, 1},
    {0x800, InfoAnswer::Result, 0x30000},
    {0x870, InfoAnswer::Result, 0},
    {0x880, InfoAnswer::Result, kPackageAppletId},
    {0x890, InfoAnswer::Result, 0},
    {0x900, InfoAnswer::WriteZero},
    {0xA00, InfoAnswer::Result, 0},
    {0xB00, InfoAnswer::Result, 1},
    {0xC00, InfoAnswer::Result, 0},
    {0xD00, InfoAnswer::Result, 0},
    {0x1000, InfoAnswer::Text, 0,
     "Capturelet with support of TurboDMA-B technology, 8 bit image processing, noise filter (median), shading "
     "correction, dead pixel interpolation and lookup table for one CoaXPress grayscale area scan camera with 4 ports "
     "(25GB/s) and supported transfer speed of CXP-1 (1.250 Gbps) to CXP-6 (6.250 Gbps)."},
    {0x1010, InfoAnswer::Text, 0, "Capturelets:Area"},
    {0x1020, InfoAnswer::Text, 0,
     "class=standard,family=acquisition,type=single,sensortype=area,color=gray,interface=cxp,lag=4"},
    {0x1030, InfoAnswer::BoardHandle},
    {0x1040, InfoAnswer::PackageHandle},
    {0x1050, InfoAnswer::Text, 0, "SoloAreaGray8"},
    {0x1060, InfoAnswer::Text, 0, "3.0.3.6"},
    {0x1070, InfoAnswer::Text, 0, "3.0.3.6.20170807.035701"},
    {0x1100, InfoAnswer::EnumValue},
    {0x1200, InfoAnswer::Result, kCameraCount},
    {0x1210, InfoAnswer::PortResult, 1},
    {0x1220, InfoAnswer::PortResult, 1},
    {0x1230, InfoAnswer::PortIndex},
    {0x1240, InfoAnswer::PortIndex},
    {0x1250, InfoAnswer::PortResult, 1},
    {0x1260, InfoAnswer::PortResult, 2},
};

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
