// The lookup table, its switch where the design has one, and the processing
// values it may be computed from.
#include <features/families/Families.h>
#include <features/lut/LookupTable.h>

namespace kelo::features {

const Family lookupTableFamily{
    .id = FamilyId::LookupTable,
    .handlers = &joinedHandlers<&lookupTableHandlers, &lookupTableSwitchHandlers, &processingHandlers>,
    .takesCachedValue = &processingTakesCachedValue,
};

} // namespace kelo::features
