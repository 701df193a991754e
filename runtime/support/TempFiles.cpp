/*
 * Creates uniquely named files by writing one value of a shared atomic counter, in base 62, over
 * the six X of a path template and opening that name with O_CREAT|O_EXCL. A failed open advances
 * the counter by a fixed step and tries the next name. makeUniqueFile seeds the counter with the
 * tick count. The coefficient helpers build a path in the temporary directory, create the file,
 * close it, and hand the path to the caller, who releases it through removeCoefficientTempFile.
 */
#include "kelo/support/TempFiles.h"

#include "kelo/os/Platform.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstring>
#include <new>

namespace kelo::support {

namespace {
constexpr char DigitAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr uint64_t AlphabetSize = sizeof(DigitAlphabet) - 1;
constexpr size_t PlaceholderLength = 6;
constexpr int MaximumTries = 32767;
constexpr uint64_t CounterStepAfterFailure = 7777;

// Shared by all threads; two threads may compute the same candidate and the
// exclusive creation sends one of them on to the next.
std::atomic<uint64_t> tempNameCounter{0};

constexpr size_t CoefficientPathCapacity = 260;
constexpr size_t CoefficientDirectoryLimit = 243;
constexpr char CoefficientFileName[] = "coef-XXXXXX.tiff";
constexpr int32_t CoefficientSuffixLength = 5; // ".tiff"

// A name longer than the system can open is refused up front rather than
// tried 32767 times.
bool exceedsNameLimits(const char* path, size_t length) {
    // PATH_MAX counts the terminator, so the length must stay below it.
    if (length >= PATH_MAX) {
        return true;
    }
    const char* lastSlash = std::strrchr(path, '/');
    // Only the part after the last slash is held to NAME_MAX. For "/tmp/ab" the length is 7 and
    // the slash is at 4, so the component is 7 - 4 - 1 = 2.
    const size_t componentLength = lastSlash == nullptr ? length : length - static_cast<size_t>(lastSlash - path) - 1;
    return componentLength > NAME_MAX;
}
} // namespace

namespace detail {

void writeTempNameDigits(uint64_t value, char* sixCharacters) {
    for (size_t i = 0; i < PlaceholderLength; ++i) {
        // Only the lowest six base-62 digits are written. Value 63 gives 'b', 'b', then four 'a':
        // "bbaaaa".
        sixCharacters[i] = DigitAlphabet[value % AlphabetSize];
        value /= AlphabetSize;
    }
}

uint64_t tempNameCounterValue() {
    return tempNameCounter.load(std::memory_order_relaxed);
}

int makeUniqueFileWithTicks(char* pathTemplate, int32_t suffixLength, uint32_t ticks) {
    if (pathTemplate == nullptr || suffixLength < 0) {
        return -1;
    }
    // When no terminator lies within PATH_MAX bytes the length is PATH_MAX, which
    // exceedsNameLimits refuses.
    const size_t length = strnlen(pathTemplate, PATH_MAX);
    const size_t suffix = static_cast<size_t>(suffixLength);
    if (length < suffix + PlaceholderLength || exceedsNameLimits(pathTemplate, length)) {
        return -1;
    }
    // For "coef-XXXXXX.tiff" with a suffix of 5, the six X start 11 bytes before the end.
    char* placeholder = pathTemplate + (length - suffix - PlaceholderLength);
    if (std::memcmp(placeholder, "XXXXXX", PlaceholderLength) != 0) {
        return -1;
    }
    // fetch_add returns the old value, so adding ticks again gives the value this call itself
    // produced.
    uint64_t value = tempNameCounter.fetch_add(ticks, std::memory_order_relaxed) + ticks;
    for (int attempt = 0; attempt < MaximumTries; ++attempt) {
        writeTempNameDigits(value, placeholder);
        // Any failed open moves on to the next name, not only one that is already taken.
        const int descriptor = ::open(pathTemplate, O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (descriptor >= 0) {
            return descriptor;
        }
        value = tempNameCounter.fetch_add(CounterStepAfterFailure, std::memory_order_relaxed) + CounterStepAfterFailure;
    }
    // An emptied template tells the caller that every try failed.
    pathTemplate[0] = '\0';
    return -1;
}

} // namespace detail

int makeUniqueFile(char* pathTemplate, int32_t suffixLength) {
    return detail::makeUniqueFileWithTicks(pathTemplate, suffixLength, kelo::os::tickCountMilliseconds());
}

char* createCoefficientTempFile() {
    std::string directory;
    try {
        directory = kelo::os::temporaryDirectory();
    } catch (...) {
        return nullptr;
    }
    // The limit of 243 keeps 242 directory bytes plus the 17-byte name, terminator included,
    // within the 260-byte array. The name is appended directly to the directory text.
    if (directory.empty() || directory.size() >= CoefficientDirectoryLimit) {
        return nullptr;
    }
    static_assert(CoefficientDirectoryLimit - 1 + sizeof(CoefficientFileName) <= CoefficientPathCapacity);
    char* path = new (std::nothrow) char[CoefficientPathCapacity];
    if (path == nullptr) {
        return nullptr;
    }
    std::memcpy(path, directory.data(), directory.size());
    std::memcpy(path + directory.size(), CoefficientFileName, sizeof(CoefficientFileName));
    const int descriptor = makeUniqueFile(path, CoefficientSuffixLength);
    if (descriptor < 0) {
        delete[] path;
        return nullptr;
    }
    ::close(descriptor);
    return path;
}

void removeCoefficientTempFile(char* path) {
    if (path == nullptr) {
        return;
    }
    ::unlink(path);
    // The path is freed whether or not the unlink succeeded.
    delete[] path;
}

} // namespace kelo::support
