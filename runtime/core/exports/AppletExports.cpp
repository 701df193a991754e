// The exported interface of every applet. These bodies are compiled once and
// linked into each applet library; the version script applet_exports.map
// keeps exactly these names visible. No exception leaves an export.
#include "kelo/core/AppletDescriptor.h"
#include "kelo/core/FgQvWrapper.h"
#include "kelo/core/ShadingLineTarget.h"
#include "kelo/fg_applet.h"
#include "kelo/platform/imgsdk5.h"

#include <cstring>
#include <new>

using kelo::core::codeOfCurrentException;
using kelo::core::FgQvWrapper;
using kelo::core::SdkEntry;
using kelo::core::ShadingLineEntry;
using kelo::core::ShadingLineTarget;

namespace {

// The applet field of the record is read as the wrapper. Fg_FreeGrabber clears it after deleting
// the wrapper, so a later call on the same record finds null and gets the null-handle answer
// instead of a deleted wrapper.
FgQvWrapper* wrapperOf(Fg_Struct* fg) noexcept {
    return fg != nullptr ? static_cast<FgQvWrapper*>(fg->applet) : nullptr;
}

// Runs a wrapper operation that returns a code; a null record gives -2001 and
// an escaping exception becomes the code and the last error.
template <typename Operation> int32_t withWrapper(Fg_Struct* fg, Operation&& operation) noexcept {
    FgQvWrapper* wrapper = wrapperOf(fg);
    if (wrapper == nullptr) {
        // With no wrapper there is no last-error cell to write, so only the code comes back.
        return FG_ERROR_NULL_HANDLE;
    }
    try {
        return operation(*wrapper);
    } catch (...) {
        // setLastError's return value becomes the export's result, so the caller gets the same
        // code that Fg_getLastErrorNumber reports afterwards.
        return wrapper->setLastError(codeOfCurrentException());
    }
}

// The same for operations that answer a pointer or a mask: the null result
// stands for every failure.
template <typename Result, typename Operation> Result answerOrNull(Fg_Struct* fg, Operation&& operation) noexcept {
    FgQvWrapper* wrapper = wrapperOf(fg);
    if (wrapper == nullptr) {
        // Result{} is null for a pointer and 0 for a mask. A null handle returns it without
        // setting any last error, and an exception returns it after setting one.
        return Result{};
    }
    try {
        return operation(*wrapper);
    } catch (...) {
        wrapper->setLastError(codeOfCurrentException());
        return Result{};
    }
}

// Forwards to the SDK's entry with the inner handle first. A missing entry or
// inner handle is -12; a negative result leaves the SDK's error number as the
// last error, any other result 0.
template <typename Fn, typename Result, typename... Args>
Result forwardToSdk(Fg_Struct* fg, SdkEntry entry, Args... args) noexcept {
    FgQvWrapper* wrapper = wrapperOf(fg);
    if (wrapper == nullptr) {
        return FG_ERROR_NULL_HANDLE;
    }
    try {
        // The table hands the entry back cast to the signature Fn; an entry the table lacks reads
        // as null.
        Fn function = wrapper->getSdkEntryTable().get<Fn>(entry);
        // Both the entry and the inner handle are checked on every call, and a missing one is
        // recorded as -12 before returning.
        if (function == nullptr || wrapper->getInnerHandle() == nullptr) {
            wrapper->setLastError(FG_ERROR_NOT_AVAILABLE);
            return FG_ERROR_NOT_AVAILABLE;
        }
        const Result result = function(wrapper->getInnerHandle(), args...);
        // On success the last error is reset to 0. A negative result records the SDK's own number,
        // read straight after the failing call, while the negative result itself is still
        // returned; for example, -1 from Fg_getLastPicNumberEx stays -1 and the last error takes
        // the SDK's code.
        wrapper->setLastError(result < 0 ? wrapper->sdkGetLastErrorNumber() : 0);
        return result;
    } catch (...) {
        return wrapper->setLastError(codeOfCurrentException());
    }
}

// The shading exports: the wrapper's slot, its result stored as last error.
template <typename Operation> int32_t shadingCall(Fg_Struct* fg, Operation&& operation) noexcept {
    // Every result is stored, including 0 and any positive value such as a line count from
    // getMaxLine; success therefore clears an earlier error.
    return withWrapper(fg, [&](FgQvWrapper& wrapper) { return wrapper.setLastError(operation(wrapper)); });
}

// The per-pixel line calls: the routed handle's entries directly, any other
// handle through the wrapper's slot; the result is the last error either way.
template <typename Store, typename Slot>
int32_t shadingLineCall(Fg_Struct* fg, uintptr_t handle, uintptr_t x, uintptr_t channel, Store&& store,
                        Slot&& slot) noexcept {
    FgQvWrapper* wrapper = wrapperOf(fg);
    if (wrapper == nullptr) {
        return FG_ERROR_NULL_HANDLE;
    }
    try {
        // The sentinel is the starting value, so when the wrapper has no target the call falls
        // through to the slot.
        int32_t result = ShadingLineTarget::kNotRouted;
        if (ShadingLineTarget* target = wrapper->getShadingLineTarget()) {
            // The target applies the store lambda to its own entry for (handle, x, channel) and
            // answers kNotRouted for a handle it does not own.
            result = target->store(handle, x, channel, store);
        }
        // Any other answer from the target is final, including an error, and the slot is not
        // asked.
        if (result == ShadingLineTarget::kNotRouted) {
            result = slot(*wrapper);
        }
        return wrapper->setLastError(result);
    } catch (...) {
        return wrapper->setLastError(codeOfCurrentException());
    }
}

} // namespace

extern "C" {

// runStdEntry is declared noexcept, so this catch guards the keloAppletDescriptor() call; the code
// is written to *result only when the caller passed a pointer.
void* Std_entry(void* board, int32_t* result, int32_t flags) {
    try {
        return kelo::core::runStdEntry(keloAppletDescriptor(), board, result, flags);
    } catch (...) {
        if (result != nullptr) {
            *result = codeOfCurrentException();
        }
        return nullptr;
    }
}

int32_t Info(int32_t query, uint32_t index, uint32_t subIndex, void* value, void* data) {
    try {
        const kelo::core::InfoFunction info = keloAppletDescriptor().info;
        // An applet whose descriptor has no info function answers every query with
        // FG_ERROR_INVALID_PARAMETER.
        return info != nullptr ? info(query, index, subIndex, value, data) : FG_ERROR_INVALID_PARAMETER;
    } catch (...) {
        return codeOfCurrentException();
    }
}

int32_t Fg_getAppletId(Fg_Struct* fg, const void* ignored) {
    return forwardToSdk<Fg_getAppletId_fn, int32_t>(fg, SdkEntry::Fg_getAppletId, ignored);
}

int32_t Fg_setParameterWithType(Fg_Struct* fg, int32_t id, const void* value, uint32_t dma, int32_t type) {
    return withWrapper(fg, [&](FgQvWrapper& w) { return w.setParameterWithType(id, value, dma, type); });
}

int32_t Fg_getParameterWithType(Fg_Struct* fg, int32_t id, void* value, uint32_t dma, int32_t type) {
    // The 8 bytes are zeroed before the get. On a little-endian host, a getter that writes
    // 0x12345678 as 32 bits then leaves 0x0000000012345678. A null value is left for the wrapper
    // to judge.
    return withWrapper(fg, [&](FgQvWrapper& w) {
        // A getter that writes 32 bits leaves the upper half of a 64-bit value 0.
        if ((type == FG_TYPE_INT64 || type == FG_TYPE_UINT64) && value != nullptr) {
            std::memset(value, 0, sizeof(uint64_t));
        }
        return w.getParameterWithType(id, value, dma, type);
    });
}

int32_t Fg_freeParameterStringWithType(Fg_Struct* fg, int32_t id, void* str, uint32_t dma, int32_t type) {
    return withWrapper(fg, [&](FgQvWrapper& w) {
        // Only handed-out strings can be released, so any other type returns FG_ERROR_WRONG_TYPE
        // without touching str. The int32_t{} gives both returns of the lambda one type.
        if (type != FG_TYPE_STRING_HANDOUT) {
            return int32_t{FG_ERROR_WRONG_TYPE};
        }
        return w.freeParameterStringWithType(id, str, dma, FG_TYPE_STRING_HANDOUT);
    });
}

int32_t Fg_getNrOfParameter(Fg_Struct* fg) {
    return withWrapper(fg, [](FgQvWrapper& w) { return w.getNrOfParameter(); });
}

const char* Fg_getParameterName(Fg_Struct* fg, int32_t index) {
    return answerOrNull<const char*>(fg, [&](FgQvWrapper& w) { return w.getParameterName(index); });
}

int32_t Fg_getParameterId(Fg_Struct* fg, int32_t index) {
    return withWrapper(fg, [&](FgQvWrapper& w) { return w.getParameterId(index); });
}

int32_t Fg_getParameterIdByName(Fg_Struct* fg, const char* name) {
    return withWrapper(fg, [&](FgQvWrapper& w) { return w.getParameterIdByName(name); });
}

int64_t Fg_getStatusEx(Fg_Struct* fg, int32_t param, int64_t data, int32_t dma, void* buffer) {
    return forwardToSdk<Fg_getStatusEx_fn, int64_t>(fg, SdkEntry::Fg_getStatusEx, param, data, dma, buffer);
}

int32_t Fg_saveConfig(Fg_Struct* fg, const char* fileName) {
    // Config files go through the wrapper with its inner handle, which may be null; the wrapper
    // decides what that means.
    return withWrapper(fg, [&](FgQvWrapper& w) { return w.saveConfig(w.getInnerHandle(), fileName); });
}

int32_t Fg_loadConfig(Fg_Struct* fg, const char* fileName) {
    return withWrapper(fg, [&](FgQvWrapper& w) { return w.loadConfig(w.getInnerHandle(), fileName); });
}

// Acquisition calls go to the SDK directly; the only work added is the entry lookup and the
// last-error update.
int32_t Fg_AcquireEx(Fg_Struct* fg, int32_t dma, int64_t count, int32_t flag, void* memHandle) {
    return forwardToSdk<Fg_AcquireEx_fn, int32_t>(fg, SdkEntry::Fg_AcquireEx, dma, count, flag, memHandle);
}

int32_t Fg_stopAcquireEx(Fg_Struct* fg, int32_t dma, void* memHandle, int32_t flag) {
    return forwardToSdk<Fg_stopAcquireEx_fn, int32_t>(fg, SdkEntry::Fg_stopAcquireEx, dma, memHandle, flag);
}

int64_t Fg_getLastPicNumberEx(Fg_Struct* fg, int32_t dma, void* memHandle) {
    return forwardToSdk<Fg_getLastPicNumberEx_fn, int64_t>(fg, SdkEntry::Fg_getLastPicNumberEx, dma, memHandle);
}

int64_t Fg_getLastPicNumberBlockingEx(Fg_Struct* fg, int64_t picture, int32_t dma, int32_t timeout, void* memHandle) {
    return forwardToSdk<Fg_getLastPicNumberBlockingEx_fn, int64_t>(fg, SdkEntry::Fg_getLastPicNumberBlockingEx, picture,
                                                                   dma, timeout, memHandle);
}

int32_t Fg_FreeGrabber(Fg_Struct* fg) {
    FgQvWrapper* wrapper = wrapperOf(fg);
    if (wrapper == nullptr) {
        return FG_ERROR_NULL_HANDLE;
    }
    // When the SDK entry or inner handle is missing, the wrapper is still deleted and 0 is
    // returned.
    int32_t result = 0;
    auto entry = wrapper->getSdkEntryTable().get<Fg_FreeGrabber_fn>(SdkEntry::Fg_FreeGrabber);
    if (entry != nullptr && wrapper->getInnerHandle() != nullptr) {
        // The SDK handle is freed first, while the wrapper that owns the entry table and the inner
        // handle still exists.
        result = entry(wrapper->getInnerHandle());
    }
    delete wrapper; // destructors do not throw
    fg->applet = nullptr;
    // No last error is stored, because the wrapper that held the cell is gone.
    return result;
}

int32_t Fg_getLastErrorNumber(Fg_Struct* fg) {
    FgQvWrapper* wrapper = wrapperOf(fg);
    // The last error is read directly from the cell without an exception guard. A null handle
    // returns -2001 as the number itself.
    return wrapper != nullptr ? wrapper->getLastErrorCell().get() : FG_ERROR_NULL_HANDLE;
}

ParameterInfoNode* Fg_getParameterInfo(Fg_Struct* fg, int32_t port) {
    return answerOrNull<ParameterInfoNode*>(fg, [&](FgQvWrapper& w) -> ParameterInfoNode* {
        // A missing entry or inner handle gives null without setting a last error, unlike the
        // forwarded exports.
        if (!w.getSdkEntryTable().has(SdkEntry::Fg_getParameterInfo) || w.getInnerHandle() == nullptr) {
            return nullptr;
        }
        return w.getParameterInfoNodeLocked(port);
    });
}

int32_t Fg_getParameterInfoXML(Fg_Struct* fg, int32_t port, char* buffer, uint64_t* size) {
    // The outer record fg is passed on as well as the wrapper.
    return withWrapper(fg, [&](FgQvWrapper& w) { return w.getParameterInfoXML(fg, port, buffer, size); });
}

void* Fg_AllocShading(Fg_Struct* fg, uintptr_t a, uintptr_t b, uintptr_t c) {
    return answerOrNull<void*>(fg, [&](FgQvWrapper& w) {
        void* shading = w.allocShading(a, b, c);
        // A null shading records FG_GENERIC_ERROR, and a non-null one clears the last error to 0.
        w.setLastError(shading != nullptr ? 0 : FG_GENERIC_ERROR);
        return shading;
    });
}

int32_t Fg_FreeShading(Fg_Struct* fg, uintptr_t a, uintptr_t b, uintptr_t c) {
    return shadingCall(fg, [&](FgQvWrapper& w) { return w.freeShading(a, b, c); });
}

int32_t Shad_SetSubValueLine(Fg_Struct* fg, uintptr_t a, uintptr_t b, uintptr_t c, float value) {
    // The value is captured by copy; the routed target calls the lambda only on the entry it
    // selects.
    return shadingLineCall(
        fg, a, b, c, [value](ShadingLineEntry& entry) { entry.setSubtract(value); },
        [&](FgQvWrapper& w) { return w.setSubValueLine(a, b, c, value); });
}

int32_t Shad_SetMultValueLine(Fg_Struct* fg, uintptr_t a, uintptr_t b, uintptr_t c, float value) {
    return shadingLineCall(
        fg, a, b, c, [value](ShadingLineEntry& entry) { entry.setMultiply(value); },
        [&](FgQvWrapper& w) { return w.setMultValueLine(a, b, c, value); });
}

int32_t Shad_SetFixedPatternNoiseLine(Fg_Struct* fg, uintptr_t a, uintptr_t b, uintptr_t c, int32_t value) {
    return shadingLineCall(
        fg, a, b, c, [value](ShadingLineEntry& entry) { entry.setFixedPatternNoise(value); },
        [&](FgQvWrapper& w) { return w.setFixedPatternNoiseLine(a, b, c, value); });
}

int32_t Shad_GetMaxLine(Fg_Struct* fg, uintptr_t a, uintptr_t b, uintptr_t c) {
    return shadingCall(fg, [&](FgQvWrapper& w) { return w.getMaxLine(a, b, c); });
}

int32_t Shad_GetAccess(Fg_Struct* fg, uintptr_t a, uintptr_t b, uintptr_t c) {
    return shadingCall(fg, [&](FgQvWrapper& w) { return w.getShadingAccess(a, b, c); });
}

int32_t Shad_FreeAccess(Fg_Struct* fg, uintptr_t a, uintptr_t b, uintptr_t c) {
    return shadingCall(fg, [&](FgQvWrapper& w) { return w.freeShadingAccess(a, b, c); });
}

int32_t Shad_WriteActLine(Fg_Struct* fg, uintptr_t a, uintptr_t b, uintptr_t c) {
    return shadingCall(fg, [&](FgQvWrapper& w) { return w.writeActLine(a, b, c); });
}

uint64_t Fg_getEventMask(Fg_Struct* fg, const char* name) {
    // A mask of 0 is the failure answer, whether the name is unknown, the handle is null or an
    // exception was thrown.
    return answerOrNull<uint64_t>(fg, [&](FgQvWrapper& w) { return w.getEventMask(name); });
}

const char* Fg_getEventName(Fg_Struct* fg, uint64_t mask) {
    return answerOrNull<const char*>(fg, [&](FgQvWrapper& w) { return w.getEventName(mask); });
}

} // extern "C"
