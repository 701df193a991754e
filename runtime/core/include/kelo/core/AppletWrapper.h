// The wrapper body every applet shares: the registry maps, the wrapper lock,
// the set and get dispatch over the applet's parameter rows, the string
// hand-out, the name, index and event lookups and the generic start-up
// steps. An applet derives from it, adds its rows and its own state, and
// implements the few operations that are its own.
#pragma once

#include "kelo/core/AppletDescriptor.h"
#include "kelo/core/FgQvWrapper.h"
#include "kelo/support/PositionIndex.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kelo::support {
class InspectConfig;
}
namespace kelo::templates::platform {
class CriticalSection;
}

namespace kelo::core {

// The value forms of a user parameter; they fix how the dispatcher reads and
// writes the caller's value.
enum class ValueForm : uint8_t {
    Int32,  // 4 bytes
    UInt32, // 4 bytes
    Int64,  // 8 bytes
    UInt64, // 8 bytes
    Double, // 8 bytes
    Text,   // set: a zero-terminated text; get: written into a buffer (type 22: handed out)
    Array,  // type 0x1000: FieldAccess; any other type: IndexedValue
};

// Size of the buffer a text getter writes into; the last byte is always 0.
inline constexpr size_t kStringScratchSize = 655361;

// Who asks a setter for a value. A load runs the setters of its keys once it
// has cached the file's values of all of them, so a setter that checks one
// value against others may take the others from the cache then; defaults run
// in their rows' order, a caller's value meets the values in force.
enum class SetOrigin : uint8_t { Caller, Defaults, Load };

// What a setter or getter receives.
struct ParameterAccess {
    int32_t process = 0; // -1 for a get answered before the DMA lookup
    uint32_t dma = 0;
    int32_t valueType = 0;
    ValueForm form = ValueForm::Int32;
    void* value = nullptr;                // the caller's value (const for a set) or the text buffer of a get
    size_t textCapacity = 0;              // get of a Text row: bytes writable at value
    bool throwOnError = true;             // set only: false for defaults
    SetOrigin origin = SetOrigin::Caller; // set only

    template <typename T> T read() const noexcept {
        T result{};
        std::memcpy(&result, value, sizeof result);
        return result;
    }
    template <typename T> void write(T result) const noexcept { std::memcpy(value, &result, sizeof result); }
    // Set of a Text row: the caller's text.
    const char* text() const noexcept { return static_cast<const char*>(value); }
    // Get of a Text row: copies at most textCapacity - 1 bytes and ends the
    // text with 0.
    void writeText(std::string_view text) const noexcept;
    // Array rows: the slice record for type 0x1000, else null.
    FieldAccess* fieldAccess() const noexcept {
        return form == ValueForm::Array && valueType == FG_TYPE_FIELD_ACCESS ? static_cast<FieldAccess*>(value)
                                                                             : nullptr;
    }
    // Array rows: the single-element record for every other type, else null.
    IndexedValue* indexedValue() const noexcept {
        return form == ValueForm::Array && valueType != FG_TYPE_FIELD_ACCESS ? static_cast<IndexedValue*>(value)
                                                                             : nullptr;
    }
    // Array rows of doubles: the single-element record for every type but
    // 0x1000, else null. Also null when the caller's type names a record
    // smaller than an IndexedDouble (an IndexedValue): the value and index
    // would be read and written past the caller's record. Types that name no
    // record are ignored, as for the other array rows.
    IndexedDouble* indexedDouble() const noexcept {
        return form == ValueForm::Array && valueType != FG_TYPE_FIELD_ACCESS &&
                       !namesSmallerRecord(sizeof(IndexedDouble))
                   ? static_cast<IndexedDouble*>(value)
                   : nullptr;
    }
    // The caller's type names a single-element record of fewer bytes.
    bool namesSmallerRecord(size_t bytes) const noexcept {
        switch (valueType) {
        case FG_TYPE_INDEXED_VALUE:
            return sizeof(IndexedValue) < bytes;
        case FG_TYPE_INDEXED_DOUBLE:
            return sizeof(IndexedDouble) < bytes;
        default:
            return false;
        }
    }
};

// Failures leave setters and getters as thrown int32_t codes.
using ParameterHandler = std::function<void(const ParameterAccess&)>;

// A start value that applyDefaults passes to the setter, at the row's form.
struct DefaultValue {
    bool present = false;
    int64_t integer = 0;
    double real = 0.0;
    std::string text;

    static DefaultValue ofInteger(int64_t v) { return {true, v, 0.0, {}}; }
    static DefaultValue ofReal(double v) { return {true, 0, v, {}}; }
    static DefaultValue ofText(std::string v) { return {true, 0, 0.0, std::move(v)}; }
};

// One user parameter as the runtime sees it.
//
// What a set reads of its row (the checks and the setter) comes first, in
// one cache line: between two sets the SDK's own work may evict the rows,
// and each line a set touches costs it a load from further out.
struct alignas(64) ParameterRow {
    int32_t id = 0;
    ValueForm form = ValueForm::Int32;
    bool readOnly = false;
    // The get is answered before the DMA index is looked at (process -1).
    bool beforeDmaLookup = false;
    // Bit p set: the row exists on camera process p; 0: on every camera process.
    uint32_t processMask = 0;
    ParameterHandler set; // empty for read-only rows
    ParameterHandler get;
    std::string name;
    std::string description;
    DefaultValue defaultValue;
};

// Parameter ids the runtime itself treats specially.
enum : int32_t {
    FG_PARAM_DESCR_ID = 24114,
};

// The parameter-info node types that direct QV access publishes (copied
// from the design's own tree).
constexpr bool isPublishedQvNodeType(int32_t type) {
    switch (type) {
    case PI_NODE_UINT32:
    case PI_NODE_ENUMERATION:
    case PI_NODE_STRING:
    case PI_NODE_DOUBLE:
    case PI_NODE_UINT64:
    case PI_NODE_INT32:
    case PI_NODE_INT64:
        return true;
    default:
        return false;
    }
}

class AppletWrapper : public FgQvWrapper {
  public:
    explicit AppletWrapper(const AppletDescriptor& descriptor);
    ~AppletWrapper() override;

    const AppletDescriptor& descriptor() const noexcept { return descriptor_; }

    // ---- rows (added by the applet's constructor or registry step) ------
    void addParameterRow(ParameterRow row);
    const std::vector<ParameterRow>& parameterRows() const noexcept { return rows_; }
    // Null when no row has the id.
    const ParameterRow* findRow(int32_t id) const noexcept {
        const uint32_t row = rowIndex_.find(static_cast<uint32_t>(id));
        return row == kelo::support::PositionIndex::kNone ? nullptr : &rows_[row];
    }
    // Null when the row does not exist on the process.
    const ParameterRow* findRow(int32_t id, int32_t process) const noexcept {
        return rowOnProcess(findRow(id), process);
    }
    // The row itself when it exists on the process, else null (also for a
    // null row): the second half of findRow(id, process) for a caller that
    // has looked the id up already.
    static const ParameterRow* rowOnProcess(const ParameterRow* row, int32_t process) noexcept {
        if (row == nullptr || process < 0 || process >= 32) {
            return nullptr;
        }
        return row->processMask == 0 || (row->processMask & (uint32_t{1} << process)) != 0 ? row : nullptr;
    }
    // Every get and set asks: processes 0 - 63 answer from a mask built with
    // the wrapper, the others from the descriptor's list.
    bool isCameraProcess(int32_t process) const noexcept {
        const auto bit = static_cast<uint32_t>(process);
        return bit < 64 ? (cameraProcessMask_ >> bit & 1U) != 0 : isListedCameraProcess(process);
    }

    // ---- slots the runtime implements for every applet ---------------------
    kelo::tools::logging::Logger* getLogger() override;
    int32_t setParameterWithType(int32_t id, const void* value, uint32_t dma, int32_t valueType) override;
    int32_t getParameterWithType(int32_t id, void* value, uint32_t dma, int32_t valueType) override;
    int32_t freeParameterStringWithType(int32_t id, void* str, uint32_t dma, int32_t valueType) override;
    int32_t getParameterIdByName(const char* name) override;
    const char* getParameterName(int32_t index) override;
    int32_t getParameterId(int32_t index) override;
    int32_t getNrOfParameter() override;
    uint64_t getEventMask(const char* name) override;
    const char* getEventName(uint64_t mask) override;
    const char* getVendorName() override;
    const char* getAppletName() override;
    const char* getAppletVersion() override;
    int32_t getAppletId() override;
    // The operations no applet of this family implements: each throws
    // std::runtime_error "<name>() is not implemented.".
    int32_t processChannelToDma(int32_t process, int32_t channel) override;
    int32_t mapDmaToFormat(int32_t dma) override;
    int32_t setDmaAlignment(int32_t dma, int32_t alignment) override;
    int32_t getDmaAlignment(int32_t dma) override;

    // ---- dispatch (called under the wrapper lock) ------------------------
    // Return normally on success; every failure is a thrown int32_t.
    virtual void setSdkParameter(int32_t id, const void* value, uint32_t dma, int32_t valueType);
    virtual void getSdkParameter(int32_t id, void* value, uint32_t dma, int32_t valueType);
    // The process of a DMA index; an unknown index is thrown as -2070.
    int32_t processOfDma(int32_t dma) const {
        if (dma >= 0 && static_cast<size_t>(dma) < processTable_.size() && processTable_[dma] != kNoProcess) {
            return processTable_[dma];
        }
        return processOfDmaFromMap(dma);
    }

    // ---- start-up steps, run by Std_entry after the inner handle exists --
    // In order: buildParameterRegistry, resolveQvParameterIds,
    // initParameterInfo, the generation's camera set-up step
    // (readDesignDescription or prepareCameraProcesses), and applyDefaults
    // unless flags bit 0 is set. None of them fails the start-up.
    virtual void runStartupSteps(int32_t flags);
    // Generic: DQVA marking, DMA map, rows, "DRA_" names, "DQVA_" names,
    // the index, the descriptions and the events.
    virtual void buildParameterRegistry();
    virtual void resolveQvParameterIds() {}
    virtual void readDesignDescription() {}
    // The older generation's step in its place: camera simulators and
    // trigger units get their start values, whatever the flags.
    virtual void prepareCameraProcesses() {}
    // Generic: every writable row with a default, camera process by camera
    // process, through its setter with the throw flag off.
    virtual void applyDefaults();

    // ---- registry maps, written during start-up, read afterwards ---------
    std::map<int32_t, int32_t> processByDma;
    std::map<std::string, int32_t> parameterIdByName;
    std::map<std::string, int32_t> qvParameterIdByName;
    std::map<int32_t, std::string> parameterNameByIndex;
    std::map<std::string, uint64_t> eventMaskByName;
    std::map<uint64_t, std::string> eventNameByMask;
    // The applet library's file name without directory and extension;
    // "none" when it cannot be found. Also the "inspect.conf" section.
    std::string appletName = "none";

    kelo::support::InspectConfig& inspectConfig() noexcept;
    kelo::templates::platform::CriticalSection& wrapperLock() noexcept;

    // Number of strings handed out and not yet released (for tests).
    size_t handedOutStringCount() const;

  protected:
    kelo::templates::patterns::GenericLock* wrapperLockOrNull() noexcept override;

    // Logs at level 4 with the "thread-id=" prefix (when enabled).
    void logWarning(const std::function<std::string()>& makeText);

    // One row's default through its setter with the throw flag off (an
    // applet with its own defaults order applies them one by one).
    void applyOneDefault(const ParameterRow& row, int32_t process);

  private:
    struct State;

    static constexpr int32_t kNoProcess = INT32_MIN;
    int32_t processOfDmaFromMap(int32_t dma) const;
    bool isListedCameraProcess(int32_t process) const noexcept;

    bool handsOutStrings(int32_t valueType) const noexcept;
    void getTextRow(const ParameterRow& row, ParameterAccess& access, void* value);
    char* handOut(const char* text);
    void markDirectQvParameters();
    void addDirectRegisterNames();
    std::vector<std::string> publishedDirectQvKeys();
    void buildEvents();

    const AppletDescriptor& descriptor_;
    std::vector<ParameterRow> rows_;
    // The position of each row by its id; an id given twice maps to its
    // last row, as rows are added. A get or set asks it once.
    kelo::support::PositionIndex rowIndex_;
    // processByDma as an array by DMA index, built with it at start-up.
    std::vector<int32_t> processTable_;
    // Bit p set: process p (below 64) is a camera process of the descriptor.
    uint64_t cameraProcessMask_ = 0;
    std::unique_ptr<State> state_;
    std::unique_ptr<char[]> stringScratch;
    std::set<char*> handedOutStrings;
};

} // namespace kelo::core
