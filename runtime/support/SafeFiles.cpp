#include "kelo/support/SafeFiles.h"

#include "kelo/support/TempFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace kelo::support {

int openRegularFile(const char* path, bool readWrite) {
    if (path == nullptr) {
        return -1;
    }
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a
    // writer. The descriptor is refused below unless it is a regular file,
    // for which the flag changes nothing.
    const int descriptor = ::open(path, (readWrite ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        return -1;
    }
    struct stat info {};
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(descriptor);
        return -1;
    }
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags >= 0) {
        ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
    }
    return descriptor;
}

ReadResult readRegularFile(const char* path, size_t maxBytes, std::string& content) {
    content.clear();
    const int descriptor = openRegularFile(path, false);
    if (descriptor < 0) {
        return ReadResult::Missing;
    }
    ReadResult result = ReadResult::Read;
    try {
        // One allocation for the size the file has now; the loop still reads
        // to the end, so a file that grows meanwhile is read whole or refused.
        struct stat info {};
        if (::fstat(descriptor, &info) == 0 && info.st_size > 0) {
            content.reserve(std::min(static_cast<size_t>(info.st_size), maxBytes));
        }
        char chunk[16384];
        for (;;) {
            const ssize_t got = ::read(descriptor, chunk, sizeof chunk);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                result = ReadResult::Failed;
                break;
            }
            if (got == 0) {
                break;
            }
            if (static_cast<size_t>(got) > maxBytes - content.size()) {
                result = ReadResult::TooLarge;
                break;
            }
            content.append(chunk, static_cast<size_t>(got));
        }
    } catch (...) {
        result = ReadResult::Failed;
    }
    ::close(descriptor);
    if (result != ReadResult::Read) {
        content.clear();
        content.shrink_to_fit();
    }
    return result;
}

namespace {

// A save may replace a file or a link; renamed over a FIFO or a device node
// it would take that node's name from whatever else uses it (for a host
// running as root, /dev/null itself). A name that does not exist yet is free.
bool replaceable(const char* path) {
    struct stat info {};
    if (::lstat(path, &info) != 0) {
        return errno == ENOENT;
    }
    return S_ISREG(info.st_mode) || S_ISLNK(info.st_mode);
}

} // namespace

bool replaceFile(const char* path, const std::function<bool(const char* temporaryPath)>& write) {
    if (path == nullptr || *path == '\0' || !replaceable(path)) {
        return false;
    }
    std::string temporary = std::string(path) + ".XXXXXX";
    const int descriptor = makeUniqueFile(temporary.data(), 0);
    if (descriptor < 0) {
        return false;
    }
    ::close(descriptor);
    bool written = false;
    try {
        written = write(temporary.data());
    } catch (...) {
        ::unlink(temporary.data());
        throw;
    }
    // rename replaces the directory entry itself, so a link named `path` is
    // replaced rather than followed. The target is looked at again: a node
    // may have taken the name while the file was written.
    if (!written || !replaceable(path) || std::rename(temporary.data(), path) != 0) {
        ::unlink(temporary.data());
        return false;
    }
    return true;
}

} // namespace kelo::support
