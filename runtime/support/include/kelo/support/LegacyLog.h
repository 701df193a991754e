// The legacy text log of the configuration-file parser. It writes only while a
// user has put an open stream into it; the runtime never opens one.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace kelo::support {

struct LegacyLog {
    FILE* stream = nullptr;

    void close();
    void writeHeader();
    void print(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void error(const char* text);
    void info(const char* text, int32_t number);
    void errorWithCode(const char* text, const char* detail, int32_t code);
    void errorWithValue(const char* text, const char* detail, double value);
    void trace(const char* text);
    void note(const char* text);
    // The local date and time in the C asctime form, "Wed Jun 30 21:49:08 1993\n".
    static std::string timeText();
};

} // namespace kelo::support
