// Helpers shared by the text formats of this library: number texts in the
// bytes of the "C" locale (never through the process locale), line reading
// with CR LF taken as one line end, and opening regular files only.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace kelo::formats::text {

// Lines are read in pieces of at most LineBufferSize - 1 characters, as a
// 256-byte line buffer would take them.
constexpr int LineBufferSize = 256;

// What a reader hands back for a key the file does not have.
inline constexpr const char* MissingValue = "Error";

std::string formatInt(int64_t value);
std::string formatUInt(uint64_t value);
std::string formatGeneral12(double value); // printf "%.12g"
std::string formatFixed12(double value);   // printf "%.12f"

// Like atoi / strtoll / strtoull / atof in the "C" locale: leading white
// space, an optional sign, then as much of a number as there is; no number
// gives 0; out-of-range values saturate. The unsigned form takes a leading
// '-' as no number rather than wrapping.
int32_t toInt32(const char* text);
int64_t toInt64(const char* text);
uint64_t toUInt64(const char* text);
double toDouble(const char* text);
// Whether toInt64 / toDouble find a number at the start of the text (after
// leading white space), rather than giving 0 for none.
bool startsWithInteger(const char* text);
bool startsWithReal(const char* text);
// Strict form for counts: optional blanks, decimal digits, then anything
// that is not a digit. False for no digits, a sign or a value above max.
bool toCount(const char* text, uint64_t max, uint64_t* value);

// Reads the next line piece into buffer (LineBufferSize bytes, always
// terminated): up to and including the next line end, at most
// LineBufferSize - 1 characters. CR LF on disk reads as a single LF.
// False at the end of the file.
bool readLinePiece(std::FILE* file, char* buffer);

// A whole file split into the pieces readLinePiece gives one by one, for
// searches that would otherwise read the file again for every key. Piece i
// is the terminated text at bytes.data() + starts[i].
struct LinePieces {
    std::string bytes;
    std::vector<uint32_t> starts;
};
// Reads the file from its start and splits it. False, with no pieces, when
// the file cannot be positioned or read or holds more than maxBytes (which
// must stay well below 2 GiB, the reach of a piece's start).
bool readLinePieces(std::FILE* file, size_t maxBytes, LinePieces& pieces);

// Opens a regular file that exists, without waiting on a FIFO or a device;
// null otherwise. mode "r" or "r+".
std::FILE* openExisting(const char* path, const char* mode);
// Creates or truncates a regular file for writing, never through a symbolic
// link; null otherwise.
std::FILE* openForWriting(const char* path);

// Writes the text, turning each LF into CR LF, and flushes unless told to
// leave that to closeFile. 0, or -1.
enum class Flush { EachText, AtClose };
int writeText(std::FILE* file, const std::string& text, Flush flush = Flush::EachText);

// Flush and close; 0, or -1 when either failed. file becomes null.
int closeFile(std::FILE*& file);

// Copies text into a buffer of LineBufferSize bytes, cut and terminated.
void copyBounded(char* destination, const char* text);

} // namespace kelo::formats::text
