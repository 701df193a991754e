// The older 8-bit gray designs' trigger unit as a part of a profile
// (AppletProfile::gray8Trigger): how its multiplexer is wired.
#pragma once

#include <kelo/applet/CameraContext.h>
#include <kelo/applet/ValueNames.h>

#include <cstddef>
#include <cstdint>
#include <span>

namespace kelo::features {

class Applet;
struct CameraState;
using Camera = kelo::applet::Camera<CameraState>;

// The outputs of the older 8-bit gray designs' trigger unit: the camera's
// eight control lines, its trigger output and the unit's digital outputs each
// pick one input of a multiplexer and may invert it. An output source names
// such a pair.
struct OutputMultiplexer {
    // The sources an output accepts; source s selects selectOfSource[s] and
    // inverts it when invertOfSource[s] is 1.
    kelo::applet::ValueNames sources;
    std::span<const uint8_t> selectOfSource;
    std::span<const uint8_t> invertOfSource;
    // The input that parks an output (the invert flag stays, so an inverted
    // output parks high).
    uint32_t ground = 0;
    int32_t digitalOutputs = 0;
    // The cached source of digital output `output` of the camera; null: the
    // camera cache's FG_TRIGGEROUT_SELECT0 and FG_TRIGGEROUT_SELECT1.
    int32_t* (*digitalOutputCell)(Applet& applet, const Camera& camera, size_t output) = nullptr;
};

// The older 8-bit gray designs' trigger unit, beside the area trigger's
// block (AppletProfile::areaTrigger).
struct Gray8TriggerProfile {
    OutputMultiplexer outputs{};
};

} // namespace kelo::features
