#include "kelo/testing/ResultCodes.h"

#include "kelo/fg_applet.h"

#include <initializer_list>

namespace kelo::testing {

bool isKnownResult(int64_t code) {
    for (const int64_t known : std::initializer_list<int64_t>{
             0, FG_GENERIC_ERROR, FG_ERROR_NOT_AVAILABLE, FG_ERROR_PACKAGE, FG_ERROR_BUFFER_TOO_SMALL,
             FG_ERROR_NULL_HANDLE, FG_ERROR_SHADING_BUFFER, FG_ERROR_LIBRARY, FG_ERROR_INVALID_PARAMETER,
             FG_ERROR_INVALID_FORMAT, FG_ERROR_FILE_MISSING, FG_ERROR_WRONG_TYPE, FG_ERROR_TIMING,
             FG_ERROR_NOT_SUPPORTED, FG_ERROR_CONFIG_REJECTED, FG_ERROR_FILE_WRITE, FG_ERROR_VALUE_RANGE,
             FG_ERROR_VALUE_STEP}) {
        if (code == known) {
            return true;
        }
    }
    // Codes of the applets' own: a software trigger outside software mode
    // (-2140), outside the active state (-2141) or while the trigger unit is
    // busy (-60).
    for (const int64_t applet : {-2140, -2141, -60}) {
        if (code == applet) {
            return true;
        }
    }
    // The simulated SDK's own codes (-901 .. -913, -999) reach the caller
    // through direct QV and register access.
    return (code <= -901 && code >= -913) || code == -999;
}

} // namespace kelo::testing
