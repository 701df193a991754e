// The debug and inject points the design describes at start-up; their
// parameters' names are built at run time, so the family has no roles.
#include <features/debug/DebugInject.h>
#include <features/families/Families.h>

namespace kelo::features {

const Family debugFamily{
    .id = FamilyId::Debug,
    .handlers = &debugHandlers,
    .startCamera = &startDebugPoints,
    .updateRange = &updateDebugRange,
};

} // namespace kelo::features
