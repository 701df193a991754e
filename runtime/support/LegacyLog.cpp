/*
 * Writes a text log to the stdio stream held in stream. Every writer returns at once when no
 * stream is open. Error and info lines are flushed immediately, while print output is left
 * buffered. writeHeader frames two fixed lines and the local time from timeText with dashed
 * banners. trace and note discard their text. close flushes, closes and clears the stream, so a
 * later close or write does nothing.
 */
#include "kelo/support/LegacyLog.h"

#include <charconv>
#include <cstdarg>
#include <ctime>

namespace kelo::support {

namespace {
constexpr size_t BannerWidth = 73;
constexpr int ValuePrecision = 12;
// 32 bytes hold any double in general form with 12 significant digits, plus the zero byte that is
// kept free at the end.
constexpr size_t ValueBufferSize = 32;
} // namespace

void LegacyLog::close() {
    if (stream == nullptr) {
        return;
    }
    std::fflush(stream);
    std::fclose(stream);
    // The stream is cleared so later calls see a closed log.
    stream = nullptr;
}

void LegacyLog::writeHeader() {
    if (stream == nullptr) {
        return;
    }
    const std::string banner(BannerWidth, '-');
    std::fprintf(stream, "%s\n", banner.c_str());
    std::fprintf(stream, "MaroviaSystems\n");
    std::fprintf(stream, "Contents: Log details for vexaport Dll\n");
    // timeText ends with its own newline, or is just "\n" when the time cannot be read.
    std::fprintf(stream, "%s", timeText().c_str());
    std::fprintf(stream, "%s\n", banner.c_str());
}

void LegacyLog::print(const char* format, ...) {
    if (stream == nullptr || format == nullptr) {
        return;
    }
    va_list arguments;
    va_start(arguments, format);
    // There is no flush here, so this text may sit in the buffer until the next error or info
    // line, or until close.
    std::vfprintf(stream, format, arguments);
    va_end(arguments);
}

void LegacyLog::error(const char* text) {
    if (stream == nullptr) {
        return;
    }
    std::fprintf(stream, "vexaportIV::Error >> %s;\n", text != nullptr ? text : "");
    std::fflush(stream);
}

void LegacyLog::info(const char* text, int32_t number) {
    if (stream == nullptr) {
        return;
    }
    std::fprintf(stream, "vexaportIV::Info >> %s >> %d;\n", text != nullptr ? text : "", number);
    std::fflush(stream);
}

void LegacyLog::errorWithCode(const char* text, const char* detail, int32_t code) {
    if (stream == nullptr) {
        return;
    }
    std::fprintf(stream, "vexaportIV::Error >> %s >> %s >> %d;\n", text != nullptr ? text : "",
                 detail != nullptr ? detail : "", code);
    std::fflush(stream);
}

void LegacyLog::errorWithValue(const char* text, const char* detail, double value) {
    if (stream == nullptr) {
        return;
    }
    // to_chars gives the "%.*g" form with the bytes of the "C" locale,
    // whatever locale the host process runs under.
    char formatted[ValueBufferSize] = {};
    // to_chars writes at most 31 bytes and adds no terminator; the zero-filled last byte ends the
    // string. For example, 0.1 gives "0.1" and 1e20 gives "1e+20".
    const auto result =
        std::to_chars(formatted, formatted + sizeof(formatted) - 1, value, std::chars_format::general, ValuePrecision);
    if (result.ec != std::errc()) {
        // On failure the value field is printed empty.
        formatted[0] = '\0';
    }
    std::fprintf(stream, "vexaportIV::Error >> %s >> %s >> %s;\n", text != nullptr ? text : "",
                 detail != nullptr ? detail : "", formatted);
    std::fflush(stream);
}

void LegacyLog::trace(const char*) {}

void LegacyLog::note(const char*) {}

std::string LegacyLog::timeText() {
    static constexpr const char* Days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // The range checks keep the Days and Months lookups inside their arrays.
    if (localtime_r(&now, &local) == nullptr || local.tm_wday < 0 || local.tm_wday > 6 || local.tm_mon < 0 ||
        local.tm_mon > 11) {
        return "\n";
    }
    char text[64];
    // This is the asctime layout: the day of the month is padded to width 3, so a one-digit day
    // gets two spaces, and the year is tm_year plus 1900.
    std::snprintf(text, sizeof(text), "%.3s %.3s%3d %.2d:%.2d:%.2d %d\n", Days[local.tm_wday], Months[local.tm_mon],
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, 1900 + local.tm_year);
    return text;
}

} // namespace kelo::support
