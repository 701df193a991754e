#include <kelo/applet/QvParameters.h>

#include <kelo/fg_applet.h>

#include <cstring>
#include <string>

namespace kelo::applet {

namespace {
constexpr int32_t kWarningLevel = 4;

using DesignValue = kelo::core::DesignValueRecord::Value;
static_assert(sizeof(IndexedValue) <= sizeof(DesignValue::bytes), "a table element and its index fit a value");

// The value types whose previous value fits the frame's record of a write.
bool keptType(int32_t valueType) {
    return kelo::core::DesignValueRecord::holdsType(valueType) || valueType == FG_TYPE_INDEXED_VALUE;
}

// The value a write is about to replace: what the wrapper last wrote there,
// read from the SDK only where it wrote nothing yet (`recorded` false); the
// write then records it, so a value is read once unless the set fails. A
// table element is read each time: the record keeps numbers, not tables.
// 0, or the failed read's code.
int32_t valueBefore(kelo::core::FgQvWrapper& wrapper, const kelo::core::DesignValueRecord& record, int32_t id,
                    const void* value, uint32_t dma, int32_t valueType, DesignValue& previous, bool& recorded) {
    recorded = false;
    if (valueType == FG_TYPE_INDEXED_VALUE) {
        previous.valueType = valueType;
        // The element's index goes with the read.
        std::memcpy(&previous.bytes, value, sizeof(IndexedValue));
        return wrapper.sdkGetParameterWithType(id, &previous.bytes, dma, valueType);
    }
    if (const DesignValue* written = record.find(id, dma)) {
        previous = *written;
        recorded = true;
        return 0;
    }
    alignas(8) unsigned char bytes[8] = {};
    const int32_t read = wrapper.sdkGetParameterWithType(id, bytes, dma, valueType);
    if (read == 0) {
        previous = kelo::core::DesignValueRecord::valueOf(valueType, bytes);
    }
    return read;
}

bool sameValue(const DesignValue& previous, const void* value, int32_t valueType) {
    if (valueType == FG_TYPE_INDEXED_VALUE) {
        return previous.valueType == valueType && std::memcmp(&previous.bytes, value, sizeof(IndexedValue)) == 0;
    }
    return previous == kelo::core::DesignValueRecord::valueOf(valueType, value);
}
} // namespace

constinit thread_local DesignWriteLog* DesignWriteLog::innermost = nullptr;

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
    DesignWriteLog* log = keptType(valueType) ? DesignWriteLog::open() : nullptr;
    kelo::core::DesignValueRecord& record = wrapper.designValues();
    // The value the write replaces, as the frame writes it back.
    DesignValue previous;
    bool recorded = false;
    if (log != nullptr) {
        const int32_t read = valueBefore(wrapper, record, id, value, dma, valueType, previous, recorded);
        if (read != 0) {
            if (throwOnError) {
                throw read;
            }
            log = nullptr;
        }
    }
    const int32_t result = wrapper.sdkSetParameterWithType(id, value, dma, valueType);
    if (result != 0) {
        if (throwOnError) {
            throw result;
        }
        return;
    }
    // A write that changed nothing needs no write back, and a pulse written
    // back would fire again.
    if (log != nullptr && !sameValue(previous, value, valueType) && !record.pulses(id, previous)) {
        log->keepDesignValue(wrapper, id, dma, previous.valueType, &previous.bytes, recorded);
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
