// DuoLineRgb's events and the enumeration names Info resolves, both derived
// from the family's rows and the applet's profile.
#pragma once

#include <features/framework/AppletDefinitionRows.h>

#include <kelo/applet/InfoAnswers.h>

#include <vector>

namespace kelo::duolinergb {

// Every camera's events in binding order.
const kelo::features::CameraEventBindings& eventBindings();

// The names query 4352 resolves: the RGB formats, then the line-scan rows.
const std::vector<kelo::applet::EnumNameRow>& infoEnumNames();

} // namespace kelo::duolinergb
