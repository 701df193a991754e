// The answers of the exported Info: every applet gives a table of rows, one
// per query code, and one table of enumeration names. The mechanism is the
// same for every applet.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kelo::applet {

enum class InfoAnswer : uint8_t {
    Result,        // the row's result, nothing written
    Text,          // result 0; the text's address into *data
    Block,         // result 0; the block's size into *value (uint64), its address into *data
    WriteZero,     // result 0; an int32 0 into *value
    BoardHandle,   // result 0; the last remembered board handle into *value
    PackageHandle, // result 0; the last remembered package handle into *value
    EnumValue,     // the value of the name at value; -2070 when absent
    PortResult,    // the row's result for index 0 .. portCount-1, else -2070
    PortIndex,     // the index for index 0 .. portCount-1 and subIndex 0, else -2070
};

struct InfoBlock {
    const void* bytes;
    uint64_t size;
};

struct InfoRow {
    int32_t query;
    InfoAnswer answer;
    int32_t result = 0;
    const char* text = nullptr;
    InfoBlock (*block)() = nullptr; // Block rows: the embedded data
};

struct EnumNameRow {
    const char* name;
    int32_t value;
};

// The names query 4352 looks up. The map is built on the first lookup,
// exactly once however many threads ask first; afterwards it is only read.
class EnumValueIndex {
  public:
    explicit EnumValueIndex(std::span<const EnumNameRow> rows) : rows(rows) {}
    EnumValueIndex(const EnumValueIndex&) = delete;
    EnumValueIndex& operator=(const EnumValueIndex&) = delete;

    std::optional<int32_t> find(std::string_view name) const;
    // Whether the map has been built (for tests).
    bool built() const noexcept;

  private:
    std::span<const EnumNameRow> rows;
    mutable std::once_flag buildOnce;
    mutable std::map<std::string, int32_t, std::less<>> valueByName;
    mutable std::atomic<bool> isBuilt{false};
};

struct InfoTable {
    std::span<const InfoRow> rows;
    int32_t portCount;
    const EnumValueIndex* enumValues;
};

// The whole of Info for one applet. Unknown queries give -2130; a null
// value or data pointer skips the write it would receive.
int32_t answerInfo(const InfoTable& table, int32_t query, uint32_t index, uint32_t subIndex, void* value,
                   void* data) noexcept;

} // namespace kelo::applet
