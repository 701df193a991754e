// What the older 8-bit gray designs do their own way, for the applets built
// on them: setters that only keep a value (pixel format, output format,
// alignment), the trigger outputs on a four-input multiplexer with the
// camera's two digital outputs and the bypass input, and the trigger unit's
// steps that ground and restore the outputs and reset the pulse-form
// generators' downscalers. The applet's profile lists these rows as its own
// handlers, the role names as its own and the two steps in its trigger block.
#pragma once

#include <features/framework/CameraRoles.h>
#include <features/framework/Handlers.h>

#include <cstdint>
#include <span>

namespace kelo::features {

class AreaApplet;

// Handler rows that take the place of the family's for these designs.
std::span<const HandlerRow> gray8Handlers();

// The designs' names of the family's roles (buffer, lookup table, trigger
// outputs, input select, pulse-form delays).
std::span<const CameraRoleName> gray8RoleNames();

// The roles only these designs have, for the profile's own roles (in this
// order): the downscaler clears of the two pulse-form generators, the bypass
// input and the two digital outputs.
std::span<const char* const> gray8CameraRoles();

// The multiplexer input of an output source (0 generator 0, 1 generator 1,
// 2 input bypass, 3 ground) and whether the source is inverted.
uint32_t gray8OutputSelect(int32_t source);
uint32_t gray8OutputInverted(int32_t source);

// Off: the ground input on every output of the camera (the invert flags
// stay); on: the cached sources again, through their setters.
void gray8SetTriggerOutputsActive(AreaApplet& applet, int32_t camera, bool active);
// The missing-frame reset, then the downscaler clear of both generators.
void gray8ResetTrigger(AreaApplet& applet, int32_t camera);

} // namespace kelo::features
