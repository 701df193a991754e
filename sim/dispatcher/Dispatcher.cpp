// The test log dispatcher. It answers the runtime's registration, gives
// loggers ids and thresholds by name and records every message it receives,
// so tests can read what an applet logged.
#include "kelo/sim/TestDispatcher.h"
#include "kelo/tools/logging/DispatcherProtocol.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// Gives each control entry C linkage and default visibility, so its plain name stays visible in
// the shared library, where the client looks it up with findFunction.
#define KELO_DISPATCHER_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// One entry per registerLogging call, found again by its instance pointer; either callback may be
// null, and the callers check that before calling.
struct Registration {
    void* instance = nullptr;
    LoggingUnloadCallback onUnload = nullptr;
    LoggingSetLevelCallback onSetLevel = nullptr;
};

struct LoggerSetting {
    uint64_t id = 0;
    int32_t threshold = 0;
};

struct Message {
    uint64_t id = 0;
    int32_t level = 0;
    std::string text;
};

// Bounds what a runaway test can make the dispatcher keep.
constexpr size_t MaximumMessages = 100000;
// Ids for names that were never configured start here and rise by one per new name: the first
// unknown name gets 1000, the next 1001.
constexpr uint64_t FirstGeneratedId = 1000;

// The mutex guards every other field, and each function takes it before touching them.
struct State {
    std::mutex mutex;
    std::vector<Registration> registrations;
    std::map<std::string, LoggerSetting> loggers;
    uint64_t nextId = FirstGeneratedId;
    int32_t defaultThreshold = 0;
    std::vector<Message> messages;
};

State& state() {
    static State* instance = new State(); // lives as long as the process
    return *instance;
}

int32_t getLogger(const char* name, uint64_t* id, int32_t* threshold) {
    if (name == nullptr || id == nullptr || threshold == nullptr) {
        return -1;
    }
    auto& s = state();
    std::lock_guard<std::mutex> guard(s.mutex);
    // try_emplace inserts only for a new name; a known name, configured or generated, keeps its id
    // and threshold, so repeated lookups agree and a later default threshold does not reach it.
    auto [entry, inserted] = s.loggers.try_emplace(name);
    if (inserted) {
        // nextId advances only on insertion, so a repeated name uses up no id.
        entry->second = LoggerSetting{s.nextId++, s.defaultThreshold};
    }
    *id = entry->second.id;
    *threshold = entry->second.threshold;
    return 0;
}

// Once MaximumMessages are stored, further messages are dropped with -1 until clear(); a null text
// is stored as an empty string; the last two arguments are ignored.
int32_t logMessage(uint64_t id, int32_t level, const char* text, int32_t, void*) {
    auto& s = state();
    std::lock_guard<std::mutex> guard(s.mutex);
    if (s.messages.size() >= MaximumMessages) {
        return -1;
    }
    s.messages.push_back(Message{id, level, text != nullptr ? text : ""});
    return 0;
}

// The two function pointers are handed out before the lock is taken; registering the same instance
// twice adds two entries, and counts both.
int32_t registerLogging(void* instance, LoggingUnloadCallback onUnload, LoggingSetLevelCallback onSetLevel,
                        LoggingDispatcherGetLoggerFn* getLoggerOut, LoggingDispatcherLogFn* logOut) {
    if (getLoggerOut != nullptr) {
        *getLoggerOut = &getLogger;
    }
    if (logOut != nullptr) {
        *logOut = &logMessage;
    }
    auto& s = state();
    std::lock_guard<std::mutex> guard(s.mutex);
    s.registrations.push_back(Registration{instance, onUnload, onSetLevel});
    return 0;
}

int32_t unregisterLogging(void* instance, const LoggingDispatcherDescriptor*) {
    auto& s = state();
    std::lock_guard<std::mutex> guard(s.mutex);
    // Removes every entry with this instance, duplicates included; an unknown instance removes
    // nothing and still returns 0.
    std::erase_if(s.registrations, [instance](const Registration& r) { return r.instance == instance; });
    return 0;
}

// The callbacks are called outside the lock: a runtime's level callback may
// log, and logging comes back here.
std::vector<Registration> registrationsSnapshot() {
    auto& s = state();
    std::lock_guard<std::mutex> guard(s.mutex);
    return s.registrations;
}

} // namespace

// The object the runtime finds by this exact name; its two members are the functions it calls to
// register and unregister.
KELO_DISPATCHER_EXPORT const LoggingDispatcherDescriptor logging_dispatcher_descriptor = {&registerLogging,
                                                                                          &unregisterLogging};

KELO_DISPATCHER_EXPORT void kelo_test_dispatcher_configure_logger(const char* name, uint64_t id, int32_t threshold) {
    if (name == nullptr) {
        return;
    }
    auto& s = state();
    std::lock_guard<std::mutex> guard(s.mutex);
    // operator[] overwrites an existing entry, so configuring a name that already got a generated
    // id replaces that id for later lookups; nextId is left unchanged.
    s.loggers[name] = LoggerSetting{id, threshold};
}

KELO_DISPATCHER_EXPORT void kelo_test_dispatcher_set_default_threshold(int32_t threshold) {
    auto& s = state();
    std::lock_guard<std::mutex> guard(s.mutex);
    s.defaultThreshold = threshold;
}

KELO_DISPATCHER_EXPORT size_t kelo_test_dispatcher_message_count() {
    auto& s = state();
    std::lock_guard<std::mutex> guard(s.mutex);
    return s.messages.size();
}

KELO_DISPATCHER_EXPORT int64_t kelo_test_dispatcher_message(size_t index, uint64_t* id, int32_t* level, char* text,
                                                            size_t capacity) {
    auto& s = state();
    std::lock_guard<std::mutex> guard(s.mutex);
    if (index >= s.messages.size()) {
        return -1;
    }
    const Message& message = s.messages[index];
    if (id != nullptr) {
        *id = message.id;
    }
    if (level != nullptr) {
        *level = message.level;
    }
    // Returns the full length, not the count copied, so a caller can spot a cut text: "hello" with
    // capacity 4 copies "hel" plus the zero and returns 5; a null text or zero capacity copies
    // nothing.
    if (text != nullptr && capacity > 0) {
        const size_t copied = std::min(capacity - 1, message.text.size());
        std::memcpy(text, message.text.data(), copied);
        text[copied] = '\0';
    }
    return static_cast<int64_t>(message.text.size());
}

KELO_DISPATCHER_EXPORT void kelo_test_dispatcher_clear() {
    auto& s = state();
    std::lock_guard<std::mutex> guard(s.mutex);
    // Only the messages go; loggers, ids, the default threshold and registrations stay.
    s.messages.clear();
}

KELO_DISPATCHER_EXPORT void kelo_test_dispatcher_set_level(uint64_t id, int32_t level) {
    // Works on a copy, so a callback that logs or registers can take the lock again.
    for (const auto& registration : registrationsSnapshot()) {
        if (registration.onSetLevel != nullptr) {
            registration.onSetLevel(id, level);
        }
    }
}

KELO_DISPATCHER_EXPORT void kelo_test_dispatcher_unload() {
    // The list is emptied before any unload callback runs, so a callback that unregisters finds
    // nothing left, and registrationCount reads 0 during and after the callbacks.
    const auto registrations = registrationsSnapshot();
    {
        auto& s = state();
        std::lock_guard<std::mutex> guard(s.mutex);
        s.registrations.clear();
    }
    for (const auto& registration : registrations) {
        if (registration.onUnload != nullptr) {
            registration.onUnload();
        }
    }
}

KELO_DISPATCHER_EXPORT size_t kelo_test_dispatcher_registration_count() {
    auto& s = state();
    std::lock_guard<std::mutex> guard(s.mutex);
    return s.registrations.size();
}
