// The private part of the wrapper base: what ties a wrapper to the SDK
// library and the package.
#pragma once

#include "kelo/core/FgQvWrapper.h"
#include "kelo/core/SdkEntryTable.h"
#include "kelo/formats/ParameterInfoBuilderXML.h"
#include "kelo/formats/ParameterInfoTree.h"
#include "kelo/os/Platform.h"

#include <memory>

namespace kelo::core {

// Aligned to a cache line: the last error is written by every call, and the
// wrappers of other threads are written as often.
class alignas(64) FgQvWrapperPrivate {
  public:
    FgQvWrapperPrivate(int32_t portCount, const RuntimeProfile& runtimeProfile);
    ~FgQvWrapperPrivate();
    FgQvWrapperPrivate(const FgQvWrapperPrivate&) = delete;
    FgQvWrapperPrivate& operator=(const FgQvWrapperPrivate&) = delete;

    const RuntimeProfile& profile;
    int32_t portCount;
    std::unique_ptr<SdkEntryTable> sdkEntries;
    Fg_Struct* innerHandle = nullptr;
    void* boardHandle = nullptr;
    void* packageHandle = nullptr;
    kelo::os::ModuleHandle sdkModule = nullptr;
    Fg_InitHandleSlaveAware_fn initHandleSlaveAwareEntry = nullptr;
    Fg_InitHandle_fn initHandleEntry = nullptr;
    Fg_getParameterIdByName_fn getParameterIdByNameEntry = nullptr;
    Fg_getLastErrorNumber_fn getLastErrorNumberEntry = nullptr;
    std::unique_ptr<ParameterInfoTree> parameterInfoTree;
    // The document of the last XML size query or fill, for the call after.
    ParameterInfoXmlDocument parameterInfoXml;
    LastErrorCell lastError;
};

} // namespace kelo::core
