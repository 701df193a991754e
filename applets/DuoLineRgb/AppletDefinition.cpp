// What DuoLineRgb tells about itself: the descriptor the generic start-up
// reads, the events it publishes, and the answers of Info.
#include "AppletDefinition.h"

#include "AppletIcon.h"
#include "FgQvWrapperImpl.h"

#include <features/vocabulary/LineScanEvents.h>

#include <kelo/applet/InfoAnswers.h>

extern const unsigned char keloAppletPackageBytes[];
extern const std::size_t keloAppletPackageSize;

namespace kelo::duolinergb {

namespace {

using kelo::applet::InfoAnswer;
using kelo::applet::InfoRow;

constexpr int32_t kPackageAppletId = 2646;

const kelo::applet::EnumValueIndex enumValueIndex{infoEnumNames()};

kelo::applet::InfoBlock iconBlock() {
    return {appletIcon, appletIconSize};
}
kelo::applet::InfoBlock packageBlock() {
    return {keloAppletPackageBytes, keloAppletPackageSize};
}

const InfoRow infoRows[] = {
    {0x350, InfoAnswer::Result, 1},
    {0x410, InfoAnswer::Result, 0},
    {0x411, InfoAnswer::Block, 0, nullptr, &iconBlock},
    {0x412, InfoAnswer::Block, 0, nullptr, &packageBlock},
    {0x413, InfoAnswer::Text, 0, "c4e81a37-5f02-4b96-8d1e-2a7f90b3c615"},
    {0x414, InfoAnswer::Text, 0, "9a1d6e5b-03f8-47c2-b5a9-e6c2107d48f3"},
    {0x415, InfoAnswer::Result, 1},
    {0x700, InfoAnswer::Result, 2},
    {0x750, InfoAnswer::Result, 2},
    {0x760, InfoAnswer::Result, 2},
    {0x800, InfoAnswer::Result, 0x20001},
    {0x870, InfoAnswer::Result, 0},
    {0x880, InfoAnswer::Result, kPackageAppletId},
    {0x890, InfoAnswer::Result, 0},
    {0x900, InfoAnswer::WriteZero},
    {0xA00, InfoAnswer::Result, 0},
    {0xB00, InfoAnswer::Result, 0},
    {0xC00, InfoAnswer::Result, 0},
    {0xD00, InfoAnswer::Result, 0},
    {0x1000, InfoAnswer::Text, 0,
     "Capturelet with support of TurboDMA-A technology, 16 bit image processing (per color component), white "
     "balancing and lookup table for two CoaXPress RGB line scan cameras with 2 ports (12.5 Gbps) and supported "
     "transfer speed of CXP-1 (1.250 Gbps) to CXP-6 (6.250 Gbps)."},
    {0x1010, InfoAnswer::Text, 0, "Capturelets:Line"},
    {0x1020, InfoAnswer::Text, 0,
     "class=standard,family=acquisition,type=dual,sensortype=line,color=rgb,interface=cxp,lag=2"},
    {0x1030, InfoAnswer::BoardHandle},
    {0x1040, InfoAnswer::PackageHandle},
    {0x1050, InfoAnswer::Text, 0, "DuoLineRgb"},
    {0x1060, InfoAnswer::Text, 0, "2.1.2.5"},
    {0x1070, InfoAnswer::Text, 0, "2.1.2.5.20190304.104649"},
    {0x1100, InfoAnswer::EnumValue},
    {0x1200, InfoAnswer::Result, kCameraCount},
    {0x1210, InfoAnswer::PortResult, 1},
    {0x1220, InfoAnswer::PortResult, 1},
    {0x1230, InfoAnswer::PortIndex},
    {0x1240, InfoAnswer::PortIndex},
    {0x1250, InfoAnswer::PortResult, 1},
    {0x1260, InfoAnswer::PortResult, 10},
};

const kelo::applet::InfoTable infoTable{infoRows, kCameraCount, &enumValueIndex};

int32_t answerInfo(int32_t query, uint32_t index, uint32_t subIndex, void* value, void* data) {
    return kelo::applet::answerInfo(infoTable, query, index, subIndex, value, data);
}

kelo::core::AppletWrapper* createWrapper(const kelo::core::AppletDescriptor& descriptor) {
    return new FgQvWrapperImpl(descriptor);
}

} // namespace

const kelo::features::CameraEventBindings& eventBindings() {
    static const kelo::features::CameraEventBindings bindings(appletProfile(), kelo::features::lineCameraEvents,
                                                              kelo::features::lineTriggerInputEvents,
                                                              kelo::features::lineFrameAndSignalEvents);
    return bindings;
}

const std::vector<kelo::applet::EnumNameRow>& infoEnumNames() {
    static const std::vector<kelo::applet::EnumNameRow> names =
        kelo::features::infoEnumNamesOf(pixelFormatRows, kelo::features::lineScanInfoValueNames);
    return names;
}

} // namespace kelo::duolinergb

const kelo::core::AppletDescriptor& keloAppletDescriptor() {
    static const kelo::core::AppletDescriptor descriptor{
        .appletName = "DuoLineRgb",
        .vendorName = "Marovia Systems GmbH",
        .appletVersion = "2.5",
        .appletId = 0,
        .profile = &kelo::core::kRuntime2019,
        .portCount = kelo::duolinergb::kCameraCount,
        .cameraProcesses = {0, 1},
        .packageFileName = kelo::duolinergb::appletProfile().packageFileName,
        .packageAppletId = kelo::duolinergb::kPackageAppletId,
        .packageBytes = keloAppletPackageBytes,
        .packageSize = keloAppletPackageSize,
        .createWrapper = &kelo::duolinergb::createWrapper,
        .info = &kelo::duolinergb::answerInfo,
        .eventBindings = kelo::duolinergb::eventBindings().bindings(),
    };
    return descriptor;
}
