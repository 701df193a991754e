#include <kelo/applet/QvParameters.h>

#include <kelo/fg_applet.h>

#include <string>

namespace kelo::applet {

namespace {
constexpr int32_t kWarningLevel = 4;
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
    const int32_t result = wrapper.sdkSetParameterWithType(id, value, dma, valueType);
    if (result != 0 && throwOnError) {
        throw result;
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
