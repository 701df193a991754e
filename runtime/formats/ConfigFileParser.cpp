#include <kelo/formats/ConfigFileParser.h>

#include "TextFile.h"

#include <kelo/support/PositionIndex.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <new>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

using namespace kelo::formats;

namespace kelo::formats::text {

// A file's pieces with what keeps a load linear in the file's size: a load
// searches every key of every port from its section's header, and a file of
// four ports would otherwise be scanned a thousand times.
struct SearchableFile {
    LinePieces pieces;
    // Every piece holding "=", under the hash of its text before the first
    // "=", sorted by hash and then by line: the lines a key can be on, in
    // file order. Equal hashes are checked against the text itself.
    struct KeyLine {
        uint32_t hash;
        uint32_t line;
        bool operator<(const KeyLine& other) const {
            return hash != other.hash ? hash < other.hash : line < other.line;
        }
    };
    std::vector<KeyLine> keyLines;
    // Each hash's first entry in keyLines.
    kelo::support::PositionIndex firstKeyLineOfHash;
    // The lines whose first character other than a blank is "[", in file
    // order: where a header searched for the first time can be.
    std::vector<uint32_t> bracketLines;
    // The section headers searched so far and the line after each one's
    // first header line (lineCount when there is none).
    std::vector<std::pair<std::string, uint32_t>> sectionStarts;
    // The header text the last search was given and where its section
    // starts: a load asks for the keys of one section after another.
    std::string lastSection;
    uint32_t lastSectionFirst = 0;
    bool lastSectionKnown = false;

    // The first entry of keyLines under `hash`, or keyLines.size().
    size_t firstKeyLine(uint32_t hash) const {
        const uint32_t at = firstKeyLineOfHash.find(hash);
        return at == kelo::support::PositionIndex::kNone ? keyLines.size() : at;
    }

    uint32_t lineCount() const { return static_cast<uint32_t>(pieces.starts.size()); }
    const char* line(uint32_t index) const { return pieces.bytes.data() + pieces.starts[index]; }
};

} // namespace kelo::formats::text

namespace {

// What a header line may have around it (the line end among them).
constexpr const char* kBlanks = " \t\r\n\v\f";

uint32_t keyHash(std::string_view name) {
    return static_cast<uint32_t>(std::hash<std::string_view>{}(name));
}

void indexKeyLines(text::SearchableFile& file) {
    std::vector<text::SearchableFile::KeyLine> keyLines;
    std::vector<uint32_t> bracketLines;
    for (uint32_t index = 0; index < file.lineCount(); ++index) {
        const char* line = file.line(index);
        if (const char* split = std::strchr(line, '='); split != nullptr) {
            keyLines.push_back({keyHash(std::string_view(line, static_cast<size_t>(split - line))), index});
        }
        if (line[std::strspn(line, kBlanks)] == '[') {
            bracketLines.push_back(index);
        }
    }
    file.bracketLines = std::move(bracketLines);
    std::sort(keyLines.begin(), keyLines.end());
    kelo::support::PositionIndex firstKeyLineOfHash;
    for (size_t at = 0; at < keyLines.size(); ++at) {
        if (at == 0 || keyLines[at - 1].hash != keyLines[at].hash) {
            firstKeyLineOfHash.insert(keyLines[at].hash, static_cast<uint32_t>(at));
        }
    }
    file.keyLines = std::move(keyLines);
    file.firstKeyLineOfHash = std::move(firstKeyLineOfHash);
}

static_assert(Fg_ConfigFileParser::MaxLineLength + 1 == text::LineBufferSize,
              "a line the reader takes whole fits one piece; its line end may come as the next");

constexpr const char* HeaderSection = "[Kamerasektion]\n";

// A line without the blanks around it (the line end among them): a header
// line reads the same with CR LF, LF or trailing blanks.
std::string_view trimmed(std::string_view line) {
    const std::string_view blanks{kBlanks};
    const size_t first = line.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return line.substr(first, line.find_last_not_of(blanks) - first + 1);
}

bool holdsLineBreak(const char* text) {
    return text != nullptr && std::strpbrk(text, "\r\n") != nullptr;
}

// The value run after the split point: leading delimiters skipped, then
// everything up to the next delimiter. Empty when the run starts with a line
// end or nothing but delimiters follows.
void copyValueRun(const char* start, const char* delimiters, char* destination) {
    start += std::strspn(start, delimiters);
    if (*start == '\n' || *start == '\r') {
        destination[0] = '\0';
        return;
    }
    const size_t length = std::strcspn(start, delimiters);
    std::memcpy(destination, start, length); // a piece never exceeds the buffer
    destination[length] = '\0';
}

} // namespace

Fg_ConfigFileParser::Fg_ConfigFileParser(LegacyLog* logCell, const char* fileName, bool readOnly) : logFile(logCell) {
    if (checkFileType(fileName)) {
        file = text::openExisting(fileName, readOnly ? "r" : "r+");
    }
}

Fg_ConfigFileParser::~Fg_ConfigFileParser() {
    close();
}

int32_t Fg_ConfigFileParser::close() {
    forgetContents();
    return text::closeFile(file);
}

void Fg_ConfigFileParser::forgetContents() {
    pieces.reset();
    piecesRead = false;
}

// A load searches some two hundred keys, each from the top of the file: they
// are searched in one copy of the file rather than by reading it again.
text::SearchableFile* Fg_ConfigFileParser::contents() {
    if (!piecesRead) {
        piecesRead = true;
        try {
            auto read = std::make_unique<text::SearchableFile>();
            if (text::readLinePieces(file, MaxFileBytes, read->pieces)) {
                indexKeyLines(*read);
                pieces = std::move(read);
            }
        } catch (const std::bad_alloc&) {
            pieces.reset();
        }
    }
    return pieces.get();
}

bool Fg_ConfigFileParser::checkFileType(const char* fileName) {
    return fileName != nullptr && std::strstr(fileName, ".mcf") != nullptr;
}

bool Fg_ConfigFileParser::checkFileExist(const char* fileName) {
    std::FILE* probe = text::openExisting(fileName, "r");
    if (probe == nullptr) {
        return false;
    }
    std::fclose(probe);
    return true;
}

bool Fg_ConfigFileParser::setSaveFile(const char* fileName) {
    if (!checkFileType(fileName)) {
        return false;
    }
    close();
    file = text::openForWriting(fileName);
    writeError = false;
    return file != nullptr;
}

int32_t Fg_ConfigFileParser::writeRawLine(const std::string& line) {
    forgetContents();
    // A save goes to a temporary file that replaces the old one only once it
    // is closed without error, so nothing is gained by flushing each line:
    // the close flushes once and reports a failure.
    if (text::writeText(file, line, text::Flush::AtClose) != 0) {
        writeError = true;
        return -1;
    }
    return 0;
}

int32_t Fg_ConfigFileParser::writeConfigFileHeader() {
    return writeRawLine("[Kamerasektion]\n\nConfigFileVersion=2.0;\n");
}

int32_t Fg_ConfigFileParser::writeConfigFile(const char* name, const char* textValue) {
    if (name == nullptr || textValue == nullptr || holdsLineBreak(name) || !isStorableText(name, textValue)) {
        writeError = true;
        return -1;
    }
    keyLine.assign(name).append("='").append(textValue).append("';\n");
    return writeRawLine(keyLine);
}

int32_t Fg_ConfigFileParser::writeConfigFileValue(const char* name, const char* valueText) {
    if (name == nullptr || valueText == nullptr || holdsLineBreak(name) || holdsLineBreak(valueText)) {
        writeError = true;
        return -1;
    }
    keyLine.assign(name).append("=").append(valueText).append(";\n");
    return writeRawLine(keyLine);
}

int32_t Fg_ConfigFileParser::writeConfigFileIntKey(const char* name, int32_t value) {
    return writeConfigFileValue(name, text::formatInt(value).c_str());
}

int32_t Fg_ConfigFileParser::writeConfigFileUInt64Key(const char* name, uint64_t value) {
    return writeConfigFileValue(name, text::formatUInt(value).c_str());
}

int32_t Fg_ConfigFileParser::writeConfigFileUInt64Key(const char* name, int64_t value) {
    return writeConfigFileValue(name, text::formatInt(value).c_str());
}

int32_t Fg_ConfigFileParser::wrtiteConfigFileDoubleKey(const char* name, double value) {
    return writeConfigFileValue(name, text::formatGeneral12(value).c_str());
}

std::string Fg_ConfigFileParser::portSectionName(int32_t port) {
    const auto letter = static_cast<char>(static_cast<unsigned char>(int64_t{'A'} + port));
    return std::string("[Port ") + letter + "]";
}

namespace {

// The headers of the ports a board can have, named once: a load looks up
// every key of a port under its header.
constexpr int32_t kNamedPorts = 4;
const std::array<std::string, kNamedPorts>& namedPortHeaders() {
    static const std::array<std::string, kNamedPorts> headers = [] {
        std::array<std::string, kNamedPorts> made;
        for (int32_t port = 0; port < kNamedPorts; ++port) {
            made[static_cast<size_t>(port)] = Fg_ConfigFileParser::portSectionName(port);
        }
        return made;
    }();
    return headers;
}

// The header of `port`; `spare` holds one the table does not name.
const char* portHeader(int32_t port, std::string& spare) {
    if (port >= 0 && port < kNamedPorts) {
        return namedPortHeaders()[static_cast<size_t>(port)].c_str();
    }
    spare = Fg_ConfigFileParser::portSectionName(port);
    return spare.c_str();
}

// A search of `key` under the header of `port`; -1 without a key.
template <typename Search> int32_t underPort(int32_t port, const char* key, Search&& search) {
    if (key == nullptr) {
        return -1;
    }
    std::string spare;
    return search(portHeader(port, spare));
}

} // namespace

int32_t Fg_ConfigFileParser::writePortSection(int32_t port) {
    return writeRawLine("\n" + portSectionName(port) + "\n");
}

const char* Fg_ConfigFileParser::findKeyLine(const char* section, const char* key) {
    text::SearchableFile* lines = section != nullptr && key != nullptr ? contents() : nullptr;
    if (lines == nullptr) {
        return nullptr;
    }
    if (!lines->lastSectionKnown || lines->lastSection != section) {
        // Only a line that is the header alone starts the section: a stored
        // text holding "[Port B]" sits inside a key line and must not move
        // the values that follow it to another port.
        const std::string_view header = trimmed(section);
        auto known = std::find_if(lines->sectionStarts.begin(), lines->sectionStarts.end(),
                                  [header](const auto& entry) { return entry.first == header; });
        if (known == lines->sectionStarts.end()) {
            uint32_t start = lines->lineCount();
            if (header.starts_with('[')) {
                // Only lines starting so can be such a header.
                const auto found =
                    std::find_if(lines->bracketLines.begin(), lines->bracketLines.end(),
                                 [&](uint32_t line) { return trimmed(lines->line(line)) == header; });
                if (found != lines->bracketLines.end()) {
                    start = *found;
                }
            } else {
                start = 0;
                while (start < lines->lineCount() && trimmed(lines->line(start)) != header) {
                    ++start;
                }
            }
            lines->sectionStarts.emplace_back(std::string(header), std::min(start + 1, lines->lineCount()));
            known = std::prev(lines->sectionStarts.end());
        }
        lines->lastSectionKnown = false;
        lines->lastSection = section;
        lines->lastSectionFirst = known->second;
        lines->lastSectionKnown = true;
    }
    const uint32_t first = lines->lastSectionFirst;
    // The search runs on past the next section line: files rely on a key
    // missing from one port being found in a later port's section.
    const size_t keyLength = std::strlen(key);
    const auto isKeyLine = [key, keyLength](const char* line) {
        return std::strncmp(line, key, keyLength) == 0 && line[keyLength] == '=';
    };
    if (std::memchr(key, '=', keyLength) != nullptr) {
        // Such a key is not a line's text before its first "=": searched
        // line by line.
        for (uint32_t index = first; index < lines->lineCount(); ++index) {
            if (isKeyLine(lines->line(index))) {
                return lines->line(index);
            }
        }
        return nullptr;
    }
    const uint32_t hash = keyHash(std::string_view(key, keyLength));
    const auto& keyLines = lines->keyLines;
    for (size_t at = lines->firstKeyLine(hash); at < keyLines.size() && keyLines[at].hash == hash; ++at) {
        if (keyLines[at].line >= first && isKeyLine(lines->line(keyLines[at].line))) {
            return lines->line(keyLines[at].line);
        }
    }
    return nullptr;
}

int32_t Fg_ConfigFileParser::parseKey(const char* section, const char* key, char* destination) {
    if (destination == nullptr) {
        return KeyMissing;
    }
    if (const char* line = findKeyLine(section, key); line != nullptr) {
        const char* split = line + std::strcspn(line, "=;");
        copyValueRun(split, "=;'", destination);
        return 0;
    }
    text::copyBounded(destination, text::MissingValue);
    return KeyMissing;
}

int32_t Fg_ConfigFileParser::parsePortTextKey(int32_t port, const char* key, char* destination) {
    if (key == nullptr || destination == nullptr) {
        return KeyMissing;
    }
    std::string spare;
    const char* section = portHeader(port, spare);
    const int32_t result = parseKey(section, key, destination);
    if (result != 0) {
        return result;
    }
    const std::string whole = std::string(key) + "='" + destination + "';";
    const char* line = findKeyLine(section, key);
    const size_t length = std::strlen(line);
    const size_t body = length > 0 && line[length - 1] == '\n' ? length - 1 : length;
    return body == whole.size() && whole.compare(0, body, line, body) == 0 ? 0 : -1;
}

int32_t Fg_ConfigFileParser::parseKeyFromLine(const char* key, char* destination) {
    if (destination == nullptr) {
        return KeyMissing;
    }
    const text::SearchableFile* lines = key != nullptr ? contents() : nullptr;
    if (lines != nullptr) {
        for (uint32_t index = 0; index < lines->lineCount(); ++index) {
            const char* line = lines->line(index);
            if (std::strstr(line, key) != nullptr) {
                const char* split = line + std::strcspn(line, "='");
                copyValueRun(split, "='", destination);
                return 0;
            }
        }
    }
    text::copyBounded(destination, text::MissingValue);
    return KeyMissing;
}

template <typename Value>
int32_t Fg_ConfigFileParser::parseTypedKey(const char* section, const char* key, Value* value) {
    char buffer[ValueSize];
    parseKey(section, key, buffer);
    if (std::strstr(buffer, text::MissingValue) != nullptr || value == nullptr) {
        return -1;
    }
    if constexpr (std::is_same_v<Value, double>) {
        return getDoubleValue(buffer, value);
    } else {
        return getIntValue(buffer, value);
    }
}

int32_t Fg_ConfigFileParser::parseIntKey(const char* section, const char* key, int32_t* value) {
    return parseTypedKey(section, key, value);
}
int32_t Fg_ConfigFileParser::parseIntKey(const char* section, const char* key, uint64_t* value) {
    return parseTypedKey(section, key, value);
}
int32_t Fg_ConfigFileParser::parseIntKey(const char* section, const char* key, int64_t* value) {
    return parseTypedKey(section, key, value);
}
int32_t Fg_ConfigFileParser::parseDoubleKey(const char* section, const char* key, double* value) {
    return parseTypedKey(section, key, value);
}

int32_t Fg_ConfigFileParser::parseIntKeyFromHeader(const char* key, int32_t* value) {
    return parseIntKey(HeaderSection, key, value);
}

int32_t Fg_ConfigFileParser::parsePortIntKey(int32_t port, const char* key, int32_t* value) {
    return underPort(port, key, [&](const char* section) { return parseIntKey(section, key, value); });
}
int32_t Fg_ConfigFileParser::parsePortIntKey(int32_t port, const char* key, uint64_t* value) {
    return underPort(port, key, [&](const char* section) { return parseIntKey(section, key, value); });
}
int32_t Fg_ConfigFileParser::parsePortIntKey(int32_t port, const char* key, int64_t* value) {
    return underPort(port, key, [&](const char* section) { return parseIntKey(section, key, value); });
}
int32_t Fg_ConfigFileParser::parsePortKey(int32_t port, const char* key, char* destination) {
    return underPort(port, key, [&](const char* section) { return parseKey(section, key, destination); });
}
int32_t Fg_ConfigFileParser::parsePortDoubleKey(int32_t port, const char* key, double* value) {
    return underPort(port, key, [&](const char* section) { return parseDoubleKey(section, key, value); });
}

int32_t Fg_ConfigFileParser::getIntValue(const char* valueText, int32_t* value) {
    if (value != nullptr) {
        *value = text::toInt32(valueText);
    }
    return 0;
}
int32_t Fg_ConfigFileParser::getIntValue(const char* valueText, uint64_t* value) {
    if (value != nullptr) {
        *value = text::toUInt64(valueText);
    }
    return 0;
}
int32_t Fg_ConfigFileParser::getIntValue(const char* valueText, int64_t* value) {
    if (value != nullptr) {
        *value = text::toInt64(valueText);
    }
    return 0;
}
int32_t Fg_ConfigFileParser::getDoubleValue(const char* valueText, double* value) {
    if (value != nullptr) {
        *value = text::toDouble(valueText);
    }
    return 0;
}
