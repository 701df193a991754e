#include "TextFile.h"

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>
#include <sys/stat.h>

namespace kelo::formats::text {
namespace {

template <typename... Format> std::string toChars(auto value, Format... format) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, format...);
    return std::string(buffer, result.ptr);
}

// The "C" locale object for the strto*_l conversions; built once.
locale_t cLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return locale;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isRegularOrOther(std::FILE* file) {
    struct stat info {};
    return fstat(fileno(file), &info) == 0 && !S_ISDIR(info.st_mode);
}

} // namespace

std::string formatInt(int64_t value) {
    return toChars(value);
}
std::string formatUInt(uint64_t value) {
    return toChars(value);
}
std::string formatGeneral12(double value) {
    return toChars(value, std::chars_format::general, 12);
}
std::string formatFixed12(double value) {
    return toChars(value, std::chars_format::fixed, 12);
}

int64_t toInt64(const char* text) {
    if (text == nullptr) {
        return 0;
    }
    return strtoll_l(text, nullptr, 10, cLocale()); // saturates on overflow
}

int32_t toInt32(const char* text) {
    const int64_t value = toInt64(text);
    if (value < std::numeric_limits<int32_t>::min()) {
        return std::numeric_limits<int32_t>::min();
    }
    if (value > std::numeric_limits<int32_t>::max()) {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(value);
}

uint64_t toUInt64(const char* text) {
    if (text == nullptr) {
        return 0;
    }
    while (isBlank(*text)) {
        ++text;
    }
    if (*text == '-') {
        return 0;
    }
    return strtoull_l(text, nullptr, 10, cLocale());
}

double toDouble(const char* text) {
    if (text == nullptr) {
        return 0.0;
    }
    return strtod_l(text, nullptr, cLocale());
}

bool toCount(const char* text, uint64_t max, uint64_t* value) {
    if (text == nullptr) {
        return false;
    }
    while (*text == ' ' || *text == '\t') {
        ++text;
    }
    const char* end = text + std::strlen(text);
    uint64_t result = 0;
    const auto parsed = std::from_chars(text, end, result);
    if (parsed.ec != std::errc{} || result > max) {
        return false;
    }
    *value = result;
    return true;
}

bool readLinePiece(std::FILE* file, char* buffer) {
    // Every stream read here belongs to one caller; the unlocked reads spare
    // a lock per character, which the key-by-key rescans of a configuration
    // file pay hundreds of thousands of times per load.
    int length = 0;
    while (length < LineBufferSize - 1) {
        int c = getc_unlocked(file);
        if (c == EOF) {
            break;
        }
        if (c == '\r') {
            const int following = getc_unlocked(file);
            if (following == '\n') {
                c = '\n';
            } else if (following != EOF) {
                std::ungetc(following, file);
            }
        }
        buffer[length++] = static_cast<char>(c);
        if (c == '\n') {
            break;
        }
    }
    buffer[length] = '\0';
    return length > 0;
}

std::FILE* openExisting(const char* path, const char* mode) {
    if (path == nullptr) {
        return nullptr;
    }
    std::FILE* file = std::fopen(path, mode);
    if (file != nullptr && !isRegularOrOther(file)) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}

std::FILE* openForWriting(const char* path) {
    return path == nullptr ? nullptr : std::fopen(path, "w");
}

int writeText(std::FILE* file, const std::string& text) {
    if (file == nullptr) {
        return -1;
    }
    size_t start = 0;
    bool failed = false;
    while (start <= text.size() && !failed) {
        const size_t lineEnd = text.find('\n', start);
        const size_t stop = lineEnd == std::string::npos ? text.size() : lineEnd;
        if (stop > start && std::fwrite(text.data() + start, 1, stop - start, file) != stop - start) {
            failed = true;
        }
        if (lineEnd == std::string::npos) {
            break;
        }
        if (!failed && std::fwrite("\r\n", 1, 2, file) != 2) {
            failed = true;
        }
        start = lineEnd + 1;
    }
    if (std::fflush(file) != 0) {
        failed = true;
    }
    return failed || std::ferror(file) ? -1 : 0;
}

int closeFile(std::FILE*& file) {
    if (file == nullptr) {
        return 0;
    }
    const bool flushFailed = std::fflush(file) != 0 || std::ferror(file);
    const bool closeFailed = std::fclose(file) != 0;
    file = nullptr;
    return flushFailed || closeFailed ? -1 : 0;
}

void copyBounded(char* destination, const char* text) {
    std::strncpy(destination, text, LineBufferSize - 1);
    destination[LineBufferSize - 1] = '\0';
}

} // namespace kelo::formats::text
