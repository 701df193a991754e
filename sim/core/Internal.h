// What the front libraries (libimgsdk5.so, libpkgrt.so, libkelo_hw.so) call
// in the core. Not for tests: they use SimControl.h.
#pragma once

#include "kelo/fg_applet.h"
#include "kelo/platform/pkgrt.h"
#include "kelo/sim/SimControl.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace kelo::sim::internal {

// Called by a front library as it loads; sdkLibraryUnloaded is the matching call when it unloads.
KELO_SIM_API void sdkLibraryLoaded() noexcept;
KELO_SIM_API void sdkLibraryUnloaded() noexcept;

// Returns the handle that every later call in this group takes as `inner`; `entry` is a C string
// passed in the same way as to setParameter, getParameter and recordCall.
KELO_SIM_API Fg_Struct* initHandle(const char* entry, const char* hapName, void* board, void* package,
                                   int32_t flags) noexcept;
KELO_SIM_API int32_t getLastErrorNumber(Fg_Struct* inner) noexcept;
KELO_SIM_API int32_t getParameterIdByName(Fg_Struct* inner, const char* name) noexcept;
// `typed` false: the untyped entries, which use the parameter's own type.
KELO_SIM_API int32_t setParameter(const char* entry, Fg_Struct* inner, int32_t id, const void* value, uint32_t dma,
                                  int32_t type, bool typed) noexcept;
// Mirrors setParameter: the value goes out through `value` instead of in, and `typed` has the same
// meaning.
KELO_SIM_API int32_t getParameter(const char* entry, Fg_Struct* inner, int32_t id, void* value, uint32_t dma,
                                  int32_t type, bool typed) noexcept;
// Takes the same id, dma and type arguments as getParameter, together with the string pointer to
// release.
KELO_SIM_API int32_t freeParameterString(Fg_Struct* inner, int32_t id, void* str, uint32_t dma, int32_t type) noexcept;
KELO_SIM_API ParameterInfoNode* getParameterInfo(Fg_Struct* inner, int32_t port) noexcept;
KELO_SIM_API int32_t saveConfig(Fg_Struct* inner, const char* fileName) noexcept;
KELO_SIM_API int32_t loadConfig(Fg_Struct* inner, const char* fileName) noexcept;
KELO_SIM_API int32_t freeGrabber(Fg_Struct* inner) noexcept;
// Entries that only record their arguments and return the result set for
// them (0 by default).
KELO_SIM_API int64_t recordCall(const char* entry, Fg_Struct* inner, std::initializer_list<int64_t> args) noexcept;
KELO_SIM_API void* allocShading(Fg_Struct* inner, uintptr_t a, uintptr_t b, uintptr_t c) noexcept;

// Both openers return an opaque package pointer, which the register and event queries below take
// and releasePackage gives back.
KELO_SIM_API void* openPackageFromMemory(const void* bytes, size_t size, int32_t mode) noexcept;
KELO_SIM_API void* openPackageFromFile(const char* fileName, int32_t appletId, int32_t mode) noexcept;
KELO_SIM_API void releasePackage(void* package) noexcept;
KELO_SIM_API int32_t registerCount(void* package) noexcept;
KELO_SIM_API const char* registerName(void* package, int32_t index) noexcept;
KELO_SIM_API int32_t registerId(void* package, const char* name) noexcept;
KELO_SIM_API int32_t registerWidth(void* package, int32_t registerId) noexcept;
KELO_SIM_API int32_t registerWritable(void* package, int32_t registerId) noexcept;
KELO_SIM_API const PkgrtEvent* designEvent(void* package, int32_t index) noexcept;

// These two take the board pointer, as initHandle does, not a package; readRegister returns its
// status as the int32_t result and the register value through `value`.
KELO_SIM_API int32_t writeRegister(void* board, int32_t registerNumber, uint64_t value) noexcept;
KELO_SIM_API int32_t readRegister(void* board, int32_t registerNumber, uint64_t* value) noexcept;

} // namespace kelo::sim::internal
