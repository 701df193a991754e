#include <kelo/applet/QvParameters.h>

#include <kelo/applet/Rollback.h>

#include <kelo/fg_applet.h>

#include <cstring>
#include <string>

namespace kelo::applet {

namespace {
constexpr int32_t kWarningLevel = 4;

using DesignValue = kelo::core::DesignValueRecord::Value;
static_assert(sizeof(IndexedValue) <= sizeof(DesignValue::bytes), "a table element and its index fit a value");

// A number written inside a setter frame: the value it replaces is what the
// wrapper last wrote there, read from the SDK only where it wrote nothing yet
// (`recorded` false); the write then records it, so a value is read once
// unless the set fails. The record's place of the value is found once for
// the lookup, the note of the write and the pulse check.
void writeKeptNumber(kelo::core::FgQvWrapper& wrapper, Rollback& frame, int32_t id, const void* value, uint32_t dma,
                     int32_t valueType, bool throwOnError) {
    kelo::core::DesignValueRecord& record = wrapper.designValues();
    const kelo::core::DesignValueRecord::Place place = record.placeOf(id, dma);
    DesignValue previous;
    bool recorded = false;
    bool keep = true;
    if (const DesignValue* written = record.find(place, id, dma)) {
        previous = *written;
        recorded = true;
    } else {
        alignas(8) unsigned char bytes[8] = {};
        const int32_t read = wrapper.sdkGetParameterWithType(id, bytes, dma, valueType);
        if (read != 0) {
            if (throwOnError) {
                throw read;
            }
            keep = false;
        } else {
            previous = kelo::core::DesignValueRecord::valueOf(valueType, bytes);
        }
    }
    const int32_t result = wrapper.sdkSetParameterWithType(id, value, dma, valueType, place);
    if (result != 0) {
        if (throwOnError) {
            throw result;
        }
        return;
    }
    // A write that changed nothing needs no write back, and a pulse written
    // back would fire again.
    if (keep && previous != kelo::core::DesignValueRecord::valueOf(valueType, value) &&
        !record.pulses(place, id, previous)) {
        frame.keepDesignValue(wrapper, id, dma, previous, recorded);
    }
}
} // namespace

void resolveQvIds(kelo::core::FgQvWrapper& wrapper, std::span<const QvName> names, std::span<int32_t> ids) {
    const size_t count = std::min(names.size(), ids.size());
    for (size_t i = 0; i < count; ++i) {
        const int32_t id = wrapper.sdkGetParameterIdByName(names[i].name);
        ids[i] = id;
        if (id < 1) {
            wrapper.logLazily(kWarningLevel, [&] {
                return std::string("cannot retrieve QV id for QV parameter: '") + names[i].name + "'";
            });
        }
    }
}

void writeQvById(kelo::core::FgQvWrapper& wrapper, int32_t id, const void* value, uint32_t dma, int32_t valueType,
                 bool throwOnError) {
    if (value == nullptr) {
        if (throwOnError) {
            throw int32_t{FG_ERROR_INVALID_PARAMETER};
        }
        return;
    }
    Rollback* frame = Rollback::open();
    if (frame != nullptr && kelo::core::DesignValueRecord::holdsType(valueType)) {
        writeKeptNumber(wrapper, *frame, id, value, dma, valueType, throwOnError);
        return;
    }
    if (frame == nullptr || valueType != FG_TYPE_INDEXED_VALUE) {
        const int32_t result = wrapper.sdkSetParameterWithType(id, value, dma, valueType);
        if (result != 0 && throwOnError) {
            throw result;
        }
        return;
    }
    // A table element: read each time, the record keeps numbers only.
    DesignValue previous;
    previous.valueType = valueType;
    // The element's index goes with the read.
    std::memcpy(&previous.bytes, value, sizeof(IndexedValue));
    const int32_t read = wrapper.sdkGetParameterWithType(id, &previous.bytes, dma, valueType);
    if (read != 0) {
        if (throwOnError) {
            throw read;
        }
        frame = nullptr;
    }
    const int32_t result = wrapper.sdkSetParameterWithType(id, value, dma, valueType);
    if (result != 0) {
        if (throwOnError) {
            throw result;
        }
        return;
    }
    if (frame != nullptr && std::memcmp(&previous.bytes, value, sizeof(IndexedValue)) != 0 &&
        !wrapper.designValues().pulses(id, previous)) {
        frame->keepDesignValue(wrapper, id, dma, previous, false);
    }
}

void readQvById(kelo::core::FgQvWrapper& wrapper, int32_t id, void* value, uint32_t dma, int32_t valueType,
                bool throwOnError) {
    if (value == nullptr) {
        if (throwOnError) {
            throw int32_t{FG_ERROR_INVALID_PARAMETER};
        }
        return;
    }
    const int32_t result = wrapper.sdkGetParameterWithType(id, value, dma, valueType);
    if (result != 0 && throwOnError) {
        throw result;
    }
}

} // namespace kelo::applet
