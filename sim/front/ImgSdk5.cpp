// The simulated frame-grabber SDK library: every entry forwards to the core,
// which keeps the state, so that this library can be loaded and unloaded at
// will. Which of these names a build exports is decided by its export list.
#define FG_APPLET_NO_PROTOTYPES
#include "kelo/platform/imgsdk5.h"
#include "../core/Internal.h"

#include <bit>
#include <cstdint>
#include <type_traits>

using namespace kelo::sim::internal;

// name##_fn is the header's pointer typedef; remove_pointer_t turns it into the function type, so
// each SDK_ENTRY declares that entry with C linkage, default visibility and exactly the header's
// signature.
#define SDK_ENTRY(name) extern "C" __attribute__((visibility("default"))) std::remove_pointer_t<name##_fn> name

// Declared from the typedefs so that a signature that drifts from the
// platform header fails to compile.
SDK_ENTRY(Fg_InitHandleSlaveAware);
SDK_ENTRY(Fg_InitHandle);
SDK_ENTRY(Fg_getLastErrorNumber);
SDK_ENTRY(Fg_getParameterIdByName);
SDK_ENTRY(Fg_getAppletId);
SDK_ENTRY(Fg_setParameter);
SDK_ENTRY(Fg_getParameter);
SDK_ENTRY(Fg_setParameterWithType);
SDK_ENTRY(Fg_getParameterWithType);
SDK_ENTRY(Fg_freeParameterStringWithType);
SDK_ENTRY(Fg_saveConfig);
SDK_ENTRY(Fg_loadConfig);
SDK_ENTRY(Fg_Acquire);
SDK_ENTRY(Fg_stopAcquire);
SDK_ENTRY(Fg_getLastPicNumberEx);
SDK_ENTRY(Fg_getLastPicNumberBlockingEx);
SDK_ENTRY(Fg_FreeGrabber);
SDK_ENTRY(Fg_getStatusEx);
SDK_ENTRY(Fg_AcquireEx);
SDK_ENTRY(Fg_stopAcquireEx);
SDK_ENTRY(Fg_getParameterInfo);
SDK_ENTRY(Fg_AllocShading);
SDK_ENTRY(Fg_FreeShading);
SDK_ENTRY(Shad_GetMaxLine);
SDK_ENTRY(Shad_SetSubValueLine);
SDK_ENTRY(Shad_SetMultValueLine);
SDK_ENTRY(Shad_SetFixedPatternNoiseLine);
SDK_ENTRY(Shad_GetAccess);
SDK_ENTRY(Shad_FreeAccess);
SDK_ENTRY(Shad_WriteActLine);

namespace {

// Runs each time the library is loaded and its destructor each time it is unloaded; these are the
// runs that sdkLibraryLoads and sdkLibraryUnloads count.
__attribute__((constructor)) void onLoad() {
    sdkLibraryLoaded();
}
__attribute__((destructor)) void onUnload() {
    sdkLibraryUnloaded();
}

// Pointers go into the argument list as their integer address, so a null pointer records as 0.
int64_t address(const void* p) {
    return static_cast<int64_t>(reinterpret_cast<intptr_t>(p));
}
// Converts to int64_t modulo 2^64, so a word above INT64_MAX records as a negative number.
int64_t word(uintptr_t v) {
    return static_cast<int64_t>(v);
}
// Floats are recorded by their bit pattern so that a test compares exactly.
int64_t bits(float v) {
    return std::bit_cast<int32_t>(v);
}
// Keeps the low 32 bits of a result set through setEntryResult: 4294967297 comes back as 1.
int32_t narrow(int64_t v) {
    return static_cast<int32_t>(v);
}

} // namespace

Fg_Struct* Fg_InitHandleSlaveAware(const char* hapName, void* board, void* package, int32_t flags) {
    // Each init entry passes its own name, so call counts and lastArguments keep the two apart;
    // the plain entry passes 0 for the flags.
    return initHandle("Fg_InitHandleSlaveAware", hapName, board, package, flags);
}
Fg_Struct* Fg_InitHandle(const char* hapName, void* board, void* package) {
    return initHandle("Fg_InitHandle", hapName, board, package, 0);
}
int32_t Fg_getLastErrorNumber(Fg_Struct* inner) {
    return getLastErrorNumber(inner);
}
int32_t Fg_getParameterIdByName(Fg_Struct* inner, const char* name) {
    return getParameterIdByName(inner, name);
}
int32_t Fg_getAppletId(Fg_Struct* inner, const void* ignored) {
    // The second argument is recorded only as its address; the result is whatever setEntryResult
    // set, 0 by default.
    return narrow(recordCall("Fg_getAppletId", inner, {address(ignored)}));
}
int32_t Fg_setParameter(Fg_Struct* inner, int32_t id, const void* value, uint32_t dma) {
    // The final false tells the core that no type argument was given, and the type passed with it
    // is 0; the typed entries pass true with the caller's type.
    return setParameter("Fg_setParameter", inner, id, value, dma, 0, false);
}
int32_t Fg_getParameter(Fg_Struct* inner, int32_t id, void* value, uint32_t dma) {
    return getParameter("Fg_getParameter", inner, id, value, dma, 0, false);
}
int32_t Fg_setParameterWithType(Fg_Struct* inner, int32_t id, const void* value, uint32_t dma, int32_t type) {
    return setParameter("Fg_setParameterWithType", inner, id, value, dma, type, true);
}
int32_t Fg_getParameterWithType(Fg_Struct* inner, int32_t id, void* value, uint32_t dma, int32_t type) {
    return getParameter("Fg_getParameterWithType", inner, id, value, dma, type, true);
}
int32_t Fg_freeParameterStringWithType(Fg_Struct* inner, int32_t id, void* str, uint32_t dma, int32_t type) {
    return freeParameterString(inner, id, str, dma, type);
}
int32_t Fg_saveConfig(Fg_Struct* inner, const char* fileName) {
    return saveConfig(inner, fileName);
}
int32_t Fg_loadConfig(Fg_Struct* inner, const char* fileName) {
    return loadConfig(inner, fileName);
}
int32_t Fg_Acquire(Fg_Struct* inner, uint32_t dma, int64_t count) {
    // The unsigned DMA index widens to int64_t without a change in value, and the arguments are
    // recorded in call order after the inner handle.
    return narrow(recordCall("Fg_Acquire", inner, {dma, count}));
}
int32_t Fg_stopAcquire(Fg_Struct* inner, uint32_t dma) {
    return narrow(recordCall("Fg_stopAcquire", inner, {dma}));
}
int64_t Fg_getLastPicNumberEx(Fg_Struct* inner, int32_t dma, void* memHandle) {
    // The entries that return 64 bits pass the recorded result through unnarrowed.
    return recordCall("Fg_getLastPicNumberEx", inner, {dma, address(memHandle)});
}
int64_t Fg_getLastPicNumberBlockingEx(Fg_Struct* inner, int64_t picture, int32_t dma, int32_t timeout,
                                      void* memHandle) {
    return recordCall("Fg_getLastPicNumberBlockingEx", inner, {picture, dma, timeout, address(memHandle)});
}
int32_t Fg_FreeGrabber(Fg_Struct* inner) {
    return freeGrabber(inner);
}
int64_t Fg_getStatusEx(Fg_Struct* inner, int32_t param, int64_t data, int32_t dma, void* buffer) {
    return recordCall("Fg_getStatusEx", inner, {param, data, dma, address(buffer)});
}
int32_t Fg_AcquireEx(Fg_Struct* inner, int32_t dma, int64_t count, int32_t flag, void* memHandle) {
    return narrow(recordCall("Fg_AcquireEx", inner, {dma, count, flag, address(memHandle)}));
}
int32_t Fg_stopAcquireEx(Fg_Struct* inner, int32_t dma, void* memHandle, int32_t flag) {
    return narrow(recordCall("Fg_stopAcquireEx", inner, {dma, address(memHandle), flag}));
}
ParameterInfoNode* Fg_getParameterInfo(Fg_Struct* inner, int32_t port) {
    return getParameterInfo(inner, port);
}
void* Fg_AllocShading(Fg_Struct* inner, uintptr_t a, uintptr_t b, uintptr_t c) {
    // Unlike the other shading entries, allocation goes to the core, which turns the set result
    // into null or a pointer.
    return allocShading(inner, a, b, c);
}
int32_t Fg_FreeShading(Fg_Struct* inner, uintptr_t a, uintptr_t b, uintptr_t c) {
    // The three words are recorded unsigned-turned-signed, in the order they were passed.
    return narrow(recordCall("Fg_FreeShading", inner, {word(a), word(b), word(c)}));
}
int32_t Shad_GetMaxLine(Fg_Struct* inner, uintptr_t a, uintptr_t b, uintptr_t c) {
    return narrow(recordCall("Shad_GetMaxLine", inner, {word(a), word(b), word(c)}));
}
int32_t Shad_SetSubValueLine(Fg_Struct* inner, uintptr_t a, uintptr_t b, uintptr_t c, float value) {
    // The float argument is recorded by its bit pattern, so a test checks it with an integer taken
    // from the same bit_cast.
    return narrow(recordCall("Shad_SetSubValueLine", inner, {word(a), word(b), word(c), bits(value)}));
}
int32_t Shad_SetMultValueLine(Fg_Struct* inner, uintptr_t a, uintptr_t b, uintptr_t c, float value) {
    return narrow(recordCall("Shad_SetMultValueLine", inner, {word(a), word(b), word(c), bits(value)}));
}
int32_t Shad_SetFixedPatternNoiseLine(Fg_Struct* inner, uintptr_t a, uintptr_t b, uintptr_t c, int32_t value) {
    // This value is already an integer and is recorded as is, not as bits.
    return narrow(recordCall("Shad_SetFixedPatternNoiseLine", inner, {word(a), word(b), word(c), value}));
}
int32_t Shad_GetAccess(Fg_Struct* inner, uintptr_t a, uintptr_t b, uintptr_t c) {
    return narrow(recordCall("Shad_GetAccess", inner, {word(a), word(b), word(c)}));
}
int32_t Shad_FreeAccess(Fg_Struct* inner, uintptr_t a, uintptr_t b, uintptr_t c) {
    return narrow(recordCall("Shad_FreeAccess", inner, {word(a), word(b), word(c)}));
}
int32_t Shad_WriteActLine(Fg_Struct* inner, uintptr_t a, uintptr_t b, uintptr_t c) {
    return narrow(recordCall("Shad_WriteActLine", inner, {word(a), word(b), word(c)}));
}
