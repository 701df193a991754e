// The frame every setter runs in: validate, remember, store, compute, write,
// and on a failure put back every cell the setter changed (cached values,
// shared tables, simulator state, access modes of the parameter-info tree)
// and every design value it wrote. Failures travel as thrown int32_t codes;
// the frame lets one out only when the caller asked for it (the set dispatch
// does, start-up defaults and configuration loads do not).
#pragma once

#include <kelo/applet/Rollback.h>
#include <kelo/core/AppletWrapper.h>
#include <kelo/fg_applet.h>
#include <kelo/formats/ConfigFileParser.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace kelo::features {

// What a setter changed, put back when it fails (kelo/applet/Rollback.h).
using kelo::applet::Rollback;

// Runs body(rollback). A thrown code restores what the body saved and leaves
// the frame only when access.throwOnError is set.
template <typename Body> void runSetter(const kelo::core::ParameterAccess& access, Body&& body) {
    try {
        Rollback rollback;
        rollback.passOnFailure(access.throwOnError);
        body(rollback);
        rollback.commit();
    } catch (int32_t) {
        if (access.throwOnError) {
            throw;
        }
    }
}

// The frame for modules whose setters answer whether they applied the value
// (false after a failure the caller asked not to see).
template <typename Body> bool applySetter(bool throwOnError, Body&& body) {
    kelo::core::ParameterAccess access;
    access.throwOnError = throwOnError;
    bool applied = false;
    runSetter(access, [&](Rollback& rollback) {
        body(rollback);
        applied = true;
    });
    return applied;
}

[[noreturn]] inline void refuse() {
    throw int32_t{FG_ERROR_VALUE_RANGE};
}

// A configuration file keeps a double with 12 significant digits: a bound
// that is not a short decimal (a computed maximum, a minimum of 2^32 ticks,
// a published maximum such as 999.9999999999999) comes back rounded just
// outside it. Such a value (within that rounding) means the bound; anything
// else must lie in the closed range. NaN and infinities never lie inside one.
inline double requireComputedRange(double value, double minimum, double maximum) {
    constexpr double kWrittenRounding = 1e-11; // more than half a unit of the 12th digit
    if (std::isfinite(value) && std::isfinite(maximum) && value > maximum &&
        value <= maximum + std::fabs(maximum) * kWrittenRounding) {
        value = maximum;
    }
    if (std::isfinite(value) && std::isfinite(minimum) && value < minimum &&
        value >= minimum - std::fabs(minimum) * kWrittenRounding) {
        value = minimum;
    }
    if (!(std::isfinite(value) && value >= minimum && value <= maximum)) {
        refuse();
    }
    return value;
}
// The same for a setter's own copy of the value, which becomes the bound it
// means: every double setter takes the value its own saved file holds.
inline void requireRange(double& value, double minimum, double maximum) {
    value = requireComputedRange(value, minimum, maximum);
}
// A text a setter keeps and a configuration file saves under `key`: present,
// at most maxLength bytes, and storable under the key (none of the
// characters that end a value on reading, and a key line the reader takes
// whole), so that every file the applet saves loads back.
inline void requireStoredText(std::string_view key, const char* text, size_t maxLength) {
    if (text == nullptr) {
        refuse();
    }
    const size_t length = strnlen(text, maxLength + 1);
    if (length > maxLength || !Fg_ConfigFileParser::isStorableText(key, std::string_view(text, length))) {
        refuse();
    }
}

template <typename Integer>
requires std::is_integral_v<Integer>
inline void requireRange(Integer value, uint64_t minimum, uint64_t maximum) {
    static_assert(std::is_unsigned_v<Integer>, "ranges compare the caller's bits as unsigned");
    if (value < minimum || value > maximum) {
        refuse();
    }
}

} // namespace kelo::features
