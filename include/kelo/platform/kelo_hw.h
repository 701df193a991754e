/*
 * Register access of the board ("kelo_hw", libkelo_hw.so here), imported by
 * ordinal in the board maker's library. Both calls return 0 on success.
 */
#ifndef KELO_PLATFORM_KELO_HW_H
#define KELO_PLATFORM_KELO_HW_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ordinal 12: write a design register */
int32_t kelohw_writeRegister(void* board, int32_t registerNumber, uint64_t value);
/* ordinal 13: read a design register */
int32_t kelohw_readRegister(void* board, int32_t registerNumber, uint64_t* value);

#ifdef __cplusplus
}
#endif

#endif
