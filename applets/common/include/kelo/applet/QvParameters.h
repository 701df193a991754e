// Internal (QV) parameters of a design: an applet lists their names once, in
// resolution order, resolves their ids at start-up, and reads and writes
// them through one accessor keyed by the list's enumerators.
#pragma once

#include <kelo/core/FgQvWrapper.h>

#include <cstdint>
#include <span>

namespace kelo::applet {

enum class QvDirection : uint8_t { Write = 1, Read = 2, ReadWrite = 3 };

struct QvName {
    const char* name; // the design's full name ("Device1_Process0_...")
    QvDirection direction;
};

// How many names of the list the applet writes (or reads): for
// static_assert over a list.
constexpr size_t countQvDirection(std::span<const QvName> names, QvDirection bit) {
    size_t count = 0;
    for (const QvName& qv : names) {
        count += (static_cast<uint8_t>(qv.direction) & static_cast<uint8_t>(bit)) != 0 ? 1 : 0;
    }
    return count;
}

// Looks every name up once, in table order, and stores the SDK's answer
// whatever it is. A name the design does not know (an id below 1) is logged
// at level 4 as "cannot retrieve QV id for QV parameter: '<name>'" and the
// start-up goes on.
void resolveQvIds(kelo::core::FgQvWrapper& wrapper, std::span<const QvName> names, std::span<int32_t> ids);

// One write or read of a QV parameter by its resolved id. A null value is
// -2070 and a non-zero SDK result is that result; both are thrown only when
// throwOnError is set. The value and the value type pass to the SDK
// unchanged. Inside a setter frame (kelo/applet/Rollback.h) a write of a
// single value (a number or one element of a table) hands the frame the value
// it replaces: what the wrapper last wrote there (the wrapper's
// DesignValueRecord), read from the SDK only where it wrote nothing yet, and
// a table element read each time; a failed read is the write's failure. A
// value read so is recorded by the write; when the set fails, the frame
// writes it back and the record forgets it again, so that a failed set leaves
// the record, and the SDK calls of the same set made again, as they were. The
// frame is not given a write that left the value as it was, nor one whose
// write back would send a pulse (the record's pulse marks). Texts and blocks
// of a table are not kept.
void writeQvById(kelo::core::FgQvWrapper& wrapper, int32_t id, const void* value, uint32_t dma, int32_t valueType,
                 bool throwOnError);
void readQvById(kelo::core::FgQvWrapper& wrapper, int32_t id, void* value, uint32_t dma, int32_t valueType,
                bool throwOnError);

// The accessor family of one applet: Key is the enumeration generated from
// the applet's QV list, so writeQv_Process0_Buffer_0_XLength is
// write(Qv::Process0_Buffer_0_XLength, ...).
template <typename Key> class QvAccessor {
  public:
    QvAccessor(kelo::core::FgQvWrapper& wrapper, std::span<const int32_t> ids) : wrapper(wrapper), ids(ids) {}

    void write(Key key, const void* value, uint32_t dma, int32_t valueType, bool throwOnError = true) const {
        writeQvById(wrapper, ids[static_cast<size_t>(key)], value, dma, valueType, throwOnError);
    }
    void read(Key key, void* value, uint32_t dma, int32_t valueType, bool throwOnError = true) const {
        readQvById(wrapper, ids[static_cast<size_t>(key)], value, dma, valueType, throwOnError);
    }
    int32_t idOf(Key key) const { return ids[static_cast<size_t>(key)]; }

  private:
    kelo::core::FgQvWrapper& wrapper;
    std::span<const int32_t> ids;
};

} // namespace kelo::applet
