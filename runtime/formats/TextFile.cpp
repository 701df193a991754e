#include "TextFile.h"

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <locale.h>
#include <new>
#include <string_view>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <kelo/support/SafeFiles.h>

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

bool startsWithInteger(const char* text) {
    char* end = nullptr;
    return text != nullptr && (static_cast<void>(strtoll_l(text, &end, 10, cLocale())), end != text);
}

bool startsWithReal(const char* text) {
    char* end = nullptr;
    return text != nullptr && (static_cast<void>(strtod_l(text, &end, cLocale())), end != text);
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

namespace {

// The one piece splitter behind both readers, so that a file searched in
// memory splits exactly as the same file read from its stream. A source
// gives the next byte or EOF, and takes back the byte after a lone CR.
template <typename Source> bool nextPiece(Source& source, char* buffer) {
    int length = 0;
    while (length < LineBufferSize - 1) {
        int c = source.get();
        if (c == EOF) {
            break;
        }
        if (c == '\r') {
            const int following = source.get();
            if (following == '\n') {
                c = '\n';
            } else if (following != EOF) {
                source.unget(following);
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

// Every stream read here belongs to one caller; the unlocked reads spare a
// lock per character.
struct StreamSource {
    std::FILE* file;
    int get() { return getc_unlocked(file); }
    void unget(int c) { std::ungetc(c, file); }
};

struct BytesSource {
    std::string_view bytes;
    size_t position = 0;
    int get() { return position < bytes.size() ? static_cast<unsigned char>(bytes[position++]) : EOF; }
    void unget(int) { --position; }
};

} // namespace

bool readLinePiece(std::FILE* file, char* buffer) {
    StreamSource source{file};
    return nextPiece(source, buffer);
}

bool readLinePieces(std::FILE* file, size_t maxBytes, LinePieces& pieces) {
    pieces.bytes.clear();
    pieces.starts.clear();
    try {
        if (file == nullptr || std::fseek(file, 0, SEEK_SET) != 0) {
            return false;
        }
        std::string content;
        char chunk[16384];
        size_t got = 0;
        while ((got = std::fread(chunk, 1, sizeof(chunk), file)) > 0) {
            if (content.size() + got > maxBytes) {
                return false;
            }
            content.append(chunk, got);
        }
        if (std::ferror(file)) {
            return false;
        }
        // Every piece is kept with its terminator: a search sees each piece
        // exactly as the line buffer of a stream read would hold it.
        BytesSource source{content};
        char line[LineBufferSize];
        std::string bytes;
        std::vector<uint32_t> starts;
        bytes.reserve(content.size() + content.size() / 8 + 1);
        while (nextPiece(source, line)) {
            starts.push_back(static_cast<uint32_t>(bytes.size()));
            // A piece may hold NUL bytes; only what precedes the first one is
            // ever looked at, as with the line buffer.
            bytes.append(line, std::strlen(line) + 1);
        }
        pieces.bytes = std::move(bytes);
        pieces.starts = std::move(starts);
        return true;
    } catch (const std::bad_alloc&) {
        pieces.bytes.clear();
        pieces.starts.clear();
        return false;
    }
}

std::FILE* openExisting(const char* path, const char* mode) {
    if (mode == nullptr) {
        return nullptr;
    }
    const bool readWrite = std::strchr(mode, '+') != nullptr;
    const int descriptor = kelo::support::openRegularFile(path, readWrite);
    if (descriptor < 0) {
        return nullptr;
    }
    std::FILE* file = fdopen(descriptor, mode);
    if (file == nullptr) {
        ::close(descriptor);
    }
    return file;
}

std::FILE* openForWriting(const char* path) {
    if (path == nullptr) {
        return nullptr;
    }
    // Files are written to names the savers chose themselves; a link put in
    // their place is not followed.
    const int descriptor = ::open(path, O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        return nullptr;
    }
    // Truncated only when it holds something: a save writes into the empty
    // file it just created, and truncating that one anyway makes the file
    // system write it out on close, once per save.
    struct stat info {};
    const bool empty = ::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode) &&
                       (info.st_size == 0 || ::ftruncate(descriptor, 0) == 0);
    std::FILE* file = empty ? fdopen(descriptor, "w") : nullptr;
    if (file == nullptr) {
        ::close(descriptor);
    }
    return file;
}

int writeText(std::FILE* file, const std::string& text, Flush flush) {
    if (file == nullptr) {
        return -1;
    }
    size_t start = 0;
    bool failed = false;
    // The stream is taken once for the whole text, not once for each piece.
    flockfile(file);
    while (start <= text.size() && !failed) {
        const size_t lineEnd = text.find('\n', start);
        const size_t stop = lineEnd == std::string::npos ? text.size() : lineEnd;
        if (stop > start && fwrite_unlocked(text.data() + start, 1, stop - start, file) != stop - start) {
            failed = true;
        }
        if (lineEnd == std::string::npos) {
            break;
        }
        if (!failed && fwrite_unlocked("\r\n", 1, 2, file) != 2) {
            failed = true;
        }
        start = lineEnd + 1;
    }
    funlockfile(file);
    if (flush == Flush::EachText && std::fflush(file) != 0) {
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
