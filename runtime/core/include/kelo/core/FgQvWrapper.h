// The abstract wrapper base of every applet. One wrapper exists per board
// handle opened through Std_entry; the exported functions reach it through
// the first field of the SDK's grabber record.
#pragma once

#include "kelo/core/DesignValueRecord.h"
#include "kelo/core/PortNodeIndex.h"
#include "kelo/core/RuntimeProfile.h"
#include "kelo/core/SdkEntryTable.h"
#include "kelo/fg_applet.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <new>
#include <string>

namespace kelo::tools::logging {
class Logger;
}
namespace kelo::templates::patterns {
class GenericLock;
}

class ParameterInfoTree;
class Fg_ConfigFileParser;

namespace kelo::core {

// Result of the last exported call on a wrapper. Exports outside set and get
// write it without the wrapper lock, so it is an atomic cell.
class LastErrorCell {
  public:
    int32_t set(int32_t code) noexcept {
        value_.store(code, std::memory_order_relaxed);
        return code;
    }
    int32_t get() const noexcept { return value_.load(std::memory_order_relaxed); }

  private:
    std::atomic<int32_t> value_{0};
};

// Inside a catch block: the result code the exception stands for at the
// wrapper boundary. Thrown codes as they are, an allocation failure -500,
// anything else "not supported".
inline int32_t codeOfCurrentException() noexcept {
    try {
        throw;
    } catch (int32_t code) {
        return code;
    } catch (const std::bad_alloc&) {
        return FG_ERROR_BUFFER_TOO_SMALL;
    } catch (...) {
        return FG_ERROR_NOT_SUPPORTED;
    }
}

class FgQvWrapperPrivate;
class ShadingLineTarget;

class FgQvWrapper {
  public:
    FgQvWrapper(int32_t portCount, const RuntimeProfile& profile = kRuntime2019);
    FgQvWrapper(const FgQvWrapper&) = delete;
    FgQvWrapper& operator=(const FgQvWrapper&) = delete;

    // ---- virtual operations, in the 2019 slot order ------------------------
    // The older generation's interface lacks getLogger and
    // freeParameterStringWithType (RuntimeProfile::wrapperSlots); for it the
    // first answers null and the second is never exported.
    virtual kelo::tools::logging::Logger* getLogger();
    // false when a key is missing or a setter fails (the load then reports
    // -5000); lets no exception out.
    virtual bool readParameters(Fg_ConfigFileParser& parser) = 0;
    virtual void writeParameters(Fg_ConfigFileParser& parser) = 0;
    virtual int32_t processChannelToDma(int32_t process, int32_t channel) = 0;
    virtual int32_t mapDmaToFormat(int32_t dma) = 0;
    virtual int32_t setDmaAlignment(int32_t dma, int32_t alignment) = 0;
    virtual int32_t getDmaAlignment(int32_t dma) = 0;
    virtual ~FgQvWrapper();
    virtual void initParameterInfo() = 0;
    virtual int32_t setParameterWithType(int32_t id, const void* value, uint32_t dma, int32_t valueType) = 0;
    virtual int32_t getParameterWithType(int32_t id, void* value, uint32_t dma, int32_t valueType) = 0;
    virtual int32_t freeParameterStringWithType(int32_t id, void* str, uint32_t dma, int32_t valueType) = 0;
    virtual int32_t getParameterIdByName(const char* name) = 0;
    virtual const char* getParameterName(int32_t index) = 0;
    virtual int32_t getParameterId(int32_t index) = 0;
    virtual int32_t getNrOfParameter() = 0;
    virtual int32_t saveConfig(Fg_Struct* handle, const char* fileName);
    virtual int32_t loadConfig(Fg_Struct* handle, const char* fileName);
    virtual int32_t getParameterInfoXML(Fg_Struct* handle, int32_t port, char* buffer, uint64_t* size);
    virtual void* allocShading(uintptr_t a, uintptr_t b, uintptr_t c);
    virtual int32_t freeShading(uintptr_t a, uintptr_t b, uintptr_t c);
    virtual int32_t setSubValueLine(uintptr_t a, uintptr_t b, uintptr_t c, float value);
    virtual int32_t setMultValueLine(uintptr_t a, uintptr_t b, uintptr_t c, float value);
    virtual int32_t setFixedPatternNoiseLine(uintptr_t a, uintptr_t b, uintptr_t c, int32_t value);
    virtual int32_t getMaxLine(uintptr_t a, uintptr_t b, uintptr_t c);
    virtual int32_t getShadingAccess(uintptr_t a, uintptr_t b, uintptr_t c);
    virtual int32_t freeShadingAccess(uintptr_t a, uintptr_t b, uintptr_t c);
    virtual int32_t writeActLine(uintptr_t a, uintptr_t b, uintptr_t c);
    virtual uint64_t getEventMask(const char* name);
    virtual const char* getEventName(uint64_t mask);
    virtual const char* getVendorName() = 0;
    virtual const char* getAppletName() = 0;
    virtual const char* getAppletVersion() = 0;
    virtual int32_t getAppletId() = 0;

    // ---- binding and inner handle ----------------------------------------
    // 0, or -2031 when the library cannot be loaded.
    int32_t bindSdkLibrary(const char* libraryName);
    // 0, or the failure code (-2031 without init entries; the SDK's error
    // number, or -100, for a null inner handle).
    int32_t initInnerHandle(const char* packageFileName, void* board, void* package, int32_t flags);

    // ---- accessors (no checks, no effect on the last error) ---------------
    const RuntimeProfile& runtimeProfile() const noexcept;
    SdkEntryTable& getSdkEntryTable() noexcept;
    const SdkEntryTable& getSdkEntryTable() const noexcept;
    Fg_Struct* getInnerHandle() const noexcept;
    void* getBoardHandle() const noexcept;
    void* getPackageHandle() const noexcept;
    void* getSdkModule() const noexcept;
    LastErrorCell& getLastErrorCell() noexcept { return *lastErrorCell; }
    // Where the manual shading line calls store directly, or null: then
    // they take the virtual slots only.
    ShadingLineTarget* getShadingLineTarget() const noexcept { return shadingLineTarget; }
    ParameterInfoTree& getParameterInfoTree() noexcept;
    int32_t getPortCount() const noexcept;
    // The tree's first top-level node of the port, or null.
    ParameterInfoNode* getParameterInfoNode(int32_t port);
    void setBoardAndPackageHandles(void* board, void* package) noexcept;
    int32_t setLastError(int32_t code) noexcept { return getLastErrorCell().set(code); }

    // ---- forwarders to the SDK: inner handle first, arguments unchanged ---
    // A missing entry or inner handle is never called: the forwarders then
    // report -12 (0 for the id lookup and null for the tree root, which the
    // callers read as "not known"). A write the SDK takes goes into the
    // record of design values.
    int32_t sdkGetLastErrorNumber();
    int32_t sdkGetParameterIdByName(const char* name);
    int32_t sdkGetParameterWithType(int32_t id, void* value, uint32_t dma, int32_t valueType);
    int32_t sdkSetParameterWithType(int32_t id, const void* value, uint32_t dma, int32_t valueType);
    // The same for a write whose place in the record the caller holds.
    int32_t sdkSetParameterWithType(int32_t id, const void* value, uint32_t dma, int32_t valueType,
                                    const DesignValueRecord::Place& place);
    int32_t sdkFreeParameterStringWithType(int32_t id, void* str, uint32_t dma, int32_t valueType);
    int32_t sdkGetParameter(int32_t id, void* value, uint32_t dma);
    int32_t sdkSetParameter(int32_t id, const void* value, uint32_t dma);
    ParameterInfoNode* sdkGetParameterInfoRoot();

    // ---- array parameters --------------------------------------------------
    // A null record does nothing. The element index is computed in 32-bit
    // unsigned arithmetic; the callers own the bound against their table.
    static void storeIndexedValue(uint32_t* table, const IndexedValue* record) noexcept;
    static void loadIndexedValue(const uint32_t* table, IndexedValue* record) noexcept;
    static void storeIndexedValue64(uint64_t* table, const IndexedValue64* record) noexcept;
    static void loadIndexedValue64(const uint64_t* table, IndexedValue64* record) noexcept;
    // Kinds 1 and 2 copy 32-bit elements, 3 to 5 64-bit elements; any other
    // kind copies nothing. `table` is read as an array of the kind's width.
    static void storeFieldAccess(void* table, const FieldAccess* record) noexcept;
    static void loadFieldAccess(const void* table, FieldAccess* record) noexcept;
    // Element width of a FieldAccess kind in bytes: 4, 8, or 0 for none.
    static uint32_t fieldAccessElementSize(int32_t kind) noexcept;

    // What this wrapper last wrote to each design value (see
    // DesignValueRecord); the writes through the forwarders keep it.
    DesignValueRecord& designValues() noexcept { return designValueRecord; }
    const DesignValueRecord& designValues() const noexcept { return designValueRecord; }

    // The same under the wrapper lock, for the Fg_getParameterInfo export.
    ParameterInfoNode* getParameterInfoNodeLocked(int32_t port);

    // "thread-id=<id>|<text>" at the level, when the generation logs and
    // the wrapper's logger is enabled for it. The text is built only then.
    template <typename MakeText> void logLazily(int32_t level, MakeText&& makeText) {
        if (kelo::tools::logging::Logger* logger = loggerForLevel(level)) {
            writeLog(logger, level, makeText());
        }
    }

    // Direct register access; the applet constructor sets it from
    // "KELO_ENABLE_DRA".
    bool draEnabled = false;
    // Per process, user-parameter id to the node of the parameter-info tree.
    PortNodeIndex parameterNodeIndex;

  protected:
    // The lock that serialises set, get, string release, configuration
    // save and load and the tree readers; null while the wrapper has none.
    // Code holding it must not call set or get of the same wrapper.
    virtual kelo::templates::patterns::GenericLock* wrapperLockOrNull() noexcept { return nullptr; }

    // Set once by an applet constructor whose shading keeps its composed
    // lines in a target; the target must outlive every exported call.
    void routeShadingLinesTo(ShadingLineTarget* target) noexcept { shadingLineTarget = target; }

    // The logger for a message at this level, or null when nothing would be
    // logged.
    kelo::tools::logging::Logger* loggerForLevel(int32_t level);
    void writeLog(kelo::tools::logging::Logger* logger, int32_t level, const std::string& text);

    kelo::tools::logging::Logger* logger = nullptr;

  private:
    std::unique_ptr<FgQvWrapperPrivate> privatePart;
    // The private part's last-error cell, which every exported call sets.
    LastErrorCell* lastErrorCell;
    ShadingLineTarget* shadingLineTarget = nullptr;
    DesignValueRecord designValueRecord;
};

// Process-wide last non-null board and package handles. A non-null argument
// replaces the stored handle; the stored handle is returned.
void* rememberBoardHandle(void* handle) noexcept;
void* rememberPackageHandle(void* handle) noexcept;

} // namespace kelo::core
