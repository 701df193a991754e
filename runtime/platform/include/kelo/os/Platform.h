// Portable stand-ins for the operating-system services the runtime uses:
// dynamic libraries, the calling library's own path, thread ids, clocks,
// the temporary directory and the environment.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kelo::os {

using ModuleHandle = void*;

// "imgsdk5" -> "libimgsdk5.so": a library the board maker ships as "X.dll".
std::string sharedLibraryFileName(const std::string& baseName);

// Loads a shared library by file name (searched on the library path when the
// name has no slash), with its symbols kept local. Null on failure.
ModuleHandle loadLibrary(const char* fileName) noexcept;
// 0 on success, -1 on failure (also for a null handle).
int unloadLibrary(ModuleHandle module) noexcept;
// Null when the module or the symbol is missing.
void* findSymbol(ModuleHandle module, const char* name) noexcept;

template <typename Fn>
Fn findFunction(ModuleHandle module, const char* name) noexcept {
    return reinterpret_cast<Fn>(findSymbol(module, name));
}

// Full path of the shared object (or executable) that contains the address;
// empty when it cannot be found.
std::string libraryPathOf(const void* address);

// The file name without directory and without its last extension:
// "/opt/x/DuoAreaBayer.so" -> "DuoAreaBayer".
std::string fileStem(const std::string& path);
// The directory part including the trailing slash, or "" without one.
std::string directoryOf(const std::string& path);

// The calling thread's id as the operating system numbers it.
uint32_t currentThreadId() noexcept;

// Monotonic clock.
uint64_t monotonicNanoseconds() noexcept;
uint32_t tickCountMilliseconds() noexcept;
void sleepMilliseconds(uint32_t milliseconds) noexcept;

// $TMPDIR when it is set to an absolute directory, else "/tmp"; always ends
// with a slash.
std::string temporaryDirectory();

// The value of an environment variable, or nothing when it is not set.
std::optional<std::string> environmentValue(const char* name);

} // namespace kelo::os
