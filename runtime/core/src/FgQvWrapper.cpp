/*
 * Ties a frame-grabber wrapper to a dynamically loaded SDK library and a package, then forwards
 * parameter, configuration, XML and event requests to them. bindSdkLibrary must run first: it
 * loads the library and fills the entry table that every forwarder reads, and initInnerHandle then
 * resolves its init functions from that same module. The forwarders never call the SDK without
 * both a resolved entry and an inner handle. Successful writes are noted in the design value
 * record. Board and package handles are stored per wrapper by setBoardAndPackageHandles and, on a
 * successful init, also remembered process-wide.
 */
#include "kelo/core/FgQvWrapper.h"

#include "FgQvWrapperPrivate.h"
#include "kelo/formats/ConfigurationFrame.h"
#include "kelo/formats/ParameterInfoBuilderXML.h"
#include "kelo/platform/pkgrt.h"
#include "kelo/templates/patterns/GenericLock.h"
#include "kelo/tools/logging/Logging.h"

#include <cstring>
#include <optional>

namespace kelo::core {

namespace {

// Process-wide cells shared by every wrapper; each holds the last non-null handle passed to
// rememberBoardHandle or rememberPackageHandle.
std::atomic<void*> lastBoardHandle{nullptr};
std::atomic<void*> lastPackageHandle{nullptr};

// A null handle leaves the cell unchanged, so passing null only reads it: remember(A) then
// remember(nullptr) returns A. The store and load are separate steps, so the load can return a
// handle another thread stored in between.
void* rememberIn(std::atomic<void*>& cell, void* handle) noexcept {
    if (handle != nullptr) {
        cell.store(handle, std::memory_order_release);
    }
    return cell.load(std::memory_order_acquire);
}

// Design events are asked by index; the walk covers the 64 bits of a mask.
constexpr int32_t kEventMaskBits = 64;

// The configuration frame reaches the applet through the wrapper's slots.
class WrapperConfigurationHost final : public kelo::formats::ConfigurationHost {
  public:
    // Holds the wrapper by reference, so it must not outlive it; saveConfig and loadConfig keep it
    // on the stack for one call.
    explicit WrapperConfigurationHost(FgQvWrapper& wrapper) : wrapper_(wrapper) {}
    // textOf turns a null name from the wrapper into an empty string, so the frame never receives
    // a null text.
    std::string vendorName() override { return textOf(wrapper_.getVendorName()); }
    std::string appletName() override { return textOf(wrapper_.getAppletName()); }
    std::string appletVersion() override { return textOf(wrapper_.getAppletVersion()); }
    int32_t appletId() override { return wrapper_.getAppletId(); }
    void writeParameters(Fg_ConfigFileParser& parser) override { wrapper_.writeParameters(parser); }
    bool readParameters(Fg_ConfigFileParser& parser) override { return wrapper_.readParameters(parser); }
    void setLastError(int32_t code) override { wrapper_.setLastError(code); }

  private:
    static std::string textOf(const char* text) { return text != nullptr ? std::string(text) : std::string(); }
    FgQvWrapper& wrapper_;
};

// Holds the wrapper lock for the scope when the wrapper has one.
class OptionalLockGuard {
  public:
    // With a null lock no guard is built and the scope runs unlocked; otherwise the lock is held
    // until this object is destroyed.
    explicit OptionalLockGuard(kelo::templates::patterns::GenericLock* lock) {
        if (lock != nullptr) {
            guard_.emplace(lock, false);
        }
    }

  private:
    std::optional<kelo::templates::patterns::GenericLockGuard> guard_;
};

} // namespace

// Public entry to the process-wide cell; pass null to read the last remembered board handle
// without replacing it.
void* rememberBoardHandle(void* handle) noexcept {
    return rememberIn(lastBoardHandle, handle);
}

void* rememberPackageHandle(void* handle) noexcept {
    return rememberIn(lastPackageHandle, handle);
}

// ---- private part ----------------------------------------------------------

FgQvWrapperPrivate::FgQvWrapperPrivate(int32_t ports, const RuntimeProfile& runtimeProfile)
    : profile(runtimeProfile), portCount(ports), sdkEntries(std::make_unique<SdkEntryTable>(runtimeProfile)),
      parameterInfoTree(std::make_unique<ParameterInfoTree>(runtimeProfile.treePortsFor(ports))) {}

// Unloads the module loaded by bindSdkLibrary and releases the package handle held at destruction,
// which is the one last set by setBoardAndPackageHandles.
FgQvWrapperPrivate::~FgQvWrapperPrivate() {
    if (sdkModule != nullptr) {
        kelo::os::unloadLibrary(sdkModule);
    }
    if (packageHandle != nullptr) {
        pkgrt_release(packageHandle);
    }
}

// ---- construction ----------------------------------------------------------

FgQvWrapper::FgQvWrapper(int32_t portCount, const RuntimeProfile& profile)
    : privatePart(std::make_unique<FgQvWrapperPrivate>(portCount, profile)), lastErrorCell(&privatePart->lastError) {}

// Defaulted here, where FgQvWrapperPrivate is a complete type, so the unique_ptr can destroy it.
FgQvWrapper::~FgQvWrapper() = default;

// ---- logging ---------------------------------------------------------------

kelo::tools::logging::Logger* FgQvWrapper::getLogger() {
    // With logging off in the profile no logger is ever fetched; otherwise it is fetched once and
    // cached in this wrapper.
    if (!privatePart->profile.logs()) {
        return nullptr;
    }
    if (logger == nullptr) {
        logger = kelo::tools::logging::Logging::getLogger("kelo.wrapper.FgQvWrapper");
    }
    return logger;
}

// Returns a logger only when logging is on, the level is non-negative and enabled; a null result
// lets callers skip building the text. The sign is checked before the cast, which would turn -1
// into a huge unsigned level.
kelo::tools::logging::Logger* FgQvWrapper::loggerForLevel(int32_t level) {
    if (!privatePart->profile.logs() || level < 0) {
        return nullptr;
    }
    kelo::tools::logging::Logger* current = getLogger();
    return current != nullptr && current->isEnabled(static_cast<uint32_t>(level)) ? current : nullptr;
}

// Dereferences target without a check, so callers pass only a non-null logger such as one from
// loggerForLevel.
void FgQvWrapper::writeLog(kelo::tools::logging::Logger* target, int32_t level, const std::string& text) {
    target->log(level, kelo::tools::logging::threadMessage(text));
}

// ---- binding and inner handle ----------------------------------------------

int32_t FgQvWrapper::bindSdkLibrary(const char* libraryName) {
    // A load failure logs at level 6 and returns FG_ERROR_LIBRARY through setLastError. Otherwise
    // only entries the profile binds are looked up; the forwarders below refuse any entry that
    // stays null.
    FgQvWrapperPrivate& d = *privatePart;
    d.sdkModule = kelo::os::loadLibrary(libraryName);
    if (d.sdkModule == nullptr) {
        logLazily(6, [&] { return std::string("error opening dll '") + (libraryName ? libraryName : "") + "'"; });
        return setLastError(FG_ERROR_LIBRARY);
    }
    // Walks indices and casts each one to SdkEntry, so the enum's values must run from 0 to
    // kSdkEntryCount - 1.
    for (size_t i = 0; i < kSdkEntryCount; ++i) {
        const auto entry = static_cast<SdkEntry>(i);
        if (!d.profile.bindsSdkEntry(entry)) {
            continue;
        }
        d.sdkEntries->setRaw(entry, kelo::os::findSymbol(d.sdkModule, sdkEntryName(entry)));
    }
    // Kept in the private part rather than the table and used only by sdkGetParameterIdByName;
    // binding still returns 0 when this symbol is absent.
    d.getParameterIdByNameEntry =
        kelo::os::findFunction<Fg_getParameterIdByName_fn>(d.sdkModule, "Fg_getParameterIdByName");
    return 0;
}

// Resolves its init functions from the module loaded by bindSdkLibrary, so that call must have
// succeeded first. The slave-aware variant is preferred and is the only one that receives flags.
int32_t FgQvWrapper::initInnerHandle(const char* packageFileName, void* board, void* package, int32_t flags) {
    FgQvWrapperPrivate& d = *privatePart;
    d.initHandleSlaveAwareEntry =
        kelo::os::findFunction<Fg_InitHandleSlaveAware_fn>(d.sdkModule, "Fg_InitHandleSlaveAware");
    d.initHandleEntry = kelo::os::findFunction<Fg_InitHandle_fn>(d.sdkModule, "Fg_InitHandle");
    d.getLastErrorNumberEntry = kelo::os::findFunction<Fg_getLastErrorNumber_fn>(d.sdkModule, "Fg_getLastErrorNumber");
    if (d.initHandleSlaveAwareEntry == nullptr && d.initHandleEntry == nullptr) {
        logLazily(
            6, [] { return std::string("cannot resolve function 'Fg_InitHandle' and/or 'Fg_InitHandleSlaveAware'"); });
        return setLastError(FG_ERROR_LIBRARY);
    }
    // Example: a library exporting both functions uses Fg_InitHandleSlaveAware; one exporting only
    // Fg_InitHandle gets the call without flags.
    const bool slaveAware = d.initHandleSlaveAwareEntry != nullptr;
    d.innerHandle = slaveAware ? d.initHandleSlaveAwareEntry(packageFileName, board, package, flags)
                               : d.initHandleEntry(packageFileName, board, package);
    // On success the handles are remembered process-wide only; getBoardHandle and getPackageHandle
    // still return what setBoardAndPackageHandles stored.
    if (d.innerHandle != nullptr) {
        rememberBoardHandle(board);
        rememberPackageHandle(package);
        return 0;
    }
    logLazily(5, [&] {
        return std::string("error calling '") + (slaveAware ? "Fg_InitHandleSlaveAware" : "Fg_InitHandle") +
               "' (hapName = '" + (packageFileName ? packageFileName : "") + "')";
    });
    // The SDK is asked with a null handle, because none was created; FG_ERROR_PACKAGE is the
    // fallback when that entry is missing. Example: an SDK answer of 0 becomes FG_ERROR_PACKAGE,
    // while a negative SDK code is passed through unchanged.
    int32_t code = d.getLastErrorNumberEntry != nullptr ? d.getLastErrorNumberEntry(nullptr) : FG_ERROR_PACKAGE;
    // Without an inner handle there is no success, whatever the SDK says.
    if (code >= 0) {
        code = FG_ERROR_PACKAGE;
    }
    return setLastError(code);
}

// ---- accessors -------------------------------------------------------------

const RuntimeProfile& FgQvWrapper::runtimeProfile() const noexcept {
    return privatePart->profile;
}
SdkEntryTable& FgQvWrapper::getSdkEntryTable() noexcept {
    return *privatePart->sdkEntries;
}
const SdkEntryTable& FgQvWrapper::getSdkEntryTable() const noexcept {
    return *privatePart->sdkEntries;
}
Fg_Struct* FgQvWrapper::getInnerHandle() const noexcept {
    return privatePart->innerHandle;
}
void* FgQvWrapper::getBoardHandle() const noexcept {
    return privatePart->boardHandle;
}
void* FgQvWrapper::getPackageHandle() const noexcept {
    return privatePart->packageHandle;
}
void* FgQvWrapper::getSdkModule() const noexcept {
    return privatePart->sdkModule;
}
ParameterInfoTree& FgQvWrapper::getParameterInfoTree() noexcept {
    return *privatePart->parameterInfoTree;
}
int32_t FgQvWrapper::getPortCount() const noexcept {
    return privatePart->portCount;
}

// Takes no lock; getParameterInfoNodeLocked wraps the lookup in the wrapper lock when one exists.
ParameterInfoNode* FgQvWrapper::getParameterInfoNode(int32_t port) {
    return privatePart->parameterInfoTree->firstTopLevelNode(port);
}

ParameterInfoNode* FgQvWrapper::getParameterInfoNodeLocked(int32_t port) {
    // The lock covers only the lookup; the returned node is used by the caller after the lock is
    // released.
    OptionalLockGuard guard(wrapperLockOrNull());
    return getParameterInfoNode(port);
}

// Plain stores; only the package handle held at destruction is released, by the private part's
// destructor.
void FgQvWrapper::setBoardAndPackageHandles(void* board, void* package) noexcept {
    privatePart->boardHandle = board;
    privatePart->packageHandle = package;
}

// ---- forwarders ------------------------------------------------------------

int32_t FgQvWrapper::sdkGetLastErrorNumber() {
    // Each forwarder follows this pattern: a missing entry or inner handle yields an unavailable
    // result without calling the SDK, and none of them sets the last error.
    auto entry = getSdkEntryTable().get<Fg_getLastErrorNumber_fn>(SdkEntry::Fg_getLastErrorNumber);
    if (entry == nullptr || getInnerHandle() == nullptr) {
        return FG_ERROR_NOT_AVAILABLE;
    }
    return entry(getInnerHandle());
}

// Uses the entry resolved separately in bindSdkLibrary, and returns 0 rather than an error code
// when that entry or the inner handle is missing.
int32_t FgQvWrapper::sdkGetParameterIdByName(const char* name) {
    auto entry = privatePart->getParameterIdByNameEntry;
    if (entry == nullptr || getInnerHandle() == nullptr) {
        return 0;
    }
    return entry(getInnerHandle(), name);
}

int32_t FgQvWrapper::sdkGetParameterWithType(int32_t id, void* value, uint32_t dma, int32_t valueType) {
    auto entry = getSdkEntryTable().get<Fg_getParameterWithType_fn>(SdkEntry::Fg_getParameterWithType);
    if (entry == nullptr || getInnerHandle() == nullptr) {
        return FG_ERROR_NOT_AVAILABLE;
    }
    return entry(getInnerHandle(), id, value, dma, valueType);
}

int32_t FgQvWrapper::sdkSetParameterWithType(int32_t id, const void* value, uint32_t dma, int32_t valueType) {
    // An empty place: the record looks the id up itself.
    return sdkSetParameterWithType(id, value, dma, valueType, DesignValueRecord::Place{});
}

// Only a write the SDK accepts (result 0) is noted, with its place, id, dma, type and value
// pointer; a refused write leaves the record unchanged.
int32_t FgQvWrapper::sdkSetParameterWithType(int32_t id, const void* value, uint32_t dma, int32_t valueType,
                                             const DesignValueRecord::Place& place) {
    auto entry = getSdkEntryTable().get<Fg_setParameterWithType_fn>(SdkEntry::Fg_setParameterWithType);
    if (entry == nullptr || getInnerHandle() == nullptr) {
        return FG_ERROR_NOT_AVAILABLE;
    }
    const int32_t result = entry(getInnerHandle(), id, value, dma, valueType);
    if (result == 0) {
        designValueRecord.noteWrite(place, id, dma, valueType, value);
    }
    return result;
}

int32_t FgQvWrapper::sdkFreeParameterStringWithType(int32_t id, void* str, uint32_t dma, int32_t valueType) {
    auto entry = getSdkEntryTable().get<Fg_freeParameterStringWithType_fn>(SdkEntry::Fg_freeParameterStringWithType);
    if (entry == nullptr || getInnerHandle() == nullptr) {
        return FG_ERROR_NOT_AVAILABLE;
    }
    return entry(getInnerHandle(), id, str, dma, valueType);
}

int32_t FgQvWrapper::sdkGetParameter(int32_t id, void* value, uint32_t dma) {
    auto entry = getSdkEntryTable().get<Fg_getParameter_fn>(SdkEntry::Fg_getParameter);
    if (entry == nullptr || getInnerHandle() == nullptr) {
        return FG_ERROR_NOT_AVAILABLE;
    }
    return entry(getInnerHandle(), id, value, dma);
}

int32_t FgQvWrapper::sdkSetParameter(int32_t id, const void* value, uint32_t dma) {
    auto entry = getSdkEntryTable().get<Fg_setParameter_fn>(SdkEntry::Fg_setParameter);
    if (entry == nullptr || getInnerHandle() == nullptr) {
        return FG_ERROR_NOT_AVAILABLE;
    }
    const int32_t result = entry(getInnerHandle(), id, value, dma);
    if (result == 0) {
        // The SDK took the value in the parameter's own type, which the
        // record does not know.
        designValueRecord.noteWrite(id, dma, 0, value);
    }
    return result;
}

// Returns null, not an error code, when the entry or inner handle is missing.
ParameterInfoNode* FgQvWrapper::sdkGetParameterInfoRoot() {
    auto entry = getSdkEntryTable().get<Fg_getParameterInfo_fn>(SdkEntry::Fg_getParameterInfo);
    if (entry == nullptr || getInnerHandle() == nullptr) {
        return nullptr;
    }
    return entry(getInnerHandle(), 0);
}

// ---- array parameters ------------------------------------------------------

uint32_t FgQvWrapper::fieldAccessElementSize(int32_t kind) noexcept {
    // Kinds 1 and 2 have 4-byte elements and kinds 3 to 5 have 8-byte elements; any other kind
    // gives 0, which makes the copy loops below move nothing.
    switch (kind) {
    case 1:
    case 2:
        return 4;
    case 3:
    case 4:
    case 5:
        return 8;
    default:
        return 0;
    }
}

// A null record is ignored; the index is not checked, so the caller keeps it inside the table.
void FgQvWrapper::storeIndexedValue(uint32_t* table, const IndexedValue* record) noexcept {
    if (record != nullptr) {
        table[record->index] = record->value;
    }
}

void FgQvWrapper::loadIndexedValue(const uint32_t* table, IndexedValue* record) noexcept {
    if (record != nullptr) {
        record->value = table[record->index];
    }
}

void FgQvWrapper::storeIndexedValue64(uint64_t* table, const IndexedValue64* record) noexcept {
    if (record != nullptr) {
        table[record->index] = record->value;
    }
}

void FgQvWrapper::loadIndexedValue64(const uint64_t* table, IndexedValue64* record) noexcept {
    if (record != nullptr) {
        record->value = table[record->index];
    }
}

void FgQvWrapper::storeFieldAccess(void* table, const FieldAccess* record) noexcept {
    if (record == nullptr) {
        return;
    }
    const uint32_t size = fieldAccessElementSize(record->kind);
    // Example: kind 3, index 2, count 3 gives size 8, so table bytes 16 to 39 receive data bytes 0
    // to 23. The table must hold at least (index + count) * size bytes. Offsets are widened to
    // size_t before multiplying.
    for (uint32_t i = 0; size != 0 && i < record->count; ++i) {
        const uint32_t element = record->index + i;
        std::memcpy(static_cast<unsigned char*>(table) + static_cast<size_t>(element) * size,
                    static_cast<const unsigned char*>(record->data) + static_cast<size_t>(i) * size, size);
    }
}

// Mirror of storeFieldAccess: moves the same element range from the table into record->data.
void FgQvWrapper::loadFieldAccess(const void* table, FieldAccess* record) noexcept {
    if (record == nullptr) {
        return;
    }
    const uint32_t size = fieldAccessElementSize(record->kind);
    for (uint32_t i = 0; size != 0 && i < record->count; ++i) {
        const uint32_t element = record->index + i;
        std::memcpy(static_cast<unsigned char*>(record->data) + static_cast<size_t>(i) * size,
                    static_cast<const unsigned char*>(table) + static_cast<size_t>(element) * size, size);
    }
}

// ---- configuration files and XML -------------------------------------------

int32_t FgQvWrapper::saveConfig(Fg_Struct*, const char* fileName) {
    // The Fg_Struct argument is ignored. The lock, when present, spans the whole save, including
    // the wrapper's writeParameters callback through the host.
    OptionalLockGuard guard(wrapperLockOrNull());
    WrapperConfigurationHost host(*this);
    return kelo::formats::saveConfiguration(host, fileName);
}

int32_t FgQvWrapper::loadConfig(Fg_Struct*, const char* fileName) {
    OptionalLockGuard guard(wrapperLockOrNull());
    WrapperConfigurationHost host(*this);
    return kelo::formats::loadConfiguration(host, fileName);
}

// The answer's code is stored as the last error and returned. The document is kept in the private
// part between the size query and the fill, and a null applet name is passed as an empty string.
int32_t FgQvWrapper::getParameterInfoXML(Fg_Struct*, int32_t port, char* buffer, uint64_t* size) {
    OptionalLockGuard guard(wrapperLockOrNull());
    const char* name = getAppletName();
    return setLastError(
        privatePart->parameterInfoXml.answer(getParameterInfoTree(), name != nullptr ? name : "", port, buffer, size));
}

// ---- shading: no back end in the base --------------------------------------

void* FgQvWrapper::allocShading(uintptr_t, uintptr_t, uintptr_t) {
    // Signals that there is no back end with a null pointer rather than an error code, and sets no
    // last error.
    return nullptr;
}
int32_t FgQvWrapper::freeShading(uintptr_t, uintptr_t, uintptr_t) {
    return FG_ERROR_NOT_SUPPORTED;
}
int32_t FgQvWrapper::setSubValueLine(uintptr_t, uintptr_t, uintptr_t, float) {
    return FG_ERROR_NOT_SUPPORTED;
}
int32_t FgQvWrapper::setMultValueLine(uintptr_t, uintptr_t, uintptr_t, float) {
    return FG_ERROR_NOT_SUPPORTED;
}
int32_t FgQvWrapper::setFixedPatternNoiseLine(uintptr_t, uintptr_t, uintptr_t, int32_t) {
    return FG_ERROR_NOT_SUPPORTED;
}
int32_t FgQvWrapper::getMaxLine(uintptr_t, uintptr_t, uintptr_t) {
    return FG_ERROR_NOT_SUPPORTED;
}
int32_t FgQvWrapper::getShadingAccess(uintptr_t, uintptr_t, uintptr_t) {
    return FG_ERROR_NOT_SUPPORTED;
}
int32_t FgQvWrapper::freeShadingAccess(uintptr_t, uintptr_t, uintptr_t) {
    return FG_ERROR_NOT_SUPPORTED;
}
int32_t FgQvWrapper::writeActLine(uintptr_t, uintptr_t, uintptr_t) {
    return FG_ERROR_NOT_SUPPORTED;
}

// ---- events: the package's own list ----------------------------------------

uint64_t FgQvWrapper::getEventMask(const char* name) {
    // Searches the package's design events by index 0 to 63, using the handle from
    // setBoardAndPackageHandles. The first name match returns a single bit, for example 0x20 for
    // index 5. A null name or no match gives 0, and events with no name are skipped.
    if (name == nullptr) {
        return 0;
    }
    for (int32_t i = 0; i < kEventMaskBits; ++i) {
        const PkgrtEvent* event = pkgrt_designEvent(getPackageHandle(), i);
        if (event != nullptr && event->name != nullptr && std::strcmp(event->name, name) == 0) {
            return uint64_t{1} << i;
        }
    }
    return 0;
}

// Only a one-bit mask can match: 0x20 reaches index 5, while 0 or 0x30 match no index and give
// null. A null event at the matching index also gives null.
const char* FgQvWrapper::getEventName(uint64_t mask) {
    for (int32_t i = 0; i < kEventMaskBits; ++i) {
        if ((uint64_t{1} << i) != mask) {
            continue;
        }
        const PkgrtEvent* event = pkgrt_designEvent(getPackageHandle(), i);
        if (event != nullptr) {
            return event->name;
        }
    }
    return nullptr;
}

} // namespace kelo::core
