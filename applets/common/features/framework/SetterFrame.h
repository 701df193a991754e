// The frame every setter runs in: validate, remember, store, compute, write,
// and on a failure put back every cell the setter changed (cached values,
// shared tables, simulator state, access modes of the parameter-info tree).
// Failures travel as thrown int32_t codes; the frame lets one out only when
// the caller asked for it (the set dispatch does, start-up defaults and
// configuration loads do not).
#pragma once

#include <kelo/core/AppletWrapper.h>
#include <kelo/fg_applet.h>
#include <kelo/formats/ConfigFileParser.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace kelo::applet {

// The cells a setter changed, restored in reverse order unless the setter
// committed. Restoring never throws.
class Rollback {
  public:
    Rollback() = default;
    Rollback(const Rollback&) = delete;
    Rollback& operator=(const Rollback&) = delete;
    ~Rollback() {
        if (!committed) {
            restore();
        }
    }

    // Remembers the cell's present value; call before changing it.
    template <typename T> void save(T& cell) {
        undo.emplace_back([&cell, previous = cell]() mutable { cell = std::move(previous); });
    }
    // Remembers and replaces.
    template <typename T, typename U> void store(T& cell, U&& value) {
        save(cell);
        cell = std::forward<U>(value);
    }
    void commit() noexcept { committed = true; }

  private:
    void restore() noexcept {
        for (auto it = undo.rbegin(); it != undo.rend(); ++it) {
            try {
                (*it)();
            } catch (...) {
                // Assigning a value back cannot fail for the cells kept here.
            }
        }
    }

    std::vector<std::function<void()>> undo;
    bool committed = false;
};

// Runs body(rollback). A thrown code restores what the body saved and leaves
// the frame only when access.throwOnError is set.
template <typename Body> void runSetter(const kelo::core::ParameterAccess& access, Body&& body) {
    try {
        Rollback rollback;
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

// Closed ranges; NaN and infinities never lie inside one.
inline void requireRange(double value, double minimum, double maximum) {
    if (!(std::isfinite(value) && value >= minimum && value <= maximum)) {
        refuse();
    }
}
// A text a setter keeps: present, at most maxLength bytes, and storable in a
// configuration file (one line, none of the characters that end a value on
// reading), so that every file the applet saves loads back.
inline void requireText(const char* text, size_t maxLength) {
    if (text == nullptr) {
        refuse();
    }
    const size_t length = strnlen(text, maxLength + 1);
    if (length > maxLength || !Fg_ConfigFileParser::isStorableText(std::string_view(text, length))) {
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

} // namespace kelo::applet
