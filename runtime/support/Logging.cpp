/*
 * Routes log messages to an optional dispatcher library. init loads that library from the bin
 * folder of the install directory, reads its descriptor symbol and registers the callbacks; the
 * dispatcher then fills in two function pointers, one to look up a logger and one to write a
 * message. Without a dispatcher, getLogger gives a single default logger and dispatchLog drops
 * every message. Loggers are kept by dispatcher id in a map guarded by a read-write lock. The
 * dispatcher can change a logger's threshold through onSetLevel and can detach through
 * onDispatcherUnload. The install directory comes from this library's own path or from the
 * environment, and it is cached under a spin lock.
 */
#include "kelo/tools/logging/Logging.h"

#include "kelo/os/Platform.h"
#include "kelo/support/StringHelpers.h"
#include "kelo/templates/platform/ReadWriteLock.h"
#include "kelo/templates/platform/RecursiveMutex.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>

namespace kelo::tools::logging {

using kelo::templates::platform::ReadWriteLock;
using kelo::templates::platform::ReadWriteLockGuard;
using kelo::templates::platform::RecursiveMutex;
using kelo::templates::platform::RecursiveMutexGuard;
using kelo::templates::platform::SpinLockVariableGuard;

namespace {
// This bound covers the terminator, so a cached directory is at most 1023 characters long.
constexpr size_t PathCapacity = 1024;
} // namespace

class LoggerPrivate {
  public:
    LoggerPrivate(uint64_t loggerId, int32_t initialThreshold) : id(loggerId), threshold(initialThreshold) {}

    const uint64_t id;
    RecursiveMutex mutex;
    // These are the kernel ids of the threads that markLogging has marked. isEnabled refuses them.
    std::set<uint32_t> loggingThreads;
    // Written by the dispatcher's level callback, read without a lock.
    std::atomic<int32_t> threshold;
};

Logger::Logger(uint64_t id, int32_t threshold) : d(std::make_unique<LoggerPrivate>(id, threshold)) {}

Logger::~Logger() = default;

Logger* Logger::create(uint64_t id, int32_t threshold) {
    return new Logger(id, threshold);
}

bool Logger::isEnabled(uint32_t level) const {
    // The threshold is tested first and without a lock; for example, a threshold of 3 rejects
    // level 2.
    if (level < static_cast<uint32_t>(d->threshold.load(std::memory_order_relaxed))) {
        return false;
    }
    RecursiveMutexGuard guard(d->mutex);
    return !d->loggingThreads.contains(kelo::os::currentThreadId());
}

void Logger::log(int32_t level, const char* text, int32_t number, void* pointer) const {
    // The message goes through the singleton and is dropped when no dispatcher is attached.
    Logging::getInstance()->dispatchLog(d->id, level, text, number, pointer);
}

void Logger::setThreshold(int32_t level) noexcept {
    d->threshold.store(level, std::memory_order_relaxed);
}

int32_t Logger::getThreshold() const noexcept {
    return d->threshold.load(std::memory_order_relaxed);
}

uint64_t Logger::getId() const noexcept {
    return d->id;
}

bool Logger::markLogging(bool release) {
    RecursiveMutexGuard guard(d->mutex);
    const uint32_t self = kelo::os::currentThreadId();
    if (!release) {
        // Marking returns true only when the thread was not marked yet, so a second mark returns
        // false.
        return d->loggingThreads.insert(self).second;
    }
    // Releasing returns true only when the thread was not marked.
    return d->loggingThreads.erase(self) == 0;
}

void deleteLogger(Logger* logger) noexcept {
    delete logger;
}

std::string threadMessage(std::string_view text) {
    // For example, thread 1234 with "x" gives "thread-id=1234|x".
    std::string message = "thread-id=" + std::to_string(kelo::os::currentThreadId()) + "|";
    message.append(text);
    return message;
}

class LoggingPrivate {
  public:
    // This logger has id 0 and is handed out whenever no dispatcher is attached or the name is
    // null.
    std::unique_ptr<Logger> defaultLogger{Logger::create(0, DefaultThreshold)};
    LoggingDispatcherGetLoggerFn dispatcherGetLogger = nullptr;
    LoggingDispatcherLogFn dispatcherLog = nullptr;
    // Every test whether a dispatcher is attached looks here; the unload
    // callback may clear it from any thread.
    std::atomic<const LoggingDispatcherDescriptor*> descriptor{nullptr};
    std::map<uint64_t, std::unique_ptr<Logger>> loggers;
    std::unique_ptr<DispatcherLibrary> library;
    ReadWriteLock lock;
};

Logging::Logging() : d(std::make_unique<LoggingPrivate>()) {}

Logging::~Logging() {
    {
        ReadWriteLockGuard guard(&d->lock, ReadWriteLockGuard::Write);
        // The map is cleared under the write lock, so an onSetLevel running at the same time never
        // reaches a freed logger.
        d->loggers.clear();
    }
    // exchange makes unregisterLogging run at most once, even if the unload callback clears the
    // descriptor at the same moment.
    if (const auto* descriptor = d->descriptor.exchange(nullptr); descriptor != nullptr) {
        if (descriptor->unregisterLogging != nullptr) {
            descriptor->unregisterLogging(this, descriptor);
        }
    }
    // The library is unloaded last, after every call into its code.
    d->library.reset();
}

void Logging::init() {
    // A null directory means the install directory is used.
    auto library = loadDispatcherLibrary(KELO_LOGGING_DISPATCHER_BASE_NAME, nullptr);
    if (library == nullptr) {
        return;
    }
    const auto* descriptor = static_cast<const LoggingDispatcherDescriptor*>(
        kelo::os::findSymbol(library->module, KELO_LOGGING_DISPATCHER_DESCRIPTOR_SYMBOL));
    if (descriptor == nullptr || descriptor->registerLogging == nullptr) {
        return; // the library stays loaded, its object goes
    }
    d->library = std::move(library);
    // The descriptor is stored before registration, so an unload callback made during
    // registerLogging can clear it.
    d->descriptor.store(descriptor, std::memory_order_release);
    descriptor->registerLogging(this, &Logging::onDispatcherUnload, &Logging::onSetLevel, &d->dispatcherGetLogger,
                                &d->dispatcherLog);
    // A dispatcher that left an entry empty cannot be used: a missing entry is
    // never called.
    if (d->dispatcherGetLogger == nullptr || d->dispatcherLog == nullptr) {
        // The library object stays in d->library even so.
        d->descriptor.store(nullptr, std::memory_order_release);
    }
}

bool Logging::hasDispatcher() const noexcept {
    return d->descriptor.load(std::memory_order_acquire) != nullptr;
}

Logger* Logging::getLogger(const char* name) {
    return getInstance()->findOrCreateLogger(name);
}

Logger* Logging::findOrCreateLogger(const char* name) {
    if (!hasDispatcher() || name == nullptr) {
        return d->defaultLogger.get();
    }
    uint64_t id = 0;
    int32_t threshold = 0;
    // The dispatcher is called outside the lock and reports the id and the starting threshold.
    d->dispatcherGetLogger(name, &id, &threshold);
    ReadWriteLockGuard guard(&d->lock, ReadWriteLockGuard::Write);
    // operator[] may insert, which is why the write lock is needed. Two names that map to one id
    // share a logger.
    auto& logger = d->loggers[id];
    if (logger == nullptr) {
        logger.reset(Logger::create(id, threshold));
    }
    return logger.get();
}

void Logging::dispatchLog(uint64_t id, int32_t level, const char* text, int32_t number, void* pointer) {
    if (!hasDispatcher() || text == nullptr) {
        return;
    }
    d->dispatcherLog(id, level, text, number, pointer);
}

void Logging::onDispatcherUnload() {
    getInstance()->d->descriptor.store(nullptr, std::memory_order_release);
}

void Logging::onSetLevel(uint64_t id, int32_t level) {
    Logging* logging = getInstance();
    // A read lock is enough because only the map is read and the threshold is atomic. An unknown
    // id is ignored.
    ReadWriteLockGuard guard(&logging->d->lock, ReadWriteLockGuard::Read);
    if (const auto found = logging->d->loggers.find(id); found != logging->d->loggers.end()) {
        found->second->setThreshold(level);
    }
}

DispatcherLibrary::~DispatcherLibrary() {
    if (freeOnDestroy && module != nullptr) {
        kelo::os::unloadLibrary(module);
    }
}

namespace {

// These folder names mark a file as lying inside the installation; they are compared without
// regard to case.
constexpr std::array<const char*, 5> InstallationSubdirectories = {"bin", "dll", "Hardware Applets", "lib", "lib64"};

std::string_view withoutTrailingSlashes(std::string_view path) {
    while (!path.empty() && path.back() == '/') {
        path.remove_suffix(1);
    }
    return path;
}

bool isAbsoluteDirectory(std::string_view directory) {
    return !directory.empty() && directory.front() == '/';
}

// The search walks up the library's path. For "/opt/k/bin/x.so", the first parent "/opt/k/bin" is
// named "bin", so the result is "/opt/k".
std::optional<std::string> installDirectoryFromLibraryPath(const std::string& libraryPath) {
    if (libraryPath.empty() || libraryPath.size() >= PathCapacity) {
        return std::nullopt;
    }
    std::string_view rest = libraryPath;
    for (;;) {
        const auto slash = rest.find_last_of('/');
        if (slash == std::string_view::npos) {
            return std::nullopt;
        }
        // Doubled slashes are dropped, so "/opt/k/bin//x.so" also gives "/opt/k/bin".
        rest = withoutTrailingSlashes(rest.substr(0, slash));
        // Reaching the root empties rest and ends the search.
        if (rest.empty()) {
            return std::nullopt;
        }
        const auto parentSlash = rest.find_last_of('/');
        const std::string name(parentSlash == std::string_view::npos ? rest : rest.substr(parentSlash + 1));
        for (const char* candidate : InstallationSubdirectories) {
            if (kelo::support::equalsIgnoreCase(name, candidate, std::locale::classic())) {
                const std::string_view directory =
                    withoutTrailingSlashes(rest.substr(0, parentSlash == std::string_view::npos ? 0 : parentSlash));
                if (isAbsoluteDirectory(directory)) {
                    return std::string(directory);
                }
                // The first folder name that matches decides the result. For "/bin/x.so" the
                // parent part is empty and not absolute, so no higher folder is tried.
                return std::nullopt;
            }
        }
    }
}

std::optional<std::string> installDirectoryFromEnvironment() {
    // The first variable that is set wins, even when its value then fails the checks below.
    auto value = kelo::os::environmentValue("REZEDUZ5_64");
    if (!value) {
        value = kelo::os::environmentValue("REZEDUZ5");
    }
    if (!value || value->size() >= PathCapacity) {
        return std::nullopt;
    }
    // "/opt/k/" becomes "/opt/k", while "/" becomes "", which is refused.
    const std::string_view directory = withoutTrailingSlashes(*value);
    if (!isAbsoluteDirectory(directory)) {
        return std::nullopt;
    }
    return std::string(directory);
}

// This spin-lock cell guards the buffer and the flag below it.
std::atomic<int32_t> installDirectoryLock{0};
char installDirectoryBuffer[PathCapacity];
bool installDirectoryKnown = false;

} // namespace

std::optional<std::string> findInstallDirectory(const std::string& libraryPath) {
    // The library's own path is preferred over the environment.
    if (auto fromLibrary = installDirectoryFromLibraryPath(libraryPath)) {
        return fromLibrary;
    }
    return installDirectoryFromEnvironment();
}

const char* getInstallDirectory() {
    // With no owner cell the guard is not reentrant. A failed lookup is not cached, so a later
    // call tries again.
    SpinLockVariableGuard guard(&installDirectoryLock, nullptr);
    if (installDirectoryKnown) {
        return installDirectoryBuffer;
    }
    try {
        const auto directory =
            findInstallDirectory(kelo::os::libraryPathOf(reinterpret_cast<const void*>(&getInstallDirectory)));
        if (!directory || directory->size() >= PathCapacity) {
            return nullptr;
        }
        // The terminator is copied as well; the size check above keeps the copy inside the buffer.
        std::memcpy(installDirectoryBuffer, directory->c_str(), directory->size() + 1);
        installDirectoryKnown = true;
        return installDirectoryBuffer;
    } catch (...) {
        return nullptr;
    }
}

std::optional<std::string> dispatcherLibraryPath(const std::string& directory, const char* name) {
    if (name == nullptr || !isAbsoluteDirectory(directory)) {
        return std::nullopt;
    }
    char path[PathCapacity];
    // For example, "/opt/k" and "disp" give "/opt/k/bin/disp.so".
    const int written = std::snprintf(path, sizeof(path), "%s/bin/%s.so", directory.c_str(), name);
    // A path that would be cut short counts as no path.
    if (written < 0 || static_cast<size_t>(written) >= sizeof(path)) {
        return std::nullopt;
    }
    return std::string(path, static_cast<size_t>(written));
}

std::unique_ptr<DispatcherLibrary> loadDispatcherLibrary(const char* name, const char* directory) {
    if (directory == nullptr) {
        directory = getInstallDirectory();
        if (directory == nullptr) {
            return nullptr;
        }
    }
    const auto path = dispatcherLibraryPath(directory, name);
    if (!path) {
        return nullptr;
    }
    void* module = kelo::os::loadLibrary(path->c_str());
    if (module == nullptr) {
        return nullptr;
    }
    auto library = std::make_unique<DispatcherLibrary>();
    library->module = module;
    library->path = *path;
    return library;
}

} // namespace kelo::tools::logging
