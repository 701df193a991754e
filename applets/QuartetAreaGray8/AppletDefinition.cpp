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

using kelo::applet::InfoAnswer;
using kelo::applet::InfoRow;
using namespace kelo::features;

constexpr int32_t kPackageAppletId = 2646;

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
    {0x413, InfoAnswer::Text, 0, "2d9e4b71-0c58-4f3a-8e26-91b7c5a3f048"},
    {0x414, InfoAnswer::Text, 0, "e75a1c09-6b2f-4d84-b3e1-5f08a2c9d617"},
    {0x415, InfoAnswer::Result, 1},
    {0x700, InfoAnswer::Result, kCameraCount},
    {0x750, InfoAnswer::Result, kCameraCount},
    {0x760, InfoAnswer::Result, kCameraCount},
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
     "Capturelet with support of TurboDMA-B technology, 8 bit image processing and lookup table for four CoaXPress "
     "grayscale area scan cameras with 1 port (6.25GB/s) and supported transfer speed of CXP-1 (1.250 Gbps) to CXP-6 "
     "(6.250 Gbps)."},
    {0x1010, InfoAnswer::Text, 0, "Capturelets:Area"},
    {0x1020, InfoAnswer::Text, 0,
     "class=standard,family=acquisition,type=quad,sensortype=area,color=gray,interface=cxp,lag=1"},
    {0x1030, InfoAnswer::BoardHandle},
    {0x1040, InfoAnswer::PackageHandle},
    {0x1050, InfoAnswer::Text, 0, "QuartetAreaGray8"},
    {0x1060, InfoAnswer::Text, 0, "3.0.2.4"},
    {0x1070, InfoAnswer::Text, 0, "3.0.2.4.20170807.034115"},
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
