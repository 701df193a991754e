#include <kelo/applet/QvParameters.h>

#include <kelo/fg_applet.h>

#include <cstring>
#include <string>

namespace kelo::applet {

namespace {
constexpr int32_t kWarningLevel = 4;

// The value types whose previous value fits the frame's record of a write.
bool keptType(int32_t valueType) {
    switch (valueType) {
    case FG_TYPE_INT32:
    case FG_TYPE_UINT32:
    case FG_TYPE_INT64:
    case FG_TYPE_UINT64:
    case FG_TYPE_DOUBLE:
    case FG_TYPE_INDEXED_VALUE:
        return true;
    default:
        return false;
    }
}
} // namespace

thread_local DesignWriteLog* DesignWriteLog::innermost = nullptr;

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
    // Eight bytes hold every kept type; an indexed value names its element.
    alignas(8) unsigned char previous[8] = {};
    if (log != nullptr) {
        if (valueType == FG_TYPE_INDEXED_VALUE) {
            std::memcpy(previous, value, sizeof(IndexedValue));
        }
        const int32_t read = wrapper.sdkGetParameterWithType(id, previous, dma, valueType);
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
    if (log != nullptr) {
        log->keepDesignValue(wrapper, id, dma, valueType, previous);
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
