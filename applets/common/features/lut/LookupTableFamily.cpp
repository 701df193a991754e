// The lookup table and the processing values it may be computed from.
#include <features/framework/Family.h>

namespace kelo::features {

const Family lookupTableFamily{
    .id = FamilyId::LookupTable,
    .handlers = &joinedHandlers<&lookupTableHandlers, &processingHandlers>,
};

} // namespace kelo::features
