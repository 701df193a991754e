/*
 * The hardware-applet package runtime "pkgrt" (libpkgrt.so here). The board
 * maker's library is imported by ordinal; each ordinal is a named C function
 * here, its ordinal in the comment.
 */
#ifndef KELO_PLATFORM_PKGRT_H
#define KELO_PLATFORM_PKGRT_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Design event record; the applet reads only the name and the kind. */
typedef struct PkgrtEvent {
    const char* name;
    int32_t kind;
} PkgrtEvent;

/* ordinal 143: open a package held in memory; null on failure */
void* pkgrt_openFromMemory(const void* bytes, size_t size, int32_t mode);
/* ordinal 37: open a package by file name; null on failure */
void* pkgrt_openFromFile(const char* fileName, int32_t appletId, int32_t mode);
/* ordinal 38: release a package */
void pkgrt_release(void* package);
/* ordinal 42: number of design registers (below 1: none) */
int32_t pkgrt_registerCount(void* package);
/* ordinal 43: register name by 1-based index; null when out of range */
const char* pkgrt_registerName(void* package, int32_t index);
/* ordinal 45: register id by name; negative when unknown */
int32_t pkgrt_registerId(void* package, const char* name);
/* ordinal 46: register width in bits; above 32 is a 64-bit register */
int32_t pkgrt_registerWidth(void* package, int32_t registerId);
/* ordinal 49: non-zero when the register can be written */
int32_t pkgrt_registerWritable(void* package, int32_t registerId);
/* ordinal 150: design event by index from 0; null where there is none */
const PkgrtEvent* pkgrt_designEvent(void* package, int32_t index);

#ifdef __cplusplus
}
#endif

#endif
