/*
 * Describes the two SDK runtime generations, 2019 and 2017, as profiles. Each profile gives the
 * order of wrapper operations in the slot table, how many slots the SDK entry table has, the
 * position of each SDK entry in it, a port count for the parameter-info tree and a camera set-up
 * step. The 2017 slot order is derived at compile time from the 2019 list, so the two orders
 * cannot drift apart. The three lookups only scan or index a profile's tables and never change it.
 */
#include "kelo/core/RuntimeProfile.h"

#include "kelo/formats/ParameterInfoTree.h"

#include <algorithm>

namespace kelo::core {

namespace {

using Op = WrapperOperation;

// The 2019 slot order. An operation's index here is its slot number, and slotOf returns that
// index.
constexpr std::array<WrapperOperation, kWrapperOperationCount> kSlots2019 = {
    Op::getLogger,
    Op::readParameters,
    Op::writeParameters,
    Op::processChannelToDma,
    Op::mapDmaToFormat,
    Op::setDmaAlignment,
    Op::getDmaAlignment,
    Op::deletingDestructor,
    Op::initParameterInfo,
    Op::setParameterWithType,
    Op::getParameterWithType,
    Op::freeParameterStringWithType,
    Op::getParameterIdByName,
    Op::getParameterName,
    Op::getParameterId,
    Op::getNrOfParameter,
    Op::saveConfig,
    Op::loadConfig,
    Op::getParameterInfoXML,
    Op::allocShading,
    Op::freeShading,
    Op::setSubValueLine,
    Op::setMultValueLine,
    Op::setFixedPatternNoiseLine,
    Op::getMaxLine,
    Op::getShadingAccess,
    Op::freeShadingAccess,
    Op::writeActLine,
    Op::getEventMask,
    Op::getEventName,
    Op::getVendorName,
    Op::getAppletName,
    Op::getAppletVersion,
    Op::getAppletId,
};
// The array is sized by the count, so a shorter initializer would leave the tail default-filled.
// Checking that the last entry is getAppletId catches that.
static_assert(kSlots2019.back() == Op::getAppletId && kSlots2019.size() == kWrapperOperationCount);

// The older interface is the 2019 one without the logger and without the
// string release.
constexpr auto kSlots2017 = [] {
    // The array has two fewer slots, filled in 2019 order. Every operation after getLogger moves
    // down one slot. From getParameterIdByName on it moves down two, so that entry goes from 12 to
    // 10.
    std::array<WrapperOperation, kWrapperOperationCount - 2> slots{};
    size_t next = 0;
    for (WrapperOperation operation : kSlots2019) {
        if (operation != Op::getLogger && operation != Op::freeParameterStringWithType) {
            slots[next++] = operation;
        }
    }
    return slots;
}();
// 34 operations minus the two dropped gives 32. Dropping a different number of operations fails
// here.
static_assert(kSlots2017.size() == 32 && kSlots2017.front() == Op::readParameters);

} // namespace

// Positions follow the SdkEntry order of the name table, so Fg_getAppletId sits at 4 and
// Fg_freeParameterStringWithType at 9. A parameterInfoPorts of 0 lets treePortsFor fall back to
// the applet's own port count.
const RuntimeProfile kRuntime2019 = {
    "2019",
    kSlots2019,
    kSdkEntryTableSlots,
    {4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 19, 20, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41},
    0,
    CameraSetUpStep::ReadDesignDescription,
};

// From Fg_saveConfig on every entry stands one slot lower than in 2019: the
// older table has no string release.
const RuntimeProfile kRuntime2017 = {
    "2017",
    kSlots2017,
    kSdkEntryTableSlots - 1,
    {4, 5, 6, 7, 8, kNoSdkSlot, 10, 11, 12, 13, 14, 15, 18, 19, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40},
    ParameterInfoTree::OlderRuntimePortCount,
    CameraSetUpStep::PrepareCameraProcesses,
};

// Searches the slot order linearly. An operation the profile lacks, such as getLogger under 2017,
// gives nullopt. Otherwise the result is its index: readParameters gives 1 under 2019 and 0 under
// 2017.
std::optional<size_t> RuntimeProfile::slotOf(WrapperOperation operation) const noexcept {
    const auto found = std::find(wrapperSlots.begin(), wrapperSlots.end(), operation);
    if (found == wrapperSlots.end()) {
        return std::nullopt;
    }
    return static_cast<size_t>(found - wrapperSlots.begin());
}

// An entry counts as bound only when its position is below the profile's slot count. Any position
// at or past sdkEntrySlots means the SDK table has no slot for it.
bool RuntimeProfile::bindsSdkEntry(SdkEntry entry) const noexcept {
    return sdkEntryPositions[static_cast<size_t>(entry)] < sdkEntrySlots;
}

// A positive profile count, as 2017 sets, overrides the applet's count. Zero or a negative value
// falls back to appletPorts.
int32_t RuntimeProfile::treePortsFor(int32_t appletPorts) const noexcept {
    return parameterInfoPorts > 0 ? parameterInfoPorts : appletPorts;
}

} // namespace kelo::core
