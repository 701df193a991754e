// Simulated register access; the core keeps the register values per board.
#include "../core/Internal.h"
#include "kelo/platform/kelo_hw.h"

#define KELOHW_EXPORT extern "C" __attribute__((visibility("default")))

// ordinal 12
KELOHW_EXPORT int32_t kelohw_writeRegister(void* board, int32_t registerNumber, uint64_t value) {
    return kelo::sim::internal::writeRegister(board, registerNumber, value);
}
// ordinal 13
KELOHW_EXPORT int32_t kelohw_readRegister(void* board, int32_t registerNumber, uint64_t* value) {
    return kelo::sim::internal::readRegister(board, registerNumber, value);
}
