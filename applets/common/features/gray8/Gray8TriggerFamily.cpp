// The older 8-bit gray designs' trigger unit: its outputs on a multiplexer,
// the bypass input, and steps that ground and restore a camera's outputs and
// reset its generators' downscalers in place of the pulse-form generators'
// clear. Listed after the area trigger and the image path, whose rows its
// rows take the place of.
#include <features/families/Families.h>
#include <features/gray8/Gray8.h>

namespace kelo::features {

const Family gray8TriggerFamily{
    .id = FamilyId::Gray8Trigger,
    .handlers = &gray8Handlers,
    .setTriggerOutputsActive = &gray8SetTriggerOutputsActive,
    .resetTrigger = &gray8ResetTrigger,
};

} // namespace kelo::features
