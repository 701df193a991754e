// The area trigger's part of a profile (AppletProfile::areaTrigger).
#pragma once

#include <features/areatrigger/AreaTriggerCells.h>
#include <features/areatrigger/AreaTriggerValueNames.h>
#include <features/areatrigger/TriggerOutputRouting.h>

#include <kelo/applet/CameraContext.h>
#include <kelo/applet/ValueNames.h>

#include <array>
#include <cstdint>

namespace kelo::features {

class Applet;
struct CameraState;
using Camera = kelo::applet::Camera<CameraState>;

// A trigger unit that holds, releases and resets a camera's outputs its own
// way (the older 8-bit gray designs' multiplexer, gray8/), in place of the
// pulse-form generators' clear.
struct TriggerUnit {
    void (*setOutputsActive)(Applet& applet, const Camera& camera, bool active);
    void (*reset)(Applet& applet, const Camera& camera);
};

// Where a design's trigger block differs in its numbers from the two-camera
// designs': the older 8-bit gray designs may have fewer generators, truncate
// the widths of some of them, write a delay of 0 as 0 ticks and route, stop
// and reset their outputs through their own unit. The defaults keep the
// two-camera designs' block but for the camera that may follow.
struct TriggerBlockProfile {
    int32_t pulseFormGenerators = 4;
    // Bit g set: generator g's width is truncated to ticks, not rounded.
    uint32_t truncatedWidthGenerators = 0;
    // A delay that rounds to 0 ticks is written as 1 tick.
    bool zeroDelayAsOneTick = true;
    // Bit c set: camera c may follow camera 0's trigger (ATM_SYNCHRONIZED);
    // none by default.
    uint32_t followingCameras = 0;
    // Null: the pulse-form generators' clear holds and resets the outputs.
    const TriggerUnit* unit = nullptr;
};

struct AreaTriggerProfile {
    kelo::features::TriggerOutputProfile triggerOutputs{};
    // The trigger-output source of GPO 0 to 7 the design starts with, where
    // no settings row gives the outputs a default.
    std::array<int32_t, kGpoCount> gpoStartSources{};
    // The sources a trigger output may select (the names of the pulse-form
    // generators of every camera the design has).
    kelo::applet::ValueNames triggerOutputSources = triggerOutputSourceRows;
    // Where the design's trigger block differs in its numbers.
    TriggerBlockProfile block{};
};

} // namespace kelo::features
