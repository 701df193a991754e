// What the generic start-up needs to know of one applet. Every applet library
// defines keloAppletDescriptor(); the exported Std_entry and Info of the
// runtime read it.
#pragma once

#include "kelo/core/RuntimeProfile.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kelo::core {

class AppletWrapper;
struct AppletDescriptor;

// A user event name bound to a design event by the design's exact name.
struct EventBinding {
    const char* userName;
    const char* designName;
};

using WrapperFactory = AppletWrapper* (*)(const AppletDescriptor& descriptor);
using InfoFunction = int32_t (*)(int32_t query, uint32_t index, uint32_t subIndex, void* value, void* data);

struct AppletDescriptor {
    // Identity, as reported to the configuration files and the logger
    // ("kelo.wrapper." + appletName).
    const char* appletName;
    const char* vendorName;
    const char* appletVersion;
    int32_t appletId;

    const RuntimeProfile* profile;
    int32_t portCount;
    // DMA index i belongs to camera process cameraProcesses[i].
    std::vector<int32_t> cameraProcesses;

    // The package: its file name (given to the SDK in every case and opened
    // by name when "__KELO_FORCE_EXTERNAL_HAP" is present), the numeric id
    // passed to that open, and the embedded copy.
    const char* packageFileName;
    int32_t packageAppletId;
    const unsigned char* packageBytes;
    size_t packageSize;

    WrapperFactory createWrapper;
    InfoFunction info;

    // User events bound to design events, in binding order.
    std::vector<EventBinding> eventBindings;

    // Older applets refuse flags bit 0 at once with -2070.
    bool refusesFlagsBit0 = false;
    // The description query of a name the registry lacks: -2070 (the older
    // four-camera applet), or the empty description.
    bool refusesUnknownDescription = false;
    // The design's own events are published again before each camera's
    // block of bindings (the bindings split evenly over the ports), so a
    // design event bound only by an earlier camera keeps its own name under
    // its mask; otherwise once, before all bindings.
    bool designPassBeforeEachCamera = false;
    // File name of the SDK library, found on the library path.
    const char* sdkLibraryName = "libimgsdk5.so";
};

// The generic start-up: create the wrapper, bind the SDK, open the package,
// create the inner handle and run the applet's start-up steps. Null with the
// failure code at *result (when given); everything acquired is released.
void* runStdEntry(const AppletDescriptor& descriptor, void* board, int32_t* result, int32_t flags) noexcept;

} // namespace kelo::core

// Defined once in every applet library.
const kelo::core::AppletDescriptor& keloAppletDescriptor();
