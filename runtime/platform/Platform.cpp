/*
 * Wraps the POSIX services the runtime needs behind plain functions: dlopen, dlsym, dlclose and
 * dladdr for shared libraries, string splitting for paths, gettid for thread ids, CLOCK_MONOTONIC
 * for time, and getenv and stat for the temporary directory and the environment. The functions
 * share no state. The library functions check for null input before they reach the dl calls.
 */
#include "kelo/os/Platform.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>

namespace kelo::os {

std::string sharedLibraryFileName(const std::string& baseName) {
    return "lib" + baseName + ".so";
}

ModuleHandle loadLibrary(const char* fileName) noexcept {
    // A null name is refused because dlopen with null gives a handle to the main program, not to a
    // library.
    if (fileName == nullptr || *fileName == '\0') {
        return nullptr;
    }
    // RTLD_NOW resolves every undefined symbol at load time, so a library with an unresolved
    // dependency fails here rather than at its first call.
    return dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
}

int unloadLibrary(ModuleHandle module) noexcept {
    if (module == nullptr) {
        return -1;
    }
    return dlclose(module) == 0 ? 0 : -1;
}

void* findSymbol(ModuleHandle module, const char* name) noexcept {
    if (module == nullptr || name == nullptr) {
        return nullptr;
    }
    return dlsym(module, name);
}

std::string libraryPathOf(const void* address) {
    Dl_info info{};
    if (address == nullptr || dladdr(address, &info) == 0 || info.dli_fname == nullptr) {
        return {};
    }
    return info.dli_fname;
}

std::string fileStem(const std::string& path) {
    const auto slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = name.find_last_of('.');
    // The check dot != 0 keeps a name such as ".profile" whole; only the last extension goes, so
    // "a.tar.gz" becomes "a.tar".
    if (dot != std::string::npos && dot != 0) {
        name.erase(dot);
    }
    return name;
}

std::string directoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    // The slash is kept: "/a" gives "/".
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

uint32_t currentThreadId() noexcept {
    // The kernel's thread id differs between live threads, unlike values that are only unique
    // within one process.
    return static_cast<uint32_t>(::syscall(SYS_gettid));
}

uint64_t monotonicNanoseconds() noexcept {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // For example, 3 s and 250 ns give 3000000250.
    return static_cast<uint64_t>(ts.tv_sec) * 1000000000ULL + static_cast<uint64_t>(ts.tv_nsec);
}

uint32_t tickCountMilliseconds() noexcept {
    // The value is truncated to 32 bits and wraps after 2^32 ms (about 49.7 days); the difference
    // of two readings stays right across one wrap when taken as uint32_t.
    return static_cast<uint32_t>(monotonicNanoseconds() / 1000000ULL);
}

void sleepMilliseconds(uint32_t milliseconds) noexcept {
    // For example, 2500 ms splits into {2, 500000000}.
    timespec ts{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
    // When a signal interrupts nanosleep, it writes the time still left into ts, so the loop
    // sleeps only the rest.
    while (nanosleep(&ts, &ts) != 0) {
    }
}

std::string temporaryDirectory() {
    const char* dir = std::getenv("TMPDIR");
    std::string result;
    struct stat st{};
    // Only an absolute path to an existing directory is taken; "relative/dir" falls back to
    // "/tmp".
    if (dir != nullptr && dir[0] == '/' && stat(dir, &st) == 0 && S_ISDIR(st.st_mode)) {
        result = dir;
    } else {
        result = "/tmp";
    }
    // result is never empty here, so back() is defined.
    if (result.back() != '/') {
        result += '/';
    }
    return result;
}

std::optional<std::string> environmentValue(const char* name) {
    if (name == nullptr) {
        return std::nullopt;
    }
    const char* value = std::getenv(name);
    if (value == nullptr) {
        return std::nullopt;
    }
    return std::string(value);
}

} // namespace kelo::os
