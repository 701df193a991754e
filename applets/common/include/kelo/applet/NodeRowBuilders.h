// Builders of parameter-info node rows, used by the applets' tree tables: a
// node row from its category and user-parameter row (both given as the
// applet's own enumerators) and the attributes of its kind.
#pragma once

#include <kelo/applet/ParameterInfoRows.h>

#include <cstdint>

namespace kelo::applet {

namespace nodes {

// Casts both enumerators to int16_t, the column width of NodeRow. Every field not set here keeps
// its NodeRow default: zero ranges, an empty unit and text, and no entries.
template <typename Category, typename Row>
constexpr NodeRow base(Category c, Row p, NodeKind kind, const char* display, int32_t access, int32_t aux) {
    NodeRow row{static_cast<int16_t>(c), static_cast<int16_t>(p), kind, display};
    row.access = access;
    row.aux = aux;
    return row;
}
// nodesMatchParameters rejects an Enumeration whose entries are empty, so a table checked with it
// must pass at least one row here.
template <typename Category, typename Row>
constexpr NodeRow enumeration(Category c, Row p, const char* display, ValueNames entries, int32_t access, int32_t aux) {
    NodeRow row = base(c, p, NodeKind::Enumeration, display, access, aux);
    row.entries = entries;
    return row;
}
// Shared by the integer kinds: the caller picks the kind, and min, max and inc land in the
// unsigned 64-bit columns, leaving the double columns at 0.
template <typename Category, typename Row>
constexpr NodeRow integer(NodeKind kind, Category c, Row p, const char* display, uint64_t min, uint64_t max,
                          uint64_t inc, const char* unit, int32_t access, int32_t aux) {
    NodeRow row = base(c, p, kind, display, access, aux);
    row.minimum = min;
    row.maximum = max;
    row.increment = inc;
    row.unit = unit;
    return row;
}
// Widens the 32-bit range to 64 bits without loss.
template <typename Category, typename Row>
constexpr NodeRow uint32(Category c, Row p, const char* display, uint32_t min, uint32_t max, uint32_t inc,
                         const char* unit, int32_t access, int32_t aux) {
    return integer(NodeKind::UInt32, c, p, display, min, max, inc, unit, access, aux);
}
template <typename Category, typename Row>
constexpr NodeRow uint64(Category c, Row p, const char* display, uint64_t min, uint64_t max, uint64_t inc,
                         const char* unit, int32_t access, int32_t aux) {
    return integer(NodeKind::UInt64, c, p, display, min, max, inc, unit, access, aux);
}
// Fills only the double columns; the integer range stays 0, since Double nodes read the double
// range.
template <typename Category, typename Row>
constexpr NodeRow real(Category c, Row p, const char* display, double min, double max, double inc, const char* unit,
                       int32_t access, int32_t aux) {
    NodeRow row = base(c, p, NodeKind::Double, display, access, aux);
    row.minimumReal = min;
    row.maximumReal = max;
    row.incrementReal = inc;
    row.unit = unit;
    return row;
}
// Keeps only the pointer, so the text must live as long as the table.
template <typename Category, typename Row>
constexpr NodeRow text(Category c, Row p, const char* display, const char* text, int32_t access, int32_t aux) {
    NodeRow row = base(c, p, NodeKind::String, display, access, aux);
    row.text = text;
    return row;
}
// The increment of a UInt32Field is fixed at 1; count fills elementCount.
template <typename Category, typename Row>
constexpr NodeRow uint32Field(Category c, Row p, const char* display, int32_t count, uint32_t min, uint32_t max,
                              const char* unit, int32_t access, int32_t aux) {
    NodeRow row = integer(NodeKind::UInt32Field, c, p, display, min, max, 1, unit, access, aux);
    row.elementCount = count;
    return row;
}
// Built through real, which sets kind to Double, so the kind is overwritten afterwards; the
// increment is 0.0.
template <typename Category, typename Row>
constexpr NodeRow doubleField(Category c, Row p, const char* display, int32_t count, double min, double max,
                              const char* unit, int32_t access, int32_t aux) {
    NodeRow row = real(c, p, display, min, max, 0.0, unit, access, aux);
    row.kind = NodeKind::DoubleField;
    row.elementCount = count;
    return row;
}
// Signed ranges keep their two's-complement bits in the unsigned columns.
template <typename Category, typename Row>
constexpr NodeRow int32(Category c, Row p, const char* display, int32_t min, int32_t max, int32_t inc, const char* unit,
                        int32_t access, int32_t aux) {
    // A reader must take these columns as signed. For example, min -1 is stored as
    // 0xFFFFFFFFFFFFFFFF, which as unsigned compares above a max of 100.
    return integer(NodeKind::Int32, c, p, display, static_cast<uint64_t>(int64_t{min}),
                   static_cast<uint64_t>(int64_t{max}), static_cast<uint64_t>(int64_t{inc}), unit, access, aux);
}
template <typename Category, typename Row>
constexpr NodeRow int64(Category c, Row p, const char* display, int64_t min, int64_t max, int64_t inc, const char* unit,
                        int32_t access, int32_t aux) {
    // The cast is modulo 2^64, so INT64_MIN is stored as 0x8000000000000000 and negative values
    // read back only when taken as signed.
    return integer(NodeKind::Int64, c, p, display, static_cast<uint64_t>(min), static_cast<uint64_t>(max),
                   static_cast<uint64_t>(inc), unit, access, aux);
}

} // namespace nodes

// The increment of most double nodes: 2^-52.
inline constexpr double kFineStep = 2.220446049250313e-16;
// Bytes of "µs" in the 8-bit code page the descriptions are written in.
inline constexpr const char* kMicroseconds = "\xB5s";

} // namespace kelo::applet
