// The description query FG_PARAM_DESCR: the caller's buffer holds a
// parameter name and receives its description.
#include "FgQvWrapperImpl.h"

#include <cstring>
#include <string>

namespace kelo::duoareabayer {

namespace {

constexpr char kDescriptionName[] = "FG_PARAM_DESCR";
// Registry names are far shorter; a longer text names no parameter.
constexpr size_t kMaxNameLength = 1024;

} // namespace

// Setting the description on a camera process logs a warning and is refused with
// FG_ERROR_NOT_AVAILABLE. Every other id or process goes to the base.
void FgQvWrapperImpl::setSdkParameter(int32_t id, const void* value, uint32_t dma, int32_t valueType) {
    if (id == kelo::core::FG_PARAM_DESCR_ID) {
        const int32_t process = processOfDma(static_cast<int32_t>(dma));
        if (isCameraProcess(process)) {
            logWarning([&] {
                return std::string("trying to set read-only SDK parameter '") + kDescriptionName + "' on process " +
                       std::to_string(process) + "!";
            });
            throw int32_t{FG_ERROR_NOT_AVAILABLE};
        }
    }
    AppletWrapper::setSdkParameter(id, value, dma, valueType);
}

void FgQvWrapperImpl::getSdkParameter(int32_t id, void* value, uint32_t dma, int32_t valueType) {
    // Only a description query on a caller's buffer is answered here. The string-handout type, and
    // processes that are not cameras, go to the base.
    if (id == kelo::core::FG_PARAM_DESCR_ID && valueType != FG_TYPE_STRING_HANDOUT) {
        const int32_t process = processOfDma(static_cast<int32_t>(dma));
        if (isCameraProcess(process)) {
            auto* buffer = static_cast<char*>(value);
            // The name is read up to its first null or kMaxNameLength bytes, whichever comes
            // first.
            const std::string name(buffer, strnlen(buffer, kMaxNameLength));
            const auto found = parameterIdByName.find(name);
            const kelo::core::ParameterRow* described =
                found != parameterIdByName.end() ? findRow(found->second, process) : nullptr;
            // An unknown name, or a name with no row on this process, is answered with "-".
            const std::string& text = described != nullptr ? described->description : std::string("-");
            // The description, with its terminating null, overwrites the name in the same buffer.
            std::memcpy(buffer, text.c_str(), text.size() + 1);
            return;
        }
    }
    AppletWrapper::getSdkParameter(id, value, dma, valueType);
}

} // namespace kelo::duoareabayer
