// Reader and writer of camera configuration files (".mcf").
//
// File layout: a header section "[Kamerasektion]" with "ConfigFileVersion",
// then one section "[Port A]", "[Port B]", ... per camera port with one
// "KEY=value;" or "KEY='text';" line per parameter. On disk every line ends
// with CR LF; the reader takes CR LF as one line end and reads lines in
// pieces of at most 255 characters. The reader reads the file once, on its
// first search; a file larger than MaxFileBytes reads like an unreadable one
// (every key missing). Numbers are written and read with the
// bytes of the "C" locale whatever locale the host has set.
//
// The writers return 0, or -1 when the line could not be written; a failure
// is also remembered (writeFailed) so that the caller can report an
// incomplete file once at the end. Lines are buffered: a write the system
// refuses may show only when close flushes them, which then returns -1. A name or value holding a line break
// would add lines to the file, and a text holding a character that ends a
// value on reading would come back cut: such a line is refused and counts as
// failed, and so is a 'text' line longer than the reader takes whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

struct LegacyLog;

namespace kelo::formats::text {
struct SearchableFile;
}

class Fg_ConfigFileParser {
  public:
    // Destination buffers of the text readers hold this many bytes.
    static constexpr int ValueSize = 256;
    static constexpr int32_t KeyMissing = -8000;
    // A configuration file is a few kilobytes; far larger is no such file.
    static constexpr size_t MaxFileBytes = size_t{16} << 20;

    // Opens the file with mode "r" (readOnly) or "r+" when its name passes
    // checkFileType and checkFileExist; otherwise no file is open. The log
    // cell is not owned; the wrapper passes null.
    Fg_ConfigFileParser(LegacyLog* logFile, const char* fileName, bool readOnly);
    ~Fg_ConfigFileParser();
    Fg_ConfigFileParser(const Fg_ConfigFileParser&) = delete;
    Fg_ConfigFileParser& operator=(const Fg_ConfigFileParser&) = delete;

    bool isOpen() const { return file != nullptr; }
    LegacyLog* logCell() const { return logFile; }
    // Creates or truncates the file (mode "w"); false when the name fails
    // checkFileType or the file cannot be created.
    bool setSaveFile(const char* fileName);
    // Whether a text can be kept as a 'text' value and read back whole: the
    // reader ends a value at "'", ";" and "=", and a line break would start
    // a new line. Setters of texts a configuration file keeps use the same
    // rule, so that every file saved loads back.
    static constexpr std::string_view UnstorableTextCharacters{"\r\n';="};
    static bool isStorableText(std::string_view text) {
        return text.find_first_of(UnstorableTextCharacters) == std::string_view::npos;
    }
    // The longest line (without its line end) the reader takes whole; a
    // longer one comes back in pieces and its text cut.
    static constexpr size_t MaxLineLength = 255;
    // Whether the text can be kept under the key: storable as above, and its
    // line name='text'; no longer than the reader takes. The one rule of the
    // writer, the reader and the setters of saved texts.
    static bool isStorableText(std::string_view name, std::string_view text) {
        constexpr size_t quoting = 4; // ='  ';
        return isStorableText(text) && name.size() + quoting <= MaxLineLength &&
               text.size() <= MaxLineLength - quoting - name.size();
    }

    // The name is not null and contains ".mcf" (case-sensitive).
    static bool checkFileType(const char* fileName);
    // The name opens for reading and is not a directory.
    static bool checkFileExist(const char* fileName);

    // Flush and close; 0, or -1 when the flush or close failed. Also run by
    // the destructor.
    int32_t close();
    // Some line could not be written (or was refused) since the file opened.
    bool writeFailed() const { return writeError; }

    int32_t writeConfigFileHeader();
    int32_t writeConfigFile(const char* name, const char* text);           // name='text';
    int32_t writeConfigFileValue(const char* name, const char* valueText); // name=value;
    int32_t writeConfigFileIntKey(const char* name, int32_t value);
    int32_t writeConfigFileUInt64Key(const char* name, uint64_t value);
    int32_t writeConfigFileUInt64Key(const char* name, int64_t value);
    // "%.12g". The name, misspelt, is the one the parser's callers know and
    // its trace reports.
    int32_t wrtiteConfigFileDoubleKey(const char* name, double value);
    int32_t writePortSection(int32_t port);
    int32_t writePortASection() { return writePortSection(0); }
    int32_t writePortBSection() { return writePortSection(1); }
    // "[Port A]" for port 0, "[Port B]" for port 1, ...
    static std::string portSectionName(int32_t port);

    // Text readers: 0 and the value in the destination (ValueSize bytes);
    // -8000 and "Error" when the key is missing. The search for a key starts
    // after the first line that is the section header alone (blanks and the
    // line end aside; a key line holding the header's text is no header) and
    // runs to the end of the file, past further section lines.
    int32_t parseKey(const char* section, const char* key, char* destination);
    // As parsePortKey for a 'text' value: 0 only when the key's line is
    // exactly name='text'; so that a value cut at a stray "'", ";" or "="
    // is not taken for the saved text; -1 for such a line, -8000 when the key
    // is missing. The destination gets what parseKey gives.
    int32_t parsePortTextKey(int32_t port, const char* key, char* destination);
    // The first line of the whole file holding the key text.
    int32_t parseKeyFromLine(const char* key, char* destination);

    // Typed readers: 0 and the converted value; -1 when the key is missing or
    // its value text holds "Error" (destination unchanged).
    int32_t parseIntKey(const char* section, const char* key, int32_t* value);
    int32_t parseIntKey(const char* section, const char* key, uint64_t* value);
    int32_t parseIntKey(const char* section, const char* key, int64_t* value);
    int32_t parseDoubleKey(const char* section, const char* key, double* value);
    int32_t parseIntKeyFromHeader(const char* key, int32_t* value);

    // Per-port readers: -1 for a null key name, else as above in the port's
    // section.
    int32_t parsePortIntKey(int32_t port, const char* key, int32_t* value);
    int32_t parsePortIntKey(int32_t port, const char* key, uint64_t* value);
    int32_t parsePortIntKey(int32_t port, const char* key, int64_t* value);
    int32_t parsePortKey(int32_t port, const char* key, char* destination);
    int32_t parsePortDoubleKey(int32_t port, const char* key, double* value);

    // Conversions of a value text, like the C library's atoi, strtoll,
    // strtoull and atof in the "C" locale (out-of-range values saturate).
    // Always 0.
    static int32_t getIntValue(const char* text, int32_t* value);
    static int32_t getIntValue(const char* text, uint64_t* value);
    static int32_t getIntValue(const char* text, int64_t* value);
    static int32_t getDoubleValue(const char* text, double* value);

  private:
    int32_t writeRawLine(const std::string& line);
    // The line piece of the key in the section (see parseKey); null when missing.
    const char* findKeyLine(const char* section, const char* key);
    template <typename Value> int32_t parseTypedKey(const char* section, const char* key, Value* value);
    // The open file's pieces and their key index, read on the first search;
    // null when the file cannot be read. Forgotten when the file is written
    // or closed.
    kelo::formats::text::SearchableFile* contents();
    void forgetContents();

    std::FILE* file = nullptr;
    std::unique_ptr<kelo::formats::text::SearchableFile> pieces;
    bool piecesRead = false;
    LegacyLog* logFile = nullptr;
    bool writeError = false;
    // The key line being written: one buffer for all the lines of a save.
    std::string keyLine;
};
