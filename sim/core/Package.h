// The design a package describes, and the parser of the package text.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kelo::sim {

enum class ScalarType : uint8_t { Int32, UInt32, Int64, UInt64, Double, Text };

// One number in the domain of a parameter or of a caller's value type.
struct Number {
    enum class Kind : uint8_t { Unset, Signed, Unsigned, Real };
    Kind kind = Kind::Unset;
    int64_t s = 0;
    uint64_t u = 0;
    double d = 0.0;

    static Number fromSigned(int64_t v) { return {Kind::Signed, v, 0, 0.0}; }
    static Number fromUnsigned(uint64_t v) { return {Kind::Unsigned, 0, v, 0.0}; }
    static Number fromReal(double v) { return {Kind::Real, 0, 0, v}; }
    bool set() const { return kind != Kind::Unset; }
};

// Converts an integer or real into the domain of `type`; false when it is
// not representable there (or a real meets an integer type, or vice versa).
bool convertNumber(const Number& in, ScalarType type, Number& out);
std::string formatNumber(const Number& n);

// A parameter whose name ends so makes the design read its coefficient files.
inline constexpr std::string_view kLoadCoefficients = "LoadCoefficients";

// What every call reads comes first, on one cache line.
struct DesignParameter {
    int32_t id = 0;
    ScalarType type = ScalarType::UInt32;
    bool loadsCoefficients = false; // its name ends in kLoadCoefficients
    uint32_t elementCount = 0;      // 0: a scalar
    uint32_t index = 0;             // its position in Design::parameters
    Number start;
    std::string name;
    std::string startText;
};

struct DesignRegister {
    std::string name;
    int32_t id = 0;
    int32_t width = 0;
    bool writable = false;
};

struct DesignEvent {
    std::string name;
    int32_t kind = 0;
};

struct DesignEnumEntry {
    std::string text;
    int32_t value = 0;
    std::string symbol;
    bool hasSymbol = false;
};

// One node of the design's own parameter-info tree. Ranges are held in the
// member matching the node type: `u` for 1 and 9, `i` for 11 and 12, `d` for
// 6; each as min, max, inc, value.
struct DesignNode {
    int32_t type = 0;
    int32_t parent = -1; // index into Design::nodes
    std::string displayName;
    std::string name;
    bool hasName = false;
    int32_t access = 7;
    int32_t aux = 1;
    int32_t visible = 1;
    int32_t id = 0;
    std::string unit;
    bool hasUnit = false;
    uint64_t u[4] = {0, 0, 1, 0};
    int64_t i[4] = {0, 0, 1, 0};
    double d[4] = {0.0, 0.0, 1.0, 0.0};
    int32_t enumValue = 0;
    std::vector<DesignEnumEntry> entries;
    std::string text;
    bool hasText = false;
};

struct Design {
    std::string name;
    std::vector<DesignParameter> parameters;
    std::unordered_map<std::string, size_t> parameterByName;
    // The position of each parameter by its id: ids are handed out in
    // order from 1 (skipping the SDK's own), so a table indexed by id is
    // dense. kNoParameter marks an id no parameter has.
    static constexpr uint32_t kNoParameter = UINT32_MAX;
    std::vector<uint32_t> parameterById;
    std::vector<DesignRegister> registers;
    std::unordered_map<std::string, size_t> registerByName;
    std::unordered_map<int32_t, size_t> registerById;
    std::map<int32_t, DesignEvent> events;
    std::vector<DesignNode> nodes;

    const DesignParameter* parameter(std::string_view name) const;
    const DesignParameter* parameter(int32_t id) const;
    const DesignRegister* registerWithId(int32_t id) const;
};

// Ids the SDK keeps for its own parameters; design parameters never get them.
bool isSdkOwnedId(int32_t id);

// Limits that keep any input from sizing an allocation unchecked.
inline constexpr size_t kMaxPackageBytes = 16u << 20;
inline constexpr size_t kMaxLineLength = 8192;
inline constexpr size_t kMaxNameLength = 255;
inline constexpr size_t kMaxParameters = 1u << 16;
inline constexpr uint32_t kMaxElementCount = 1u << 20;
inline constexpr uint64_t kMaxTotalElements = 1u << 23;
inline constexpr size_t kMaxRegisters = 1u << 16;
inline constexpr int32_t kMaxRegisterId = 999999;
inline constexpr int32_t kMaxEventIndex = 1023;
inline constexpr size_t kMaxNodes = 1u << 16;
inline constexpr size_t kMaxEnumEntries = 4096;

struct ParseResult {
    std::shared_ptr<const Design> design; // null on failure
    std::string error;                    // "line N: what" on failure
};

ParseResult parsePackage(std::string_view text);

} // namespace kelo::sim
