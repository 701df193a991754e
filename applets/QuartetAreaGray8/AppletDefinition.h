// QuartetAreaGray8's events and the enumeration names Info resolves, both
// derived from the family's rows and the applet's profile.
#pragma once

#include <features/framework/AppletDefinitionRows.h>

#include <kelo/applet/InfoAnswers.h>

#include <vector>

namespace kelo::quartetareagray8 {

// Each camera's buffer overflow, the applet's only events.
const kelo::features::CameraEventBindings& eventBindings();

// The names query 4352 resolves: the gray rows and the shared ones the
// applet offers.
const std::vector<kelo::applet::EnumNameRow>& infoEnumNames();

} // namespace kelo::quartetareagray8
