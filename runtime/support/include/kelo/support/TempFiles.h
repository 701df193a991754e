// Unique temporary files: created exclusively, never through a symbolic link.
#pragma once

#include <cstdint>

namespace kelo::support {

// The template ends in "XXXXXX" followed by suffixLength characters; the six
// X are replaced by letters and digits until a file of that name can be
// created anew (owner read/write). Returns the open descriptor, or -1: a
// malformed template or one longer than the system's path limits (left
// unchanged), or 32767 failed tries (template emptied).
int makeUniqueFile(char* pathTemplate, int32_t suffixLength);

// Creates a new empty file "coef-XXXXXX.tiff" in the temporary directory and
// returns its path in a new 260-byte array owned by the caller, or null.
char* createCoefficientTempFile();
// Deletes the file and frees the path; null is ignored.
void removeCoefficientTempFile(char* path);

namespace detail {
// The base-62 name of one counter value, least significant digit first.
void writeTempNameDigits(uint64_t value, char* sixCharacters);
uint64_t tempNameCounterValue();
// makeUniqueFile with the tick count given, so a test can predict the names.
int makeUniqueFileWithTicks(char* pathTemplate, int32_t suffixLength, uint32_t ticks);
} // namespace detail

} // namespace kelo::support
