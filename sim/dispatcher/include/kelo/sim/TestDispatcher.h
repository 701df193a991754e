// The test log dispatcher: a "common-logging-dispatcher.so" that speaks the
// runtime's dispatcher protocol and records what it receives. Tests reach it
// through the C functions below (looked up in the loaded library) or through
// kelo::sim::TestDispatcher.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

extern "C" {
// Loggers by name: a configured name gets its id and threshold; any other name
// gets the next free id (from 1000 up) and the default threshold.
typedef void (*KeloTestDispatcherConfigureLoggerFn)(const char* name, uint64_t id, int32_t threshold);
typedef void (*KeloTestDispatcherSetDefaultThresholdFn)(int32_t threshold);
// Number of recorded messages; one message copied with a bound (its full
// length is returned, -1 for an index out of range).
typedef size_t (*KeloTestDispatcherMessageCountFn)(void);
typedef int64_t (*KeloTestDispatcherMessageFn)(size_t index, uint64_t* id, int32_t* level, char* text, size_t capacity);
typedef void (*KeloTestDispatcherClearFn)(void);
// Calls the level callback, or the unload callback, of every registered runtime.
typedef void (*KeloTestDispatcherSetLevelFn)(uint64_t id, int32_t level);
typedef void (*KeloTestDispatcherUnloadFn)(void);
typedef size_t (*KeloTestDispatcherRegistrationCountFn)(void);
}

namespace kelo::sim {

struct DispatchedMessage {
    uint64_t id = 0;
    int32_t level = 0;
    std::string text;
};

class TestDispatcher {
  public:
    // The installation directory whose "bin" holds the dispatcher, for
    // "REZEDUZ5_64" in tests.
    static std::string installDirectory();
    static std::string libraryPath();

    // Loads the dispatcher (the same copy the runtime loads from that path).
    TestDispatcher();
    TestDispatcher(const TestDispatcher&) = delete;
    TestDispatcher& operator=(const TestDispatcher&) = delete;
    ~TestDispatcher();

    bool isLoaded() const { return module != nullptr; }
    void configureLogger(const std::string& name, uint64_t id, int32_t threshold) const;
    void setDefaultThreshold(int32_t threshold) const;
    std::vector<DispatchedMessage> messages() const;
    void clear() const;
    void setLevel(uint64_t id, int32_t level) const;
    void unload() const;
    size_t registrationCount() const;

  private:
    void* module = nullptr;
    KeloTestDispatcherConfigureLoggerFn configureLoggerFn = nullptr;
    KeloTestDispatcherSetDefaultThresholdFn setDefaultThresholdFn = nullptr;
    KeloTestDispatcherMessageCountFn messageCountFn = nullptr;
    KeloTestDispatcherMessageFn messageFn = nullptr;
    KeloTestDispatcherClearFn clearFn = nullptr;
    KeloTestDispatcherSetLevelFn setLevelFn = nullptr;
    KeloTestDispatcherUnloadFn unloadFn = nullptr;
    KeloTestDispatcherRegistrationCountFn registrationCountFn = nullptr;
};

} // namespace kelo::sim
