/*
 * Performs the standard start-up that turns an applet descriptor into a wrapper handed to the
 * caller. The steps run in order: check the flags, create the wrapper, bind the SDK library, open
 * the applet package, create the inner handle, give the package to the wrapper and run the
 * start-up steps. Each failed step stores a code in the caller's result and returns null. An
 * exception is turned into a code, and whatever has been acquired by then (inner handle, package)
 * is given back first.
 */
#include "kelo/core/AppletDescriptor.h"
#include "kelo/core/AppletWrapper.h"
#include "kelo/os/Platform.h"
#include "kelo/platform/pkgrt.h"

#include <memory>
#include <new>

namespace kelo::core {

namespace {

constexpr int32_t kPackageOpenMode = 1;
// Bit 0 of flags. A descriptor with refusesFlagsBit0 rejects it before anything is created.
constexpr int32_t kFlagKeepHardwareDefaults = 1;

struct WrapperDeleter {
    void operator()(AppletWrapper* wrapper) const noexcept { delete wrapper; }
};
using OwnedWrapper = std::unique_ptr<AppletWrapper, WrapperDeleter>;

// Opens the package from the file named in the descriptor when the override variable exists,
// otherwise from the bytes held in the descriptor. A null return means failure either way.
void* openPackage(const AppletDescriptor& descriptor) {
    // The switch acts on presence: an empty value or "0" forces the file too.
    if (kelo::os::environmentValue("__KELO_FORCE_EXTERNAL_HAP").has_value()) {
        return pkgrt_openFromFile(descriptor.packageFileName, descriptor.packageAppletId, kPackageOpenMode);
    }
    return pkgrt_openFromMemory(descriptor.packageBytes, descriptor.packageSize, kPackageOpenMode);
}

// Turns any exception into a negative code. A thrown negative int passes through unchanged, while
// zero or a positive int becomes not-supported, so a failure can never read as success. For
// example, throw -7 gives -7 and throw 3 gives FG_ERROR_NOT_SUPPORTED. Allocation failure maps to
// buffer-too-small.
int32_t codeOf(std::exception_ptr failure) noexcept {
    try {
        std::rethrow_exception(failure);
    } catch (int32_t code) {
        return code < 0 ? code : FG_ERROR_NOT_SUPPORTED;
    } catch (const std::bad_alloc&) {
        return FG_ERROR_BUFFER_TOO_SMALL;
    } catch (...) {
        return FG_ERROR_NOT_SUPPORTED;
    }
}

// Gives the inner handle back to the SDK when a start-up fails after it was
// created; the wrapper cannot be handed out, so nobody else would free it.
void freeInnerHandle(AppletWrapper& wrapper) noexcept {
    auto entry = wrapper.getSdkEntryTable().get<Fg_FreeGrabber_fn>(SdkEntry::Fg_FreeGrabber);
    // The profile may give the table no address for Fg_FreeGrabber, and the inner handle may be
    // null, so both are checked before the call.
    if (entry != nullptr && wrapper.getInnerHandle() != nullptr) {
        entry(wrapper.getInnerHandle());
    }
}

} // namespace

// result may be null, in which case codes go to a local. On success the caller owns the returned
// wrapper, and the code is 0.
void* runStdEntry(const AppletDescriptor& descriptor, void* board, int32_t* result, int32_t flags) noexcept {
    int32_t localResult = 0;
    int32_t& code = result != nullptr ? *result : localResult;
    if (descriptor.refusesFlagsBit0 && (flags & kFlagKeepHardwareDefaults) != 0) {
        code = FG_ERROR_INVALID_PARAMETER;
        return nullptr;
    }
    OwnedWrapper wrapper;
    void* package = nullptr;
    bool innerHandleCreated = false;
    try {
        // createWrapper can also fail by returning null. That is reported with the same code as a
        // bad_alloc.
        wrapper.reset(descriptor.createWrapper(descriptor));
        if (!wrapper) {
            code = FG_ERROR_BUFFER_TOO_SMALL;
            return nullptr;
        }
        // A nonzero result from binding is passed back to the caller unchanged.
        code = wrapper->bindSdkLibrary(descriptor.sdkLibraryName);
        if (code != 0) {
            return nullptr;
        }
        package = openPackage(descriptor);
        if (package == nullptr) {
            code = FG_ERROR_PACKAGE;
            return nullptr;
        }
        // The wrapper has not taken the package yet, so this function still owns it and must
        // release it when the inner handle cannot be made.
        code = wrapper->initInnerHandle(descriptor.packageFileName, board, package, flags);
        if (code != 0) {
            pkgrt_release(package);
            return nullptr;
        }
        // From here any failure must also free the inner handle through the SDK.
        innerHandleCreated = true;
        // From here the wrapper owns the package and releases it when it goes.
        wrapper->setBoardAndPackageHandles(board, package);
        package = nullptr;
        // If this throws, the catch frees the inner handle. The package has already passed to the
        // wrapper, which releases it when OwnedWrapper deletes the wrapper.
        wrapper->runStartupSteps(flags);
        code = 0;
        // Before this point every early return lets OwnedWrapper delete the wrapper. Releasing it
        // hands ownership to the caller.
        return wrapper.release();
    } catch (...) {
        code = codeOf(std::current_exception());
        if (wrapper && innerHandleCreated) {
            freeInnerHandle(*wrapper);
        }
        // Non-null only if the throw came before the wrapper took over the package.
        if (package != nullptr) {
            pkgrt_release(package);
        }
        return nullptr;
    }
}

} // namespace kelo::core
