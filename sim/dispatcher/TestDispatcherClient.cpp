/*
 * Loads the dispatcher library from the install directory, looks up its eight control entries by
 * name and wraps each in a const method. When the library cannot be loaded the object stays
 * unloaded: isLoaded is false, and the wrappers do nothing, return an empty list or return 0. A
 * library that loads but lacks any entry makes the constructor throw instead. messages() copies
 * the records out one by one through the bounded copy entry.
 */
#include "kelo/sim/TestDispatcher.h"

#include "kelo/os/Platform.h"

#include <stdexcept>

namespace kelo::sim {

std::string TestDispatcher::installDirectory() {
    return KELO_TEST_DISPATCHER_INSTALL_DIR;
}

std::string TestDispatcher::libraryPath() {
    return installDirectory() + "/bin/common-logging-dispatcher.so";
}

// When loading fails, returning here leaves every function pointer null, which is what each
// wrapper's null check depends on.
TestDispatcher::TestDispatcher() : module(kelo::os::loadLibrary(libraryPath().c_str())) {
    if (module == nullptr) {
        return;
    }
    using kelo::os::findFunction;
    configureLoggerFn =
        findFunction<KeloTestDispatcherConfigureLoggerFn>(module, "kelo_test_dispatcher_configure_logger");
    setDefaultThresholdFn =
        findFunction<KeloTestDispatcherSetDefaultThresholdFn>(module, "kelo_test_dispatcher_set_default_threshold");
    messageCountFn = findFunction<KeloTestDispatcherMessageCountFn>(module, "kelo_test_dispatcher_message_count");
    messageFn = findFunction<KeloTestDispatcherMessageFn>(module, "kelo_test_dispatcher_message");
    clearFn = findFunction<KeloTestDispatcherClearFn>(module, "kelo_test_dispatcher_clear");
    setLevelFn = findFunction<KeloTestDispatcherSetLevelFn>(module, "kelo_test_dispatcher_set_level");
    unloadFn = findFunction<KeloTestDispatcherUnloadFn>(module, "kelo_test_dispatcher_unload");
    registrationCountFn =
        findFunction<KeloTestDispatcherRegistrationCountFn>(module, "kelo_test_dispatcher_registration_count");
    // One missing entry is enough to throw, so a constructed object that reports isLoaded has all
    // eight.
    if (!configureLoggerFn || !setDefaultThresholdFn || !messageCountFn || !messageFn || !clearFn || !setLevelFn ||
        !unloadFn || !registrationCountFn) {
        throw std::runtime_error("test dispatcher lacks an entry: " + libraryPath());
    }
}

// The runtime keeps its own reference, so dropping ours never unloads a
// dispatcher in use.
TestDispatcher::~TestDispatcher() {
    kelo::os::unloadLibrary(module);
}

void TestDispatcher::configureLogger(const std::string& name, uint64_t id, int32_t threshold) const {
    if (configureLoggerFn) {
        configureLoggerFn(name.c_str(), id, threshold);
    }
}

void TestDispatcher::setDefaultThreshold(int32_t threshold) const {
    if (setDefaultThresholdFn) {
        setDefaultThresholdFn(threshold);
    }
}

std::vector<DispatchedMessage> TestDispatcher::messages() const {
    std::vector<DispatchedMessage> result;
    if (!messageCountFn || !messageFn) {
        return result;
    }
    const size_t count = messageCountFn();
    for (size_t index = 0; index < count; ++index) {
        DispatchedMessage message;
        // The first call, with no text buffer and a capacity of 0, fetches only the id, the level
        // and the full text length.
        const int64_t length = messageFn(index, &message.id, &message.level, nullptr, 0);
        // A negative length means the index is now out of range, for example after another thread
        // cleared the messages between the count and this call; the messages read so far are
        // returned.
        if (length < 0) {
            break;
        }
        // One extra byte because the dispatcher writes at most capacity - 1 characters plus a
        // zero: a length of 5 gives a buffer of 6, then the resize drops the zero.
        std::string text(static_cast<size_t>(length) + 1, '\0');
        messageFn(index, nullptr, nullptr, text.data(), text.size());
        text.resize(static_cast<size_t>(length));
        message.text = std::move(text);
        result.push_back(std::move(message));
    }
    return result;
}

void TestDispatcher::clear() const {
    if (clearFn) {
        clearFn();
    }
}

void TestDispatcher::setLevel(uint64_t id, int32_t level) const {
    if (setLevelFn) {
        setLevelFn(id, level);
    }
}

void TestDispatcher::unload() const {
    if (unloadFn) {
        unloadFn();
    }
}

size_t TestDispatcher::registrationCount() const {
    // Reads 0 when the library is not loaded.
    return registrationCountFn ? registrationCountFn() : 0;
}

} // namespace kelo::sim
