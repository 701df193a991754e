// Packages of the simulated board: the parser behind pkgrt_openFromMemory,
// the register and event queries, and the SDK's view of an accepted design
// (inner handle, parameter-info tree, start values).
#include "FuzzSupport.h"

#include "kelo/os/Platform.h"
#include "kelo/platform/imgsdk5.h"
#include "kelo/platform/pkgrt.h"
#include "kelo/sim/SimControl.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Texts of the tree and the package are read with a bound, as the applets
// read them.
constexpr size_t kTextBound = 1 << 16;
// walk aborts once nesting goes past this many category levels.
constexpr int kDepthLimit = 64;
// Caps both query loops, so a huge or bogus register count cannot make a single input run too
// long.
constexpr int32_t kQueryLimit = 1100;

// SDK entry points, resolved once; sdk() makes sure all five are present, so callers use them
// without null checks.
struct Sdk {
    Fg_InitHandle_fn init = nullptr;
    Fg_FreeGrabber_fn freeGrabber = nullptr;
    Fg_getParameterInfo_fn parameterInfo = nullptr;
    Fg_getParameterWithType_fn get = nullptr;
    Fg_freeParameterStringWithType_fn freeString = nullptr;
};

// Loads the library on the first call, usually from LLVMFuzzerInitialize, and keeps the table in a
// function-local static; a missing library or entry aborts the whole run.
const Sdk& sdk() {
    static const Sdk loaded = [] {
        void* module = kelo::os::loadLibrary(IMGSDK5_LIBRARY_NAME);
        if (module == nullptr) {
            std::fprintf(stderr, "kelo-fuzz: cannot load %s\n", IMGSDK5_LIBRARY_NAME);
            std::abort();
        }
        Sdk entries;
        entries.init = kelo::os::findFunction<Fg_InitHandle_fn>(module, "Fg_InitHandle");
        entries.freeGrabber = kelo::os::findFunction<Fg_FreeGrabber_fn>(module, "Fg_FreeGrabber");
        entries.parameterInfo = kelo::os::findFunction<Fg_getParameterInfo_fn>(module, "Fg_getParameterInfo");
        entries.get = kelo::os::findFunction<Fg_getParameterWithType_fn>(module, "Fg_getParameterWithType");
        entries.freeString =
            kelo::os::findFunction<Fg_freeParameterStringWithType_fn>(module, "Fg_freeParameterStringWithType");
        if (!entries.init || !entries.freeGrabber || !entries.parameterInfo || !entries.get || !entries.freeString) {
            std::abort();
        }
        return entries;
    }();
    return loaded;
}

// Returns 0 for null; otherwise it reads up to kTextBound bytes, so a dangling or unterminated
// text is read and shows up under a sanitizer.
size_t touch(const char* text) {
    return text != nullptr ? strnlen(text, kTextBound) : 0;
}

// Reads every field a consumer of the tree reads, and every parameter of a
// feature node through the SDK.
void walk(Fg_Struct* inner, const ParameterInfoNode* node, int depth) {
    // Siblings are followed through next, and category children are walked with depth + 1; the
    // depth check runs on every node, so a next cycle still trips it only when it comes back
    // through a category.
    for (; node != nullptr; node = node->next) {
        if (depth > kDepthLimit) {
            std::abort(); // a cycle or an absurd depth
        }
        touch(node->name);
        touch(node->displayName);
        touch(node->unit);
        touch(node->parentName);
        if (node->type == PI_NODE_CATEGORY) {
            for (int32_t i = 0; i < node->v.category.childCount; ++i) {
                walk(inner, node->v.category.children[i], depth + 1);
            }
            // Categories are not queried through the SDK; only leaf nodes are.
            continue;
        }
        if (node->type == PI_NODE_ENUMERATION) {
            for (int32_t i = 0; i < node->v.enumeration.entryCount; ++i) {
                touch(node->v.enumeration.entryTexts[i]);
                // entrySymbols may be null for the whole enumeration; touch then counts 0.
                touch(node->v.enumeration.entrySymbols ? node->v.enumeration.entrySymbols[i] : nullptr);
                // The volatile store keeps each entry value read from being optimised away.
                volatile int32_t value = node->v.enumeration.entryValues[i];
                (void)value;
            }
        } else if (node->type == PI_NODE_STRING) {
            touch(node->v.string.text);
        }
        char* text = nullptr;
        // A handed-out string is released only after a successful get with non-null text, so
        // outstandingSdkStrings can return to zero.
        if (sdk().get(inner, node->id, &text, 0, FG_TYPE_STRING_HANDOUT) == 0 && text != nullptr) {
            touch(text);
            sdk().freeString(inner, node->id, text, 0, FG_TYPE_STRING_HANDOUT);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    kelo::fuzz::ensureSdkOnLibraryPath(argc, argv);
    sdk();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Clears simulator state so the counters checked at the end count this input alone.
    kelo::sim::reset();
    // An exact copy, so that a read past the end is seen.
    std::vector<uint8_t> bytes(data, data + size);
    void* package = pkgrt_openFromMemory(bytes.data(), bytes.size(), 0);
    if (package == nullptr) {
        return 0;
    }
    const int32_t registers = pkgrt_registerCount(package);
    // Probes two indexes past the reported count; with registers = 3 it queries 0 to 4.
    for (int32_t index = 0; index <= registers + 1 && index < kQueryLimit; ++index) {
        const char* name = pkgrt_registerName(package, index);
        if (name == nullptr) {
            continue;
        }
        const int32_t id = pkgrt_registerId(package, name);
        pkgrt_registerWidth(package, id);
        pkgrt_registerWritable(package, id);
    }
    // Starts at -1 so that a negative index is also asked for.
    for (int32_t index = -1; index < kQueryLimit; ++index) {
        if (const PkgrtEvent* event = pkgrt_designEvent(package, index)) {
            touch(event->name);
        }
    }

    int board = 0;
    // The inner handle is built from the open package; it is freed only if init returned one.
    if (Fg_Struct* inner = sdk().init("fuzz.hap", &board, package)) {
        walk(inner, sdk().parameterInfo(inner, 0), 0);
        sdk().freeGrabber(inner);
    }
    // The package is released only after the grabber built on it has been freed.
    pkgrt_release(package);
    // Any string still handed out or any package still open after release aborts the input.
    if (kelo::sim::outstandingSdkStrings() != 0 || kelo::sim::openPackageCount() != 0) {
        std::abort();
    }
    return 0;
}
