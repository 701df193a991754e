// The older 8-bit gray designs' trigger unit: its outputs on a multiplexer,
// the bypass input, and steps that ground and restore a camera's outputs and
// reset its generators' downscalers in place of the pulse-form generators'
// clear (the designs' trigger block names the unit). Listed after the area
// trigger, whose rows its rows take the place of.
#include <features/families/Families.h>
#include <features/gray8/Gray8.h>

namespace kelo::features {

const Family gray8TriggerFamily{
    .id = FamilyId::Gray8Trigger,
    .handlers = &gray8Handlers,
};

const TriggerUnit gray8TriggerUnit{
    .setOutputsActive = &gray8SetTriggerOutputsActive,
    .reset = &gray8ResetTrigger,
};

} // namespace kelo::features
