// The wrapper's own state, shared by the source files of AppletWrapper.
#pragma once

#include "kelo/core/AppletWrapper.h"
#include "kelo/support/InspectConfig.h"
#include "kelo/templates/platform/CriticalSection.h"

namespace kelo::core {

// The wrapper lock on cache lines of its own, away from other wrappers' locks.
struct alignas(64) AppletWrapper::State {
    kelo::templates::platform::CriticalSection wrapperLock;
    kelo::support::InspectConfig inspectConfig{true, false};
};

} // namespace kelo::core
