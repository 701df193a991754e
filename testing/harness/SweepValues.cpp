/*
 * Turns a parameter's value, held as "<result>:<bytes>", into report text, prints the range a
 * parameter-info node gives, maps node types to value forms and set types, and builds values for
 * setting: candidates a move tries, and values parsed from text. The candidate lists feed sets,
 * printable and rangeOf feed reports, and parsedValue turns a cell's text back into a value a set
 * takes.
 */
#include "SweepValues.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace kelo::testing::sweep {

uint64_t checksum(const void* data, size_t size) {
    // Hashes bytes by folding each one in with XOR and then multiplying, so equal byte runs give
    // equal results and zero bytes still change the hash.
    uint64_t hash = 14695981039346656037ull;
    for (size_t i = 0; i < size; ++i) {
        hash = (hash ^ static_cast<const unsigned char*>(data)[i]) * 1099511628211ull;
    }
    return hash;
}

std::string printable(double v) {
    std::ostringstream out;
    // Seventeen significant digits let a double be read back to the same value.
    out.precision(17);
    out << v;
    return out.str();
}

std::string printable(const std::string& value, ValueForm form) {
    // Without a colon, find gives npos, so the result is the whole text, and colon + 1 wraps to 0,
    // so the bytes are the whole text too.
    const size_t colon = value.find(':');
    const std::string result = value.substr(0, colon);
    const std::string bytes = value.substr(colon + 1);
    const auto as = [&](auto zero) {
        decltype(zero) v{};
        // Fewer bytes than the type needs leave its upper bytes zero, and extra bytes are ignored.
        std::memcpy(&v, bytes.data(), std::min(bytes.size(), sizeof v));
        return v;
    };
    std::string shown;
    switch (form) {
    case ValueForm::Int32:
        shown = std::to_string(as(int32_t{}));
        break;
    case ValueForm::UInt32:
        shown = std::to_string(as(uint32_t{}));
        break;
    case ValueForm::Int64:
        shown = std::to_string(as(int64_t{}));
        break;
    case ValueForm::UInt64:
        shown = std::to_string(as(uint64_t{}));
        break;
    case ValueForm::Double:
        shown = printable(as(double{}));
        break;
    case ValueForm::Text:
        shown = "\"" + bytes + "\"";
        break;
    default:
        shown = "checksum " + std::to_string(checksum(bytes.data(), bytes.size()));
        break;
    }
    // A result of "0" shows the value alone, and any other result is put before it, so "-5" and
    // bytes reading 42 as Int32 give "(-5) 42".
    return result == "0" ? shown : "(" + result + ") " + shown;
}

std::string rangeOf(const ParameterInfoNode& node) {
    std::ostringstream out;
    switch (node.type) {
    case PI_NODE_UINT32:
        out << node.v.u32.min << ".." << node.v.u32.max;
        break;
    case PI_NODE_INT32:
        out << node.v.i32.min << ".." << node.v.i32.max;
        break;
    case PI_NODE_UINT64:
        out << node.v.u64.min << ".." << node.v.u64.max;
        break;
    case PI_NODE_INT64:
        out << node.v.i64.min << ".." << node.v.i64.max;
        break;
    case PI_NODE_DOUBLE:
        out.precision(17);
        out << node.v.dbl.min << ".." << node.v.dbl.max;
        break;
    case PI_NODE_UINT32_FIELD:
        out << node.v.u32Field.min << ".." << node.v.u32Field.max;
        break;
    case PI_NODE_DOUBLE_FIELD:
        out.precision(17);
        out << node.v.dblField.min << ".." << node.v.dblField.max;
        break;
    // Node types with no min and max here, such as enumerations and strings, give an empty text.
    default:
        break;
    }
    return out.str();
}

ValueForm formOf(int32_t nodeType) {
    switch (nodeType) {
    case PI_NODE_ENUMERATION:
    case PI_NODE_INT32:
        return ValueForm::Int32;
    case PI_NODE_INT64:
        return ValueForm::Int64;
    case PI_NODE_UINT64:
        return ValueForm::UInt64;
    case PI_NODE_DOUBLE:
        return ValueForm::Double;
    case PI_NODE_STRING:
        return ValueForm::Text;
    case PI_NODE_UINT32_FIELD:
    case PI_NODE_DOUBLE_FIELD:
        return ValueForm::Array;
    // Unlisted node types, PI_NODE_UINT32 among them, are read as UInt32.
    default:
        return ValueForm::UInt32;
    }
}

int32_t scalarType(ValueForm form) {
    switch (form) {
    case ValueForm::Int32:
        return FG_TYPE_INT32;
    case ValueForm::UInt32:
        return FG_TYPE_UINT32;
    case ValueForm::Int64:
        return FG_TYPE_INT64;
    case ValueForm::UInt64:
        return FG_TYPE_UINT64;
    case ValueForm::Double:
        return FG_TYPE_DOUBLE;
    // Text and Array have no scalar type here, so they give 0; parsedValue deals with both before
    // it calls this.
    default:
        return 0;
    }
}

std::vector<double> doubleCandidates(double min, double max, double inc, double current) {
    std::vector<double> raw;
    if (inc > 0) {
        raw.insert(raw.end(), {current + inc, current - inc});
    }
    // With min 0, max 10, inc 1 and current 4, this gives 5, 3, 6, 2, 2.5, 5, 10 and 0, and
    // filtering keeps 5, 3, 6, 2, 2.5, 10, 0.
    raw.insert(raw.end(), {current * 1.5, current / 2, min + (max - min) / 4, min + (max - min) / 2, max, min});
    std::vector<double> out;
    for (double v : raw) {
        if (std::isfinite(v) && v >= min && v <= max) {
            addCandidate(out, v, current);
        }
    }
    return out;
}

std::optional<Value> parsedValue(const Row& row, const std::string& text) {
    Value v;
    if (row.form == ValueForm::Text) {
        const std::string inner =
            text.size() >= 2 && text.front() == '"' && text.back() == '"' ? text.substr(1, text.size() - 2) : text;
        // The stored bytes keep the terminating NUL, so "ab" becomes three bytes.
        v.bytes.assign(inner.c_str(), inner.c_str() + inner.size() + 1);
        v.type = FG_TYPE_CHAR_BUFFER;
        return v;
    }
    // Empty text is refused here, because strtod would stop at once on the NUL and the end check
    // below would accept it as 0.
    if (row.form == ValueForm::Array || text.empty()) {
        return std::nullopt;
    }
    v.type = scalarType(row.form);
    // Eight zeroed bytes hold any scalar, so a 4-byte value leaves the upper half zero.
    v.bytes.assign(8, 0);
    char* end = nullptr;
    const auto put = [&](auto value) { std::memcpy(v.bytes.data(), &value, sizeof value); };
    switch (row.form) {
    case ValueForm::Int32:
        put(static_cast<int32_t>(std::strtoll(text.c_str(), &end, 10)));
        break;
    case ValueForm::UInt32:
        put(static_cast<uint32_t>(std::strtoull(text.c_str(), &end, 10)));
        break;
    case ValueForm::Int64:
        put(static_cast<int64_t>(std::strtoll(text.c_str(), &end, 10)));
        break;
    case ValueForm::UInt64:
        put(static_cast<uint64_t>(std::strtoull(text.c_str(), &end, 10)));
        break;
    default:
        put(std::strtod(text.c_str(), &end));
        break;
    }
    // The whole text must be read, so trailing spaces or letters make it no value.
    if (end == nullptr || *end != '\0') {
        return std::nullopt;
    }
    return v;
}

} // namespace kelo::testing::sweep
