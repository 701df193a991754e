/* The protocol between the runtime's logging framework and the optional log
 * dispatcher library "common-logging-dispatcher.so" in the installation's
 * "bin" directory. The library exports the data symbol
 * "logging_dispatcher_descriptor" of type LoggingDispatcherDescriptor. */
#ifndef KELO_TOOLS_LOGGING_DISPATCHERPROTOCOL_H
#define KELO_TOOLS_LOGGING_DISPATCHERPROTOCOL_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Fills id and threshold (both 0 on entry) for the logger name. */
typedef int32_t (*LoggingDispatcherGetLoggerFn)(const char* name, uint64_t* id, int32_t* threshold);
/* Receives one enabled message; the runtime passes 0 and null for the last two. */
typedef int32_t (*LoggingDispatcherLogFn)(uint64_t id, int32_t level, const char* text, int32_t number, void* pointer);
/* Called by the dispatcher when it goes away: nothing is passed on afterwards. */
typedef void (*LoggingUnloadCallback)(void);
/* Called by the dispatcher to change the threshold of the logger with that id. */
typedef void (*LoggingSetLevelCallback)(uint64_t id, int32_t level);

struct LoggingDispatcherDescriptor;

/* Called once when a runtime's logging instance initialises; afterwards both
 * addresses hold valid functions. */
typedef int32_t (*LoggingRegisterFn)(void* loggingInstance, LoggingUnloadCallback onUnload,
                                     LoggingSetLevelCallback onSetLevel, LoggingDispatcherGetLoggerFn* getLogger,
                                     LoggingDispatcherLogFn* log);
typedef int32_t (*LoggingUnregisterFn)(void* loggingInstance, const struct LoggingDispatcherDescriptor* descriptor);

typedef struct LoggingDispatcherDescriptor {
    LoggingRegisterFn registerLogging;
    LoggingUnregisterFn unregisterLogging;
} LoggingDispatcherDescriptor;

#define KELO_LOGGING_DISPATCHER_DESCRIPTOR_SYMBOL "logging_dispatcher_descriptor"
#define KELO_LOGGING_DISPATCHER_BASE_NAME "common-logging-dispatcher"

#ifdef __cplusplus
}
#endif

#endif
