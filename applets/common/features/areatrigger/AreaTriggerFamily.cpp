// The area trigger: each camera's path through the trigger block, its inputs,
// statistics and outputs, and the block's shared digital outputs. Once the
// design is read, each camera's outputs are held, its queue cleared and its
// outputs released. After a load, a rate that a refused time no longer fits
// comes down until it does.
#include <features/areatrigger/AreaTrigger.h>
#include <features/areatrigger/TriggerRanges.h>
#include <features/families/Families.h>

namespace kelo::features {

const Family areaTriggerFamily{
    .id = FamilyId::AreaTrigger,
    .handlers = &joinedHandlers<&triggerHandlers, &triggerInputOutputHandlers>,
    .startCamera = &startAreaTrigger,
    .afterLoad = &settleTriggerTimingAfterLoad,
    .updateRange = &updateAreaTriggerRange,
};

} // namespace kelo::features
