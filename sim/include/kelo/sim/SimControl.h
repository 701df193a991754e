// Control of the simulated board for tests: reset, failure injection, value
// presets and read-back, the journal of writes, and counters.
//
// Every function is safe to call from any thread; none throws.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#define KELO_SIM_API __attribute__((visibility("default")))

namespace kelo::sim {

// ---- Result codes of the simulated SDK, package runtime and register access.
// They lie outside the applets' own codes so that a test sees where a failure
// came from.
inline constexpr int32_t kErrorInvalidHandle = -901; // null or unknown inner handle, board or package
inline constexpr int32_t kErrorUnknownId = -902;     // id or name the design does not have
inline constexpr int32_t kErrorNullPointer = -903;   // null value, record, data or string pointer
inline constexpr int32_t kErrorWrongType = -904;     // value type that does not fit the parameter
inline constexpr int32_t kErrorIndexRange = -905;    // array index or slice outside the array
inline constexpr int32_t kErrorValueRange = -906;    // value not representable in the parameter's or caller's type
inline constexpr int32_t kErrorReadOnly = -907;      // write of a read-only SDK parameter or register
inline constexpr int32_t kErrorDmaRange = -908;      // DMA index at or above kDmaLimit
inline constexpr int32_t kErrorTextTooLong = -909;   // text to write longer than kMaxTextLength
inline constexpr int32_t kErrorInitFailed = -910;    // init without a package
inline constexpr int32_t kErrorUnknownRegister = -911;
inline constexpr int32_t kErrorNotHandedOut = -912; // string release of a pointer the SDK did not hand out
inline constexpr int32_t kErrorFile = -913;         // Fg_saveConfig cannot write its file
inline constexpr int32_t kErrorInternal = -999;     // allocation failure inside the simulation

// Value type 6 gets: the SDK cannot know the caller's buffer size, so it
// writes at most this many bytes, the terminating zero included (longer texts
// are cut). Every buffer handed to a type-6 get must hold this many bytes.
inline constexpr size_t kTextCopyLimit = 128;
// Longest text a parameter holds (writes, presets and package texts).
inline constexpr size_t kMaxTextLength = 4096;
// DMA indices 0 .. kDmaLimit - 1 are accepted.
inline constexpr uint32_t kDmaLimit = 16;

// A value to preset or read back. Integers keep their sign; `missing` marks
// a value that cannot be read (unknown board, name or index).
struct Value {
    enum class Kind { Missing, Signed, Unsigned, Double, Text };
    Kind kind = Kind::Missing;
    int64_t signedValue = 0;
    uint64_t unsignedValue = 0;
    double doubleValue = 0.0;
    std::string text;

    Value() = default;
    template <std::integral T> Value(T v) {
        if constexpr (std::is_signed_v<T>) {
            kind = Kind::Signed;
            signedValue = v;
        } else {
            kind = Kind::Unsigned;
            unsignedValue = v;
        }
    }
    Value(double v) : kind(Kind::Double), doubleValue(v) {}
    Value(const char* v) : kind(Kind::Text), text(v ? v : "") {}
    Value(std::string v) : kind(Kind::Text), text(std::move(v)) {}
    Value(std::string_view v) : kind(Kind::Text), text(v) {}

    bool missing() const { return kind == Kind::Missing; }
    // The value as the journal writes it: decimal integers, shortest
    // round-trip doubles, texts as they are; "<missing>" when missing.
    KELO_SIM_API std::string toString() const;
    // Integers compare by value whatever their signedness: Value(12) equals
    // the unsigned 12 a uint32 parameter reads back as.
    friend bool operator==(const Value& a, const Value& b) {
        const bool aInteger = a.kind == Kind::Signed || a.kind == Kind::Unsigned;
        const bool bInteger = b.kind == Kind::Signed || b.kind == Kind::Unsigned;
        if (aInteger && bInteger) {
            const bool aNegative = a.kind == Kind::Signed && a.signedValue < 0;
            const bool bNegative = b.kind == Kind::Signed && b.signedValue < 0;
            const auto bits = [](const Value& v) {
                return v.kind == Kind::Signed ? static_cast<uint64_t>(v.signedValue) : v.unsignedValue;
            };
            return aNegative == bNegative && bits(a) == bits(b);
        }
        if (a.kind != b.kind)
            return false;
        switch (a.kind) {
        case Kind::Double:
            return a.doubleValue == b.doubleValue;
        case Kind::Text:
            return a.text == b.text;
        default:
            return true;
        }
    }
};

// ---- Reset --------------------------------------------------------------
// Forgets every board, value, handle, journal entry, injected failure,
// result and counter. Handles opened before the reset become unknown.
KELO_SIM_API void reset();

// Forgets one board: its values, registers, designs and journal entries, as
// a board whose design is loaded anew. Refused (false) while a handle is
// open on it.
KELO_SIM_API bool forgetBoard(void* board);

// ---- Failure injection -------------------------------------------------------
// The n-th SDK entry call counted from the last reset (1 = the first) returns
// `code` (entries returning a pointer return null; an init entry returns null
// and reports `code` as its last error). 0 clears it.
KELO_SIM_API void failNthSdkCall(uint64_t n, int32_t code);
// Every write of the named design parameter fails with `code` (journaled with
// that result, value unchanged) until cleared.
KELO_SIM_API void failWrites(std::string_view parameterName, int32_t code);
KELO_SIM_API void clearFailWrites(std::string_view parameterName);
// Every read of the named design parameter (or SDK parameter, "FG_TIMEOUT")
// fails with `code`, the caller's value untouched, until cleared.
KELO_SIM_API void failReads(std::string_view parameterName, int32_t code);
KELO_SIM_API void clearFailReads(std::string_view parameterName);
// Both init entries return null and report `errorNumber` (0 allowed) through
// Fg_getLastErrorNumber(null) until cleared.
KELO_SIM_API void failInit(int32_t errorNumber);
KELO_SIM_API void clearFailInit();
// Result of an entry that has no value of its own to return: Fg_getAppletId,
// Fg_saveConfig, Fg_loadConfig, Fg_FreeGrabber, the acquisition and status
// entries and the shading entries (Fg_AllocShading: 0 gives null, anything
// else a valid pointer). Entries not set return 0.
KELO_SIM_API void setEntryResult(std::string_view entryName, int64_t result);

// ---- Values ----------------------------------------------------------------
// Presets take effect whether or not a design was opened on the board yet; a
// value of the wrong kind for the design's parameter reads back as missing.
KELO_SIM_API void presetValue(void* board, std::string_view parameterName, uint32_t dma, const Value& value);
KELO_SIM_API void presetElement(void* board, std::string_view parameterName, uint32_t dma, uint32_t index,
                                const Value& value);
// SDK-owned parameters (600, 601, 3050, 3060, 3070, 3080, 3090, 5210, 24092).
KELO_SIM_API void presetSdkValue(void* board, int32_t id, uint32_t dma, const Value& value);
// Read back without journaling: the written or preset value, else the
// design's start value (design of the board's last init), else missing.
KELO_SIM_API Value readValue(void* board, std::string_view parameterName, uint32_t dma);
KELO_SIM_API Value readElement(void* board, std::string_view parameterName, uint32_t dma, uint32_t index);
KELO_SIM_API Value readSdkValue(void* board, int32_t id, uint32_t dma);

// ---- Registers (libkelo_hw.so) ---------------------------------------------
KELO_SIM_API void presetRegister(void* board, int32_t registerNumber, uint64_t value);
KELO_SIM_API Value readRegister(void* board, int32_t registerNumber);
struct RegisterWrite {
    void* board;
    int32_t registerNumber;
    uint64_t value;
    int32_t result;
};
KELO_SIM_API std::vector<RegisterWrite> registerWrites();

// ---- Journal of parameter writes --------------------------------------------
struct JournalEntry {
    void* board = nullptr;
    std::string name; // design parameter name, or the SDK name ("FG_TIMEOUT")
    uint32_t dma = 0;
    int32_t valueType = 0;
    // "5", "1.5", "text"; element writes "[3]=7"; slices "[0..3]=1,2,3,4"
    // (more than four elements: the first four, then ",...")
    std::string value;
    int32_t result = 0; // 0, or the injected failure code
};
KELO_SIM_API std::vector<JournalEntry> journal();
KELO_SIM_API void clearJournal();
// One line per entry: "name=value@dma", element and slice writes
// "name[3]=7@dma"; a failed write ends in " !" and its code: "name=5@0 !-5".
KELO_SIM_API std::vector<std::string> journalLines();
// Just the names, in order.
KELO_SIM_API std::vector<std::string> journalNames();

// ---- Shading coefficients ---------------------------------------------------
// A write of a design parameter named "<prefix>LoadCoefficients" makes the
// design read the two files its siblings "<prefix>CoefficientFile 0" and
// "<prefix>CoefficientFile 1" name, through the image library's own
// operations (not counted, not failed by its injections), before the write
// returns. A file it cannot read fails the write with kErrorFile (journaled,
// value unchanged). The images read are kept per board, parameter and DMA
// index until the next such write or the reset.
struct CoefficientImage {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerSample = 0;
    std::vector<uint8_t> pixels; // row after row, as the library loaded them
};
// The images the last successful write of the load parameter read, in file
// order; empty when there was none.
KELO_SIM_API std::vector<CoefficientImage> loadedCoefficients(void* board, std::string_view loadParameterName,
                                                              uint32_t dma);

// ---- Counters and recorded arguments -----------------------------------------
KELO_SIM_API uint64_t sdkLibraryLoads();   // ELF constructor runs of libimgsdk5.so
KELO_SIM_API uint64_t sdkLibraryUnloads(); // ELF destructor runs
KELO_SIM_API uint64_t packageOpens();      // successful opens
KELO_SIM_API uint64_t packageReleases();   // releases of open packages
KELO_SIM_API uint64_t openPackageCount();
KELO_SIM_API uint64_t liveInnerHandles();
KELO_SIM_API uint64_t outstandingSdkStrings(); // type-22 strings not yet released
KELO_SIM_API uint64_t sdkCallCount(std::string_view entryName);
KELO_SIM_API uint64_t sdkCallCount(); // all entries
// Arguments after the inner handle of the last call of an acquisition,
// status, config or shading entry (pointers as their address), and of the
// init entries (board, package, flags); empty when not called.
KELO_SIM_API std::vector<int64_t> lastArguments(std::string_view entryName);
KELO_SIM_API std::string lastInitPackageName(); // hap name of the last init call
KELO_SIM_API std::string lastSavedConfig();     // file name of the last Fg_saveConfig
KELO_SIM_API std::string lastLoadedConfig();    // file name of the last Fg_loadConfig
// "line N: what" of the last package that failed to parse; empty after a
// successful open.
KELO_SIM_API std::string lastPackageError();

} // namespace kelo::sim
