// An applet-like library for the symbol test: it exports SDK names of its
// own, and forwards to the SDK library it loads itself.
#define FG_APPLET_NO_PROTOTYPES
#include "kelo/platform/imgsdk5.h"

#include <dlfcn.h>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
int bodyCalls = 0;
int idByNameCalls = 0;
} // namespace

FAKE_EXPORT int fakeApplet_bodyCalls() {
    return bodyCalls;
}
FAKE_EXPORT int fakeApplet_idByNameCalls() {
    return idByNameCalls;
}

FAKE_EXPORT int32_t Fg_getParameterIdByName(Fg_Struct*, const char*) {
    ++idByNameCalls;
    return 4242;
}

FAKE_EXPORT int32_t Fg_setParameterWithType(Fg_Struct* fg, int32_t id, const void* value, uint32_t dma, int32_t type) {
    ++bodyCalls;
    void* sdk = dlopen(IMGSDK5_LIBRARY_NAME, RTLD_NOW | RTLD_LOCAL);
    if (!sdk)
        return -1;
    auto forward = reinterpret_cast<Fg_setParameterWithType_fn>(dlsym(sdk, "Fg_setParameterWithType"));
    const int32_t result = forward ? forward(fg, id, value, dma, type) : -1;
    dlclose(sdk);
    return result;
}

// Calls its own Fg_getParameterIdByName directly; linked with -Bsymbolic the
// call stays inside this library even when the SDK's names are global.
FAKE_EXPORT int32_t Fg_getParameterWithType(Fg_Struct* fg, int32_t, void*, uint32_t, int32_t) {
    return Fg_getParameterIdByName(fg, "any");
}
