// What distinguishes the two runtime generations that share this source. An
// applet names its generation in its descriptor (and to kelo_add_applet, which
// picks the generation's export list); the runtime asks the profile, never
// the applet, where the generations differ.
#pragma once

#include "kelo/core/SdkEntryTable.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace kelo::core {

// The operations of the wrapper interface, in the slot order of the 2019
// generation (the order of FgQvWrapper's virtual functions).
enum class WrapperOperation : uint8_t {
    getLogger,
    readParameters,
    writeParameters,
    processChannelToDma,
    mapDmaToFormat,
    setDmaAlignment,
    getDmaAlignment,
    deletingDestructor,
    initParameterInfo,
    setParameterWithType,
    getParameterWithType,
    freeParameterStringWithType,
    getParameterIdByName,
    getParameterName,
    getParameterId,
    getNrOfParameter,
    saveConfig,
    loadConfig,
    getParameterInfoXML,
    allocShading,
    freeShading,
    setSubValueLine,
    setMultValueLine,
    setFixedPatternNoiseLine,
    getMaxLine,
    getShadingAccess,
    freeShadingAccess,
    writeActLine,
    getEventMask,
    getEventName,
    getVendorName,
    getAppletName,
    getAppletVersion,
    getAppletId,
};

inline constexpr size_t kWrapperOperationCount = 34;

// The start-up step that runs per camera between the parameter-info tree and
// the defaults.
enum class CameraSetUpStep : uint8_t {
    // The 2019 applets read the design's self-description.
    ReadDesignDescription,
    // The older applets have no self-description; they set up the camera
    // simulators and trigger units instead.
    PrepareCameraProcesses,
};

// Marks an entry that a generation's SDK table has no slot for.
inline constexpr uint8_t kNoSdkSlot = 0xff;

struct RuntimeProfile {
    const char* name;
    // The wrapper interface, slot by slot. A generation without the logger
    // slot has no logging framework (it logs nothing and keeps the result
    // codes); one without the string-release slot hands no strings out.
    std::span<const WrapperOperation> wrapperSlots;
    size_t sdkEntrySlots;
    // Slot of each SdkEntry (in enum order) in the generation's table, or
    // kNoSdkSlot.
    std::array<uint8_t, kSdkEntryCount> sdkEntryPositions;
    // Ports of the parameter-info tree; 0: the applet's own port count.
    int32_t parameterInfoPorts;
    CameraSetUpStep cameraSetUpStep;

    // The slot of an operation in this generation's interface, if it has one.
    std::optional<size_t> slotOf(WrapperOperation operation) const noexcept;
    bool has(WrapperOperation operation) const noexcept { return slotOf(operation).has_value(); }
    bool logs() const noexcept { return has(WrapperOperation::getLogger); }
    bool releasesStrings() const noexcept { return has(WrapperOperation::freeParameterStringWithType); }
    bool bindsSdkEntry(SdkEntry entry) const noexcept;
    // The tree's port count for an applet with this many ports.
    int32_t treePortsFor(int32_t appletPorts) const noexcept;
};

// The 2019 runtime: 34 wrapper slots, logging, string release, 109 SDK slots,
// a tree of the applet's ports, the design's self-description at start-up.
extern const RuntimeProfile kRuntime2019;
// The older runtime: 32 wrapper slots (no logger, no string release), no
// logging, 108 SDK slots, a tree of four ports, camera set-up at start-up.
extern const RuntimeProfile kRuntime2017;

} // namespace kelo::core
