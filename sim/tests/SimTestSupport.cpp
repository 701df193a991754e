/*
 * Loads the simulated SDK's shared library at run time, binds its entry points by exported name,
 * and gives each test a fresh simulated state, the test package opened from memory and one inner
 * handle for boardA. SetUp runs in a fixed order: reset, load the library, open the package, open
 * the handle. TearDown undoes these in reverse, so the handle is freed while the package and
 * library it depends on still exist.
 */
#include "SimTestSupport.h"

#include <dlfcn.h>

namespace kelo::sim::testing {

SdkLibrary::SdkLibrary() {
    // RTLD_NOW resolves every symbol at load, so a missing dependency fails here rather than on a
    // later call; RTLD_LOCAL keeps the library's symbols out of the global namespace.
    module = dlopen(IMGSDK5_LIBRARY_NAME, RTLD_NOW | RTLD_LOCAL);
    if (!module)
        return;
    // A name the library does not export leaves that member null, because dlsym returns null for
    // it.
    initSlaveAware = reinterpret_cast<Fg_InitHandleSlaveAware_fn>(symbol("Fg_InitHandleSlaveAware"));
    init = reinterpret_cast<Fg_InitHandle_fn>(symbol("Fg_InitHandle"));
    lastError = reinterpret_cast<Fg_getLastErrorNumber_fn>(symbol("Fg_getLastErrorNumber"));
    idByName = reinterpret_cast<Fg_getParameterIdByName_fn>(symbol("Fg_getParameterIdByName"));
    set = reinterpret_cast<Fg_setParameterWithType_fn>(symbol("Fg_setParameterWithType"));
    get = reinterpret_cast<Fg_getParameterWithType_fn>(symbol("Fg_getParameterWithType"));
    setUntyped = reinterpret_cast<Fg_setParameter_fn>(symbol("Fg_setParameter"));
    getUntyped = reinterpret_cast<Fg_getParameter_fn>(symbol("Fg_getParameter"));
    freeString = reinterpret_cast<Fg_freeParameterStringWithType_fn>(symbol("Fg_freeParameterStringWithType"));
    parameterInfo = reinterpret_cast<Fg_getParameterInfo_fn>(symbol("Fg_getParameterInfo"));
    saveConfig = reinterpret_cast<Fg_saveConfig_fn>(symbol("Fg_saveConfig"));
    freeGrabber = reinterpret_cast<Fg_FreeGrabber_fn>(symbol("Fg_FreeGrabber"));
}

SdkLibrary::~SdkLibrary() {
    if (module)
        dlclose(module);
}

void* SdkLibrary::symbol(const char* name) const {
    // Returns null when the library did not load, so a failed load binds no entries.
    return module ? dlsym(module, name) : nullptr;
}

void SimFixture::SetUp() {
    reset();
    sdk = new SdkLibrary;
    // A fatal assertion returns from SetUp, so nothing later runs with a null module; dlerror
    // gives the reason for the failed dlopen.
    ASSERT_NE(sdk->module, nullptr) << dlerror();
    package = pkgrt_openFromMemory(kSimTestPackageBytes, kSimTestPackageSize, 1);
    ASSERT_NE(package, nullptr) << lastPackageError();
    inner = open(&boardA);
    ASSERT_NE(inner, nullptr);
}

void SimFixture::TearDown() {
    // freeGrabber is checked because it stays null when the library did not load.
    if (inner && sdk->freeGrabber)
        sdk->freeGrabber(inner);
    if (package)
        pkgrt_release(package);
    // Deleting sdk closes the library, so this must come after the last call through its entries.
    delete sdk;
}

Fg_Struct* SimFixture::open(void* board) {
    // Any distinct address serves as a board; the journal hands that address back in each entry's
    // board field.
    return sdk->initSlaveAware("TestDesign.hap", board, package, 0);
}

} // namespace kelo::sim::testing
