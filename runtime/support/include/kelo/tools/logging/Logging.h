// The process-wide logging framework. Code asks Logging::getLogger for a
// logger by name, tests Logger::isEnabled for a level and only then builds the
// text (see threadMessage) and hands it to Logger::log. Messages leave the
// process only through an attached dispatcher library; without one every
// logger is the shared default logger whose threshold 7 lets levels 4 to 6
// (warnings, initialisation failures, missing libraries) through to nowhere.
#pragma once

#include "kelo/templates/platform/SpinLockVariableGuard.h"
#include "kelo/tools/logging/DispatcherProtocol.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kelo::tools::logging {

class LoggerPrivate;
class LoggingPrivate;

inline constexpr int32_t DefaultThreshold = 7;

class Logger {
  public:
    static Logger* create(uint64_t id, int32_t threshold);
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;
    virtual ~Logger();

    // False when the level is below the threshold (one comparison, no lock),
    // or when the calling thread is marked as inside a logging call.
    bool isEnabled(uint32_t level) const;
    // Passes the message on with the logger's id; does not test the level again.
    void log(int32_t level, const char* text, int32_t number = 0, void* pointer = nullptr) const;
    void log(int32_t level, const std::string& text) const { log(level, text.c_str(), 0, nullptr); }
    void setThreshold(int32_t level) noexcept;
    int32_t getThreshold() const noexcept;
    uint64_t getId() const noexcept;
    // release false: marks the calling thread (false when already marked);
    // release true: unmarks it (true when it was not marked).
    bool markLogging(bool release);

  private:
    Logger(uint64_t id, int32_t threshold);
    std::unique_ptr<LoggerPrivate> d;
};

void deleteLogger(Logger* logger) noexcept;

// "thread-id=" + the calling thread's id in decimal + "|" + text: the form of
// every message of the system.
std::string threadMessage(std::string_view text);

class GuardedSingletonBase {
  public:
    virtual void hook() {}
    virtual std::atomic<void*>* instanceCell() = 0;
    virtual ~GuardedSingletonBase() = default;
};

template <typename T> class GuardedSingleton : public GuardedSingletonBase {
  public:
    // Created and initialised on the first call. The instance is published
    // before init runs, and the creating thread passes the guard again, so
    // callbacks made during init on that thread find it.
    static T* getInstance() {
        kelo::templates::platform::SpinLockVariableGuard guard(&spinLock, &spinOwner);
        void* existing = instance.load(std::memory_order_acquire);
        if (existing == nullptr) {
            T* created = new T();
            instance.store(created, std::memory_order_release);
            created->init();
            return created;
        }
        return static_cast<T*>(existing);
    }

    std::atomic<void*>* instanceCell() override { return &instance; }
    virtual void init() {}

  protected:
    GuardedSingleton() = default;

  private:
    inline static std::atomic<void*> instance{nullptr};
    inline static std::atomic<int32_t> spinLock{0};
    inline static std::atomic<uint32_t> spinOwner{0};
};

class Logging : public GuardedSingleton<Logging> {
  public:
    // Never null; owned by the framework for the life of the process.
    static Logger* getLogger(const char* name);
    static Logger* getLogger(const std::string& name) { return getLogger(name.c_str()); }

    void dispatchLog(uint64_t id, int32_t level, const char* text, int32_t number, void* pointer);
    void init() override;
    bool hasDispatcher() const noexcept;

    // Dispatcher callbacks.
    static void onDispatcherUnload();
    static void onSetLevel(uint64_t id, int32_t level);

    ~Logging() override;

  private:
    friend class GuardedSingleton<Logging>;
    Logging();
    Logger* findOrCreateLogger(const char* name);

    std::unique_ptr<LoggingPrivate> d;
};

// A loaded dispatcher library. The dispatcher is never unloaded: loggers and
// callbacks may outlive any owner.
struct DispatcherLibrary {
    void* module = nullptr;
    bool freeOnDestroy = false;
    std::string path;
    int32_t lastError = 0;
    std::string lastErrorText;
    ~DispatcherLibrary();
};

// The installation directory (process-wide, found once): from the library
// holding the runtime, walking up to a directory named "bin", "dll",
// "Hardware Applets", "lib" or "lib64"; else "REZEDUZ5_64", else "REZEDUZ5".
// Null when none gives an absolute directory; then the next call tries again.
const char* getInstallDirectory();
// The same search for a given library path, without remembering anything.
std::optional<std::string> findInstallDirectory(const std::string& libraryPath);
// "<directory>/bin/<name>.so"; nothing when it would not fit in 1024
// characters or the directory is not absolute.
std::optional<std::string> dispatcherLibraryPath(const std::string& directory, const char* name);
// Loads "<directory>/bin/<name>.so" (the installation directory when null).
std::unique_ptr<DispatcherLibrary> loadDispatcherLibrary(const char* name, const char* directory);

} // namespace kelo::tools::logging
