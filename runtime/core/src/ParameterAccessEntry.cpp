// The parameter access entry of the wrapper: set and get by id and value
// type, routed to direct QV access, direct register access or the applet's
// own parameters, and the release of the strings it hands out.
#include "kelo/core/AppletWrapper.h"

#include "AppletWrapperState.h"
#include "kelo/platform/kelo_hw.h"
#include "kelo/platform/pkgrt.h"

#include <algorithm>
#include <cstring>

namespace kelo::core {

namespace {
// String ids the SDK answers itself; their strings belong to the SDK.
constexpr int32_t kSdkOwnedStringIds[] = {601, 3050, 3060, 3070, 3080, 3090, 5210};

bool isSdkOwnedStringId(int32_t id) {
    for (int32_t owned : kSdkOwnedStringIds) {
        if (owned == id) {
            return true;
        }
    }
    return false;
}

} // namespace

void ParameterAccess::writeText(std::string_view text) const noexcept {
    if (value == nullptr || textCapacity == 0) {
        return;
    }
    const size_t length = std::min(text.size(), textCapacity - 1);
    std::memcpy(value, text.data(), length);
    static_cast<char*>(value)[length] = '\0';
}

namespace {

bool isDirectQvId(int32_t id) {
    return id > DirectQvIdOffset;
}

// 4 or 8 bytes moved for a register by the value type, 0 for a type that
// carries no integer.
size_t registerValueSize(int32_t valueType) {
    switch (valueType) {
    case FG_TYPE_INT32:
    case FG_TYPE_UINT32:
        return 4;
    case FG_TYPE_INT64:
    case FG_TYPE_UINT64:
        return 8;
    default:
        return 0;
    }
}

} // namespace

namespace {

// The wrapper lock for the length of one get or set, taken and left through
// the section's direct path: the same rule and messages as the section's
// guard, without its base's out-of-line virtual teardown on every access.
class AccessLock {
  public:
    explicit AccessLock(kelo::templates::platform::CriticalSection& lock) : lock_(lock) { lock_.enterDirect(); }
    AccessLock(const AccessLock&) = delete;
    AccessLock& operator=(const AccessLock&) = delete;
    ~AccessLock() {
        try {
            lock_.leaveDirect();
        } catch (...) {
            // Only when the section was left behind this lock's back.
        }
    }

  private:
    kelo::templates::platform::CriticalSection& lock_;
};

// The entry set and get share: a null value is refused before the lock; under
// the wrapper lock the id picks its space (direct QV access, direct register
// access while it is on, the applet's own parameters); every code that leaves
// becomes the result and the last error.
template <typename DirectQv, typename Register, typename Applet>
int32_t routeParameterAccess(AppletWrapper& wrapper, kelo::templates::platform::CriticalSection& lock, int32_t id,
                             const void* value, int32_t valueType, DirectQv directQv, Register registerAccess,
                             Applet applet) {
    if (value == nullptr) {
        return wrapper.setLastError(FG_ERROR_INVALID_PARAMETER);
    }
    AccessLock guard(lock);
    int32_t result = 0;
    try {
        if (isDirectQvId(id)) {
            result = directQv(id - DirectQvIdOffset);
        } else if (wrapper.draEnabled && id > DirectRegisterIdOffset) {
            const int32_t registerId = id - DirectRegisterIdOffset;
            const size_t size = registerValueSize(valueType);
            result = size == 0 || pkgrt_registerWidth(wrapper.getPackageHandle(), registerId) < 0
                         ? FG_ERROR_INVALID_PARAMETER
                         : registerAccess(registerId, size);
        } else {
            applet();
        }
    } catch (...) {
        result = codeOfCurrentException();
    }
    return wrapper.setLastError(result);
}

} // namespace

int32_t AppletWrapper::setParameterWithType(int32_t id, const void* value, uint32_t dma, int32_t valueType) {
    return routeParameterAccess(
        *this, state_->wrapperLock, id, value, valueType,
        [&](int32_t qvId) { return sdkSetParameterWithType(qvId, value, dma, valueType); },
        [&](int32_t registerId, size_t size) {
            if (pkgrt_registerWritable(getPackageHandle(), registerId) == 0) {
                return int32_t{FG_ERROR_NOT_AVAILABLE};
            }
            uint64_t registerValue = 0;
            if (size == 4) {
                uint32_t narrow = 0;
                std::memcpy(&narrow, value, sizeof narrow);
                registerValue = narrow;
            } else {
                std::memcpy(&registerValue, value, sizeof registerValue);
            }
            return kelohw_writeRegister(getBoardHandle(), registerId, registerValue);
        },
        [&] { setSdkParameter(id, value, dma, valueType); });
}

int32_t AppletWrapper::getParameterWithType(int32_t id, void* value, uint32_t dma, int32_t valueType) {
    return routeParameterAccess(
        *this, state_->wrapperLock, id, value, valueType,
        [&](int32_t qvId) { return sdkGetParameterWithType(qvId, value, dma, valueType); },
        [&](int32_t registerId, size_t size) {
            uint64_t registerValue = 0;
            const int32_t result = kelohw_readRegister(getBoardHandle(), registerId, &registerValue);
            // A failed read leaves the caller's value as it was.
            if (result == 0) {
                if (size == 4) {
                    const auto narrow = static_cast<uint32_t>(registerValue);
                    std::memcpy(value, &narrow, sizeof narrow);
                } else {
                    std::memcpy(value, &registerValue, sizeof registerValue);
                }
            }
            return result;
        },
        [&] { getSdkParameter(id, value, dma, valueType); });
}

int32_t AppletWrapper::processOfDmaFromMap(int32_t dma) const {
    const auto found = processByDma.find(dma);
    if (found == processByDma.end()) {
        throw int32_t{FG_ERROR_INVALID_PARAMETER};
    }
    return found->second;
}

void AppletWrapper::setSdkParameter(int32_t id, const void* value, uint32_t dma, int32_t valueType) {
    const int32_t process = processOfDma(static_cast<int32_t>(dma));
    if (!isCameraProcess(process)) {
        logWarning([&] {
            return "trying to set SDK parameter '" + std::to_string(id) + "' on unknown process " +
                   std::to_string(process) + "!";
        });
        throw int32_t{FG_ERROR_INVALID_PARAMETER};
    }
    if (id == FG_PARAM_DESCR_ID) {
        // Known to both dispatchers though no registry holds it: read-only.
        logWarning([&] {
            return "trying to set read-only SDK parameter 'FG_PARAM_DESCR' on process " + std::to_string(process) + "!";
        });
        throw int32_t{FG_ERROR_NOT_AVAILABLE};
    }
    const ParameterRow* row = rowOnProcess(findRow(id), process);
    if (row == nullptr) {
        logWarning([&] {
            return "trying to set unknown SDK parameter '" + std::to_string(id) + "' on process " +
                   std::to_string(process) + "!";
        });
        throw int32_t{FG_ERROR_INVALID_PARAMETER};
    }
    if (row->readOnly || !row->set) {
        logWarning([&] {
            return "trying to set read-only SDK parameter '" + row->name + "' on process " + std::to_string(process) +
                   "!";
        });
        throw int32_t{FG_ERROR_NOT_AVAILABLE};
    }
    ParameterAccess access;
    access.process = process;
    access.dma = dma;
    access.valueType = valueType;
    access.form = row->form;
    access.value = const_cast<void*>(value);
    access.throwOnError = true;
    access.origin = SetOrigin::Caller;
    row->set(access);
}

char* AppletWrapper::handOut(const char* text) {
    const size_t length = strnlen(text, kStringScratchSize - 1);
    auto copy = std::make_unique<char[]>(length + 1);
    std::memcpy(copy.get(), text, length);
    copy[length] = '\0';
    handedOutStrings.insert(copy.get());
    return copy.release();
}

bool AppletWrapper::handsOutStrings(int32_t valueType) const noexcept {
    // Without a string release a handed-out text could never be given back:
    // the older generation writes every text into the caller's buffer.
    return valueType == FG_TYPE_STRING_HANDOUT && runtimeProfile().releasesStrings();
}

void AppletWrapper::getTextRow(const ParameterRow& row, ParameterAccess& access, void* value) {
    if (handsOutStrings(access.valueType)) {
        // Most wrappers never hand out a text: the buffer comes with the
        // first, and its pages only as a getter writes them.
        if (stringScratch == nullptr) {
            stringScratch = std::make_unique_for_overwrite<char[]>(kStringScratchSize);
        }
        stringScratch[0] = '\0';
        access.value = stringScratch.get();
        access.textCapacity = kStringScratchSize;
        row.get(access);
        stringScratch[kStringScratchSize - 1] = '\0';
        char* copy = handOut(stringScratch.get());
        std::memcpy(value, &copy, sizeof copy);
        return;
    }
    // The caller's buffer has no size of its own; the scratch size bounds it
    // as it bounds a handed-out text.
    access.value = value;
    access.textCapacity = kStringScratchSize;
    row.get(access);
}

namespace {
// The description of a name that no row describes.
const std::string kNoDescription = "-";
} // namespace

void AppletWrapper::getSdkParameter(int32_t id, void* value, uint32_t dma, int32_t valueType) {
    ParameterAccess access;
    access.dma = dma;
    access.valueType = valueType;
    access.value = value;
    const ParameterRow* found = findRow(id);
    if (found != nullptr && found->beforeDmaLookup && found->get) {
        access.process = -1;
        access.form = found->form;
        if (found->form == ValueForm::Text) {
            getTextRow(*found, access, value);
        } else {
            found->get(access);
        }
        return;
    }
    const int32_t process = processOfDma(static_cast<int32_t>(dma));
    access.process = process;
    if (!isCameraProcess(process)) {
        logWarning([&] {
            return "trying to get SDK parameter '" + std::to_string(id) + "' on unknown process " +
                   std::to_string(process) + "!";
        });
        throw int32_t{FG_ERROR_INVALID_PARAMETER};
    }
    if (id == FG_PARAM_DESCR_ID) {
        // The buffer holds the name whose description is asked for.
        const std::string name(static_cast<const char*>(value), strnlen(static_cast<const char*>(value), 1024));
        const auto found = parameterIdByName.find(name);
        const ParameterRow* described = found != parameterIdByName.end() ? findRow(found->second, process) : nullptr;
        if (described == nullptr && descriptor_.refusesUnknownDescription) {
            throw int32_t{FG_ERROR_INVALID_PARAMETER};
        }
        const std::string& text = described != nullptr ? described->description : kNoDescription;
        if (handsOutStrings(valueType)) {
            char* copy = handOut(text.c_str());
            std::memcpy(value, &copy, sizeof copy);
        } else {
            // Any other type: the text, with its terminator, replaces the name.
            std::memcpy(value, text.c_str(), text.size() + 1);
        }
        return;
    }
    const ParameterRow* row = rowOnProcess(found, process);
    if (row == nullptr || !row->get) {
        logWarning([&] {
            return "trying to get unknown SDK parameter '" + std::to_string(id) + "' on process " +
                   std::to_string(process) + "!";
        });
        throw int32_t{FG_ERROR_INVALID_PARAMETER};
    }
    access.form = row->form;
    if (row->form == ValueForm::Text) {
        getTextRow(*row, access, value);
    } else {
        row->get(access);
    }
}

int32_t AppletWrapper::freeParameterStringWithType(int32_t id, void* str, uint32_t dma, int32_t valueType) {
    kelo::templates::platform::CriticalSectionGuard guard(state_->wrapperLock);
    if (isDirectQvId(id)) {
        return setLastError(sdkFreeParameterStringWithType(id - DirectQvIdOffset, str, dma, valueType));
    }
    int32_t process = -1;
    try {
        process = processOfDma(static_cast<int32_t>(dma));
    } catch (...) {
        return setLastError(FG_ERROR_INVALID_PARAMETER);
    }
    if (isCameraProcess(process) && isSdkOwnedStringId(id)) {
        return sdkFreeParameterStringWithType(id, str, dma, valueType);
    }
    const auto found = handedOutStrings.find(static_cast<char*>(str));
    if (found == handedOutStrings.end()) {
        return setLastError(FG_ERROR_INVALID_PARAMETER);
    }
    delete[] * found;
    handedOutStrings.erase(found);
    return 0;
}

} // namespace kelo::core
