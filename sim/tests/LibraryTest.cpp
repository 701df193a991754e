/*
 * Checks the built SDK library from outside, through the dynamic loader. It checks which entry
 * names a library build exports, that loading and unloading are counted once per real load, and
 * that an applet library in the same process reaches its own functions rather than the SDK's. The
 * export test reads the build variant from the first folder on LD_LIBRARY_PATH, so one test binary
 * checks whichever library the environment puts first. kAllEntries is the list every export check
 * walks, and allBut turns a list of kept names into the list of missing ones.
 */
#include "SimTestSupport.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <map>

namespace kelo::sim::testing {
namespace {

// Every entry the full SDK library exports, 30 names in all. Each variant's expected gaps are a
// subset of this list, and the export test looks up each name in turn.
const std::vector<std::string> kAllEntries = {"Fg_InitHandleSlaveAware",
                                              "Fg_InitHandle",
                                              "Fg_getLastErrorNumber",
                                              "Fg_getParameterIdByName",
                                              "Fg_getAppletId",
                                              "Fg_setParameter",
                                              "Fg_setParameterWithType",
                                              "Fg_getParameter",
                                              "Fg_getParameterWithType",
                                              "Fg_freeParameterStringWithType",
                                              "Fg_saveConfig",
                                              "Fg_loadConfig",
                                              "Fg_Acquire",
                                              "Fg_stopAcquire",
                                              "Fg_getLastPicNumberEx",
                                              "Fg_getLastPicNumberBlockingEx",
                                              "Fg_FreeGrabber",
                                              "Fg_getStatusEx",
                                              "Fg_AcquireEx",
                                              "Fg_stopAcquireEx",
                                              "Fg_getParameterInfo",
                                              "Fg_AllocShading",
                                              "Fg_FreeShading",
                                              "Shad_GetMaxLine",
                                              "Shad_SetSubValueLine",
                                              "Shad_SetMultValueLine",
                                              "Shad_SetFixedPatternNoiseLine",
                                              "Shad_GetAccess",
                                              "Shad_FreeAccess",
                                              "Shad_WriteActLine"};

// Returns the entries of kAllEntries that are not in kept, in kAllEntries order. Names in kept
// that are not entries are ignored. kept is taken by value, so the caller's list is untouched.
std::vector<std::string> allBut(std::vector<std::string> kept) {
    std::vector<std::string> missing;
    for (const std::string& name : kAllEntries)
        if (std::find(kept.begin(), kept.end(), name) == kept.end())
            missing.push_back(name);
    return missing;
}

// Takes the first folder of LD_LIBRARY_PATH and returns its last path component. Trailing slashes
// are dropped first, so "/x/bare/" still gives "bare". An unset variable gives an empty name. A
// folder without any slash is returned whole, because find_last_of gives npos and npos + 1 wraps
// to 0.
std::string lastFolderOfLibraryPath() {
    const char* path = std::getenv("LD_LIBRARY_PATH");
    std::string folder = path ? path : "";
    folder = folder.substr(0, folder.find(':'));
    while (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    return folder.substr(folder.find_last_of('/') + 1);
}

// Runs once with the full SDK on the library path and once per start-up
// variant (registered with kelo_sdk_variant_test): the library found by name
// lacks exactly the entries its variant leaves out.
TEST(SdkLibraryExports, MatchTheFolderOnTheLibraryPath) {
    // Expected missing entries per folder name. "bare" keeps only the two init entries and the
    // name lookup, so 27 of the 30 entries must be absent.
    const std::map<std::string, std::vector<std::string>> missingByVariant = {
        {"sdk", {}},
        {"no-init", {"Fg_InitHandleSlaveAware", "Fg_InitHandle"}},
        {"init-only", {"Fg_InitHandleSlaveAware"}},
        {"no-last-error", {"Fg_getLastErrorNumber"}},
        {"bare", allBut({"Fg_InitHandleSlaveAware", "Fg_InitHandle", "Fg_getParameterIdByName"})},
    };
    const std::string variant = lastFolderOfLibraryPath();
    void* module = dlopen(IMGSDK5_LIBRARY_NAME, RTLD_NOW | RTLD_LOCAL);
    // The "none" folder holds no SDK library, so opening the library by name must fail. This check
    // comes before the map lookup because "none" has no entry in the map.
    if (variant == "none") {
        EXPECT_EQ(module, nullptr);
        return;
    }
    // An unknown folder fails here, before the null check on module, so a misconfigured run
    // reports the folder name instead of a loader error.
    ASSERT_TRUE(missingByVariant.count(variant)) << "unexpected library path folder '" << variant << "'";
    ASSERT_NE(module, nullptr) << dlerror();
    const auto& missing = missingByVariant.at(variant);
    for (const std::string& name : kAllEntries) {
        const bool expectMissing = std::find(missing.begin(), missing.end(), name) != missing.end();
        // Comparing the null test with expectMissing catches both kinds of mismatch: an export the
        // variant should lack, and a kept entry that is absent.
        EXPECT_EQ(dlsym(module, name.c_str()) == nullptr, expectMissing) << name << " in " << variant;
    }
    Dl_info info{};
    // dladdr reports which file defines the name lookup entry. Every variant that reaches this
    // line keeps that entry, so the lookup yields an address. The file path must contain the
    // variant folder, which shows the loader took the library from that folder.
    ASSERT_NE(dladdr(dlsym(module, "Fg_getParameterIdByName"), &info), 0);
    EXPECT_NE(std::string(info.dli_fname).find("/" + variant + "/"), std::string::npos) << info.dli_fname;
    // A name that is not an entry must not resolve, so the library's internal helpers stay out of
    // reach of dlsym.
    EXPECT_EQ(dlsym(module, "sdkLibraryLoaded"), nullptr) << "nothing but the entries is exported";
    dlclose(module);
}

// A second dlopen of an already loaded library only raises the loader's reference count, so the
// load counter stays at 1. The unload counter moves only when the last handle closes, and
// RTLD_NOLOAD then confirms the library left the process. An SdkLibrary object loads it afresh,
// and leaving its scope unloads it, taking both counters to 2.
TEST(SdkLibraryLoading, LoadsAndUnloadsAreCounted) {
    reset();
    void* first = dlopen(IMGSDK5_LIBRARY_NAME, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(first, nullptr) << dlerror();
    void* second = dlopen(IMGSDK5_LIBRARY_NAME, RTLD_NOW | RTLD_LOCAL);
    EXPECT_EQ(sdkLibraryLoads(), 1u) << "a second open of a loaded library runs no constructor";
    dlclose(second);
    EXPECT_EQ(sdkLibraryUnloads(), 0u);
    dlclose(first);
    EXPECT_EQ(sdkLibraryUnloads(), 1u);
    EXPECT_EQ(dlopen(IMGSDK5_LIBRARY_NAME, RTLD_NOW | RTLD_NOLOAD), nullptr) << "the library is gone";
    {
        SdkLibrary again;
        EXPECT_EQ(sdkLibraryLoads(), 2u);
    }
    EXPECT_EQ(sdkLibraryUnloads(), 2u);
}

// Makes the SDK's names global before the applet loads. In this setup the dynamic linker would
// bind the applet's calls of SDK names to the SDK. The applet's set must still run the applet's
// own body, which forwards to the SDK through its own dlopen. The applet's get calls its own name
// lookup, which must not bind to the global SDK one.
TEST(SymbolHygiene, AppletAndSdkEachReachTheirOwnBodies) {
    reset();
    // Neither the core nor the package runtime nor register access leaks an
    // SDK name into the process.
    EXPECT_EQ(dlsym(RTLD_DEFAULT, "Fg_setParameterWithType"), nullptr);
    EXPECT_EQ(dlsym(RTLD_DEFAULT, "Fg_getParameterIdByName"), nullptr);

    // The worst case: the SDK's names are global before the applet loads.
    void* sdkModule = dlopen(IMGSDK5_LIBRARY_NAME, RTLD_NOW | RTLD_GLOBAL);
    ASSERT_NE(sdkModule, nullptr) << dlerror();
    void* applet = dlopen(KELO_SIM_FAKE_APPLET, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(applet, nullptr) << dlerror();

    auto appletSet = reinterpret_cast<Fg_setParameterWithType_fn>(dlsym(applet, "Fg_setParameterWithType"));
    auto appletGet = reinterpret_cast<Fg_getParameterWithType_fn>(dlsym(applet, "Fg_getParameterWithType"));
    auto bodyCalls = reinterpret_cast<int (*)()>(dlsym(applet, "fakeApplet_bodyCalls"));
    auto idByNameCalls = reinterpret_cast<int (*)()>(dlsym(applet, "fakeApplet_idByNameCalls"));
    auto sdkSet = reinterpret_cast<Fg_setParameterWithType_fn>(dlsym(sdkModule, "Fg_setParameterWithType"));
    ASSERT_TRUE(appletSet && appletGet && bodyCalls && idByNameCalls && sdkSet);
    // Different addresses show that the lookup in the applet handle returned the applet's
    // function, not the global SDK one.
    EXPECT_NE(reinterpret_cast<void*>(appletSet), reinterpret_cast<void*>(sdkSet));

    // The test package is opened from its embedded bytes and handed to the SDK's init. This gives
    // the handle a design whose parameter 1 is the XLength parameter named in the journal line
    // below.
    void* package = pkgrt_openFromMemory(kSimTestPackageBytes, kSimTestPackageSize, 1);
    auto init = reinterpret_cast<Fg_InitHandleSlaveAware_fn>(dlsym(sdkModule, "Fg_InitHandleSlaveAware"));
    int board = 0;
    Fg_Struct* inner = init("TestDesign.hap", &board, package, 0);
    ASSERT_NE(inner, nullptr);

    const uint32_t width = 64;
    // One call through the applet counts once in the applet's body. The applet's dlopen by name
    // gets the SDK library already loaded, whose body counts once and journals the write at DMA 0.
    EXPECT_EQ(appletSet(inner, 1, &width, 0, FG_TYPE_UINT32), FG_OK);
    EXPECT_EQ(bodyCalls(), 1) << "the applet's export reached the applet's body";
    EXPECT_EQ(sdkCallCount("Fg_setParameterWithType"), 1u) << "the applet's forward reached the SDK's body";
    EXPECT_EQ(journalLines(), std::vector<std::string>{"Device1_Process0_Buffer_0_XLength=64@0"});

    uint32_t ignored = 0;
    // 4242 is what the applet's own lookup returns. The SDK's lookup count staying at 0 proves
    // that the inner call did not bind to the global SDK name.
    EXPECT_EQ(appletGet(inner, 1, &ignored, 0, FG_TYPE_UINT32), 4242);
    EXPECT_EQ(idByNameCalls(), 1) << "the applet's inner call stayed in the applet";
    EXPECT_EQ(sdkCallCount("Fg_getParameterIdByName"), 0u);

    // Teardown runs in reverse order of setup: the handle, then the package, then the applet and
    // the SDK library.
    reinterpret_cast<Fg_FreeGrabber_fn>(dlsym(sdkModule, "Fg_FreeGrabber"))(inner);
    pkgrt_release(package);
    dlclose(applet);
    dlclose(sdkModule);
}

} // namespace
} // namespace kelo::sim::testing
