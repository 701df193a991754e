// Opening, reading and replacing files named by callers and configuration
// files: only regular files are read, an open never waits on a device or a
// pipe, a read is bounded, and a file is replaced whole or not at all.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace kelo::support {

// Opens a regular file for reading (readWrite false) or reading and writing;
// the descriptor, or -1 when the path is missing, unreadable or not a regular
// file. The open does not block on a FIFO or a device.
int openRegularFile(const char* path, bool readWrite);

enum class ReadResult { Read, Missing, TooLarge, Failed };

// Reads a whole regular file opened as above. Never holds more than maxBytes:
// a longer file (or one that grows past maxBytes while read) is TooLarge and
// leaves content empty.
ReadResult readRegularFile(const char* path, size_t maxBytes, std::string& content);

// Replaces the file `path` with what `write` puts into a new temporary file
// beside it ("<path>.XXXXXX", created exclusively, never through a link,
// owner read/write). The temporary is renamed over `path` only when write
// returned true; otherwise, or when the rename fails, it is removed. The name
// itself is replaced: a symbolic link at `path` gives way to the new file and
// its target is left alone. Only a regular file or a link is replaced: an
// existing target of any other kind (FIFO, device, socket, directory) is left
// as it is and nothing is written. An exception from write removes the
// temporary and goes on. False when nothing was replaced.
bool replaceFile(const char* path, const std::function<bool(const char* temporaryPath)>& write);

} // namespace kelo::support
