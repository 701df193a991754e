// What the older 8-bit gray designs' trigger unit does its own way, for the
// applets built on them: the bypass input, the outputs on a multiplexer (the
// camera's eight control lines, its trigger output and the unit's digital
// outputs), and the steps that ground and restore the outputs and reset the
// pulse-form generators' downscalers (their formats, which they only keep,
// are the image path's KeptFormats.h). How many
// generators and digital outputs a design has and how its multiplexer is
// wired come from the profile's trigger block. The applet's profile lists the
// family (gray8TriggerFamily, after the area trigger, whose rows these take
// the place of), names gray8TriggerUnit in its trigger block and names the
// designs' roles with the role names below.
#pragma once

#include <features/areatrigger/AreaTriggerProfile.h>
#include <features/families/CameraCache.h>
#include <features/families/CameraRoles.h>
#include <features/framework/Handlers.h>
#include <features/gray8/Gray8Simulator.h>

#include <cstdint>
#include <span>

namespace kelo::features {

class Applet;

// Handler rows that take the place of the area trigger's for these designs.
std::span<const HandlerRow> gray8Handlers();

// The designs' names of the family's trigger-unit and lookup-table roles
// (input select, pulse-form delays, trigger and control outputs, table).
std::span<const CameraRoleName> gray8TriggerRoleNames();
// Those and the names of the image buffer's roles, for a design whose
// geometry the family's module writes.
std::span<const CameraRoleName> gray8RoleNames();

// The twelve output sources' invert flags, the same on every design, and the
// inputs of the four-input multiplexer (0 generator 0, 1 generator 1, 2 input
// bypass, 3 ground).
inline constexpr uint8_t gray8InvertOfSource[] = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 1};
inline constexpr uint8_t gray8FourInputSelectOfSource[] = {0, 1, 2, 3, 3, 3, 0, 1, 2, 3, 2, 2};
inline constexpr uint32_t gray8FourInputGround = 3;

// Off: the ground input on every output of the camera (the invert flags
// stay); on: the cached sources again, through their setters.
void gray8SetTriggerOutputsActive(Applet& applet, const Camera& camera, bool active);
// The missing-frame reset, then the downscaler clear of each generator.
void gray8ResetTrigger(Applet& applet, const Camera& camera);
// The two steps as the area trigger's unit (TriggerBlockProfile::unit).
extern const TriggerUnit gray8TriggerUnit;

} // namespace kelo::features
