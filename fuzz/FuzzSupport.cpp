/*
 * Provides the state the fuzz targets share for the life of the process: a scratch folder for
 * input files, made on first use and removed at exit, and one applet library that is loaded lazily
 * and then optionally started. The applet is chosen once, on first load, so selectApplet must run
 * before the first call to appletLibrary or startedApplet. startedApplet starts the same library
 * object that appletLibrary returns. Harness failures abort rather than return.
 */
#include "FuzzSupport.h"

#include "kelo/os/Platform.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace kelo::fuzz {

namespace {

// The folder of this process's input files, removed at exit.
const std::string& scratchFolder() {
    // Never destroyed: the clean-up at exit still needs the name.
    static const std::string* folder = [] {
        // mkdtemp replaces the trailing six X's in place, so pattern ends up holding the created
        // folder's name.
        std::string pattern = kelo::os::temporaryDirectory() + "kelo-fuzz-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("kelo-fuzz: cannot create a scratch folder");
            std::abort();
        }
        auto* name = new std::string(pattern);
        // This is registered only inside the one-time initializer, so the removal is queued once;
        // by exit, scratchFolder returns the stored name without running the initializer again.
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(scratchFolder(), ignored);
        });
        return name;
    }();
    return *folder;
}

// The applet a per-applet target selected; empty for the others.
std::string& selectedApplet() {
    static std::string* name = new std::string;
    return *name;
}

// A selected applet wins, then a non-empty KELO_FUZZ_APPLET, then DuoAreaBayer if its library
// exists in the build folder. For example, with nothing selected and the variable empty, a missing
// DuoAreaBayer.so gives TestApplet.
std::string chooseApplet() {
    if (!selectedApplet().empty()) {
        return selectedApplet();
    }
    if (const auto requested = kelo::os::environmentValue("KELO_FUZZ_APPLET"); requested && !requested->empty()) {
        return *requested;
    }
    const std::string build = KELO_FUZZ_BUILD_DIR;
    return std::filesystem::exists(build + "/applets/DuoAreaBayer.so") ? "DuoAreaBayer" : "TestApplet";
}

struct LoadedApplet {
    std::string name;
    kelo::testing::AppletLibrary* library = nullptr;
};

// Never unloaded: the library stays mapped until the process ends, as the
// SDK keeps it.
LoadedApplet& loadedApplet() {
    static LoadedApplet* loaded = [] {
        auto* result = new LoadedApplet;
        result->name = chooseApplet();
        const std::string path = std::string(KELO_FUZZ_BUILD_DIR) + "/applets/" + result->name + ".so";
        try {
            // A library that fails to load aborts the process, since no target can run without it.
            result->library = new kelo::testing::AppletLibrary(path);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "kelo-fuzz: %s\n", e.what());
            std::abort();
        }
        return result;
    }();
    return *loaded;
}

} // namespace

void selectApplet(const char* name) {
    selectedApplet() = name;
}

void ensureSdkOnLibraryPath(int* argc, char*** argv) {
    const std::string sdkDir = KELO_FUZZ_SDK_DIR;
    const auto current = kelo::os::environmentValue("LD_LIBRARY_PATH");
    // Colons around both strings make only a whole entry match: ":/a:/b:" contains ":/b:" for
    // sdkDir "/b", but sdkDir "/a" would not match an entry "/ab".
    if (current && (":" + *current + ":").find(":" + sdkDir + ":") != std::string::npos) {
        return;
    }
    const std::string updated = current && !current->empty() ? sdkDir + ":" + *current : sdkDir;
    setenv("LD_LIBRARY_PATH", updated.c_str(), 1);
    (void)argc;
    // This reruns the same binary with the same arguments; in the new process the check above
    // finds sdkDir and returns, so it happens at most once. execv returns only on failure.
    execv("/proc/self/exe", *argv);
    std::perror("kelo-fuzz: cannot run again with the SDK on the library path");
    std::abort();
}

InputFile::InputFile(const std::string& name) : path_(scratchFolder() + "/" + name) {}

void InputFile::write(const uint8_t* data, size_t size) const {
    std::FILE* file = std::fopen(path_.c_str(), "wb");
    // Opening with "wb" truncates the previous input; an empty input skips fwrite and leaves an
    // empty file.
    if (file == nullptr || (size > 0 && std::fwrite(data, 1, size, file) != size) || std::fclose(file) != 0) {
        std::perror("kelo-fuzz: cannot write the input file");
        std::abort();
    }
}

kelo::testing::AppletLibrary& appletLibrary() {
    return *loadedApplet().library;
}

FuzzApplet& startedApplet() {
    static FuzzApplet* started = [] {
        auto* fuzzApplet = new FuzzApplet;
        fuzzApplet->name = loadedApplet().name;
        fuzzApplet->library = &appletLibrary();
        fuzzApplet->applet = new kelo::testing::StartedApplet(*fuzzApplet->library);
        if (!fuzzApplet->applet->started()) {
            std::fprintf(stderr, "kelo-fuzz: %s does not start (%d)\n", fuzzApplet->name.c_str(),
                         fuzzApplet->applet->startResult());
            std::abort();
        }
        return fuzzApplet;
    }();
    return *started;
}

int32_t portCount(FuzzApplet& fuzz) {
    constexpr int32_t kMaxPorts = 8;
    int32_t ports = 0;
    // Ports are counted from 0 and the count stops at the first one without an info tree, or at 8.
    // An applet that reports none still counts as one port.
    while (ports < kMaxPorts && fuzz.library->Fg_getParameterInfo(fuzz.applet->fg(), ports) != nullptr) {
        ++ports;
    }
    return std::max(ports, 1);
}

void unexpectedResult(const char* what, int64_t code, int32_t id, uint32_t dma, int32_t type) {
    std::fprintf(stderr, "kelo-fuzz: %s gave the unknown result %lld (id %d, dma %u, type %d)\n", what,
                 static_cast<long long>(code), id, dma, type);
    std::abort();
}

} // namespace kelo::fuzz
