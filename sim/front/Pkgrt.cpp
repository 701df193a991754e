// The simulated package runtime; the core parses and keeps the packages.
#include "kelo/platform/pkgrt.h"
#include "../core/Internal.h"

using namespace kelo::sim::internal;

// Gives each package entry C linkage and default visibility, so it is found by its plain name.
#define PKGRT_EXPORT extern "C" __attribute__((visibility("default")))

// ordinal 143
PKGRT_EXPORT void* pkgrt_openFromMemory(const void* bytes, size_t size, int32_t mode) {
    // Each entry passes its arguments through unchanged and returns the core's result as is, so
    // parsing, lookups and failure results all come from the core.
    return openPackageFromMemory(bytes, size, mode);
}
// ordinal 37
PKGRT_EXPORT void* pkgrt_openFromFile(const char* fileName, int32_t appletId, int32_t mode) {
    return openPackageFromFile(fileName, appletId, mode);
}
// ordinal 38
PKGRT_EXPORT void pkgrt_release(void* package) {
    // Going by SimControl, only releases of packages that are still open add to packageReleases;
    // the core decides which those are.
    releasePackage(package);
}
// ordinal 42
PKGRT_EXPORT int32_t pkgrt_registerCount(void* package) {
    return registerCount(package);
}
// ordinal 43
PKGRT_EXPORT const char* pkgrt_registerName(void* package, int32_t index) {
    return registerName(package, index);
}
// ordinal 45
PKGRT_EXPORT int32_t pkgrt_registerId(void* package, const char* name) {
    return registerId(package, name);
}
// ordinal 46
PKGRT_EXPORT int32_t pkgrt_registerWidth(void* package, int32_t id) {
    return registerWidth(package, id);
}
// ordinal 49
PKGRT_EXPORT int32_t pkgrt_registerWritable(void* package, int32_t id) {
    return registerWritable(package, id);
}
// ordinal 150
PKGRT_EXPORT const PkgrtEvent* pkgrt_designEvent(void* package, int32_t index) {
    return designEvent(package, index);
}
