/*
 * Reads and writes lookup-table text files made of "key=value;" lines, "[gray]" or "[red]",
 * "[green]" and "[blue]" section headings, and "index,value;" entry lines. Each whole-file writer
 * opens its path through openForWrite, which clears the sticky writeError flag that finishLine
 * sets on any failed line, and returns -1 once that flag is set; the stream stays open until
 * close, the next open or destruction. The table readers open a size-capped in-memory copy of the
 * file and rewind it for every key and table, so keys can be looked up in any order after one
 * openForRead. Tables are allocated here with value-initializing new and released through
 * freeValues.
 */
#include <kelo/formats/LutFile.h>

#include "TextFile.h"

#include <kelo/support/SafeFiles.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <type_traits>

using namespace kelo::formats;

namespace {

// Key lines split at '=' or a single quote, so both "id=5;" and "id='5';" yield a value token.
constexpr const char* KeyDelimiters = "='";
// Entry lines "index,value;" split at the comma only.
constexpr const char* ValueSeparator = ",";

// Bounds of the token that follows the first one, as a C tokenizer splitting
// at any of the delimiter characters would give it; null when there is none.
const char* secondToken(const char* line, const char* delimiters, size_t* length) {
    // For "id=5;" with "='", first lands on "id", afterFirst on "=5;", second on "5;" and length
    // becomes 2, so the trailing semicolon is part of the token.
    const char* first = line + std::strspn(line, delimiters);
    if (*first == '\0') {
        return nullptr;
    }
    const char* afterFirst = first + std::strcspn(first, delimiters);
    const char* second = afterFirst + std::strspn(afterFirst, delimiters);
    // A line with a single token, such as a bare heading, has no second token.
    if (*second == '\0') {
        return nullptr;
    }
    *length = std::strcspn(second, delimiters);
    return second;
}

template <typename Value> void freeValues(LutChannelOf<Value>* channel) {
    if (channel != nullptr) {
        freeLutValues(*channel);
    }
}

} // namespace

LutFile::~LutFile() {
    close();
}

// The stream is closed before the in-memory copy is released, because a read-only stream from
// openForRead reads straight out of that buffer; shrink_to_fit also gives back the memory of a
// large copy.
int32_t LutFile::close() {
    const int32_t result = text::closeFile(file);
    contents.clear();
    contents.shrink_to_fit();
    return result;
}

// Only tells whether the path can be opened for reading now; unlike openForRead there is no file
// type check.
bool LutFile::exists(const char* path) {
    std::FILE* probe = text::openExisting(path, "r");
    if (probe == nullptr) {
        return false;
    }
    std::fclose(probe);
    return true;
}

// Clearing writeError keeps a failure on an earlier file from marking this one.
bool LutFile::openForWrite(const char* path) {
    close();
    writeError = false;
    file = text::openForWriting(path);
    return file != nullptr;
}

// The file type check applies in both modes; with readOnly false the file is opened in update mode
// and read from disk, not from a copy.
bool LutFile::openForRead(const char* path, bool readOnly) {
    close();
    if (!checkFileType(path)) {
        return false;
    }
    if (!readOnly) {
        file = text::openExisting(path, "r+");
        return file != nullptr;
    }
    // The readers go back to the top for every key and channel; they do so
    // in one copy that a huge or endless file never gets past the cap.
    if (kelo::support::readRegularFile(path, MaxFileBytes, contents) != kelo::support::ReadResult::Read) {
        return false;
    }
    // The stream reads from contents, so contents must not change while it is open; close keeps
    // that by closing first.
    file = fmemopen(contents.data(), contents.size(), "r");
    return file != nullptr;
}

// Any nonzero result leaves writeError set until the next openForWrite, while the result itself is
// still passed back for the single line.
int32_t LutFile::finishLine(int32_t result) {
    if (result != 0) {
        writeError = true;
    }
    return result;
}

int32_t LutFile::writeText(const char* textValue) {
    return finishLine(textValue == nullptr ? -1 : text::writeText(file, textValue));
}

int32_t LutFile::writeLine(const char* first, const char* second, const char* separator) {
    if (first == nullptr || second == nullptr || separator == nullptr) {
        return finishLine(-1);
    }
    // Every line comes out as first, separator, second and ";\n", for example
    // "nrOfElements=256;\n" or "3,42;\n".
    return finishLine(text::writeText(file, std::string(first) + separator + second + ";\n"));
}

int32_t LutFile::writeIntKeyLine(const char* key, int32_t value, const char* separator) {
    return writeLine(key, text::formatInt(value).c_str(), separator);
}

int32_t LutFile::writeDoubleKeyLine(const char* key, double value, const char* separator) {
    return writeLine(key, text::formatGeneral12(value).c_str(), separator);
}

int32_t LutFile::writeIndexIntLine(int64_t index, int32_t value, const char* separator) {
    return writeLine(text::formatInt(index).c_str(), text::formatInt(value).c_str(), separator);
}

int32_t LutFile::writeIndexDoubleLine(int64_t index, double value, const char* separator) {
    return writeLine(text::formatInt(index).c_str(), text::formatFixed12(value).c_str(), separator);
}

// The four header keys go out before the table is checked, so a null table with a nonzero count
// fails with those keys already written; the entry loop stops at the first failed line.
int32_t LutFile::writeChannelBody(const LutChannel& channel) {
    writeIntKeyLine("id", channel.id, "=");
    writeLine("nrOfElements", text::formatUInt(channel.nrOfElements).c_str(), "=");
    writeIntKeyLine("format", channel.format, "=");
    writeIntKeyLine("number", channel.number, "=");
    if (channel.values == nullptr && channel.nrOfElements > 0) {
        return finishLine(-1);
    }
    for (uint32_t i = 0; i < channel.nrOfElements && !writeError; ++i) {
        writeIndexIntLine(i, channel.values[i], ValueSeparator);
    }
    return writeError ? -1 : 0;
}

int32_t LutFile::writeGrayLut(const char* path, const LutChannel& gray) {
    if (!openForWrite(path)) {
        return -1;
    }
    writeText("# Lut data file v1.1\n\n\n\n[gray]\n\n");
    writeChannelBody(gray);
    return writeError ? -1 : 0;
}

int32_t LutFile::writeColorLut(const char* path, const LutChannel& red, const LutChannel& green,
                               const LutChannel& blue) {
    if (!openForWrite(path)) {
        return -1;
    }
    writeText("# Lut data file v1.1\n\n[red]\n\n");
    writeChannelBody(red);
    writeText("\n\n[green]\n\n");
    writeChannelBody(green);
    writeText("\n\n[blue]\n\n");
    writeChannelBody(blue);
    return writeError ? -1 : 0;
}

namespace {
// Writes entries 0 to number - 1 and stops at a null table or the first failed line; a negative
// number writes nothing.
template <typename Write> void writeKneeValues(const KneeLutChannel& channel, Write write) {
    for (int32_t i = 0; i < channel.number; ++i) {
        if (channel.values == nullptr || write(i, channel.values[i]) != 0) {
            break;
        }
    }
}
} // namespace

int32_t LutFile::writeKneeLut(const char* path, const KneeLutChannel& channel, const char* textValue) {
    if (!openForWrite(path)) {
        return -1;
    }
    auto write = [this](int32_t i, double v) { return writeIndexDoubleLine(i, v, ValueSeparator); };
    writeText("# KneeLut data file v1.0\n\n");
    writeText(textValue != nullptr ? textValue : "");
    writeText("\n\n");
    // This only marks the file as failed; writeKneeValues then stops at once on the null table.
    if (channel.values == nullptr && channel.number > 0) {
        finishLine(-1);
    }
    writeKneeValues(channel, write);
    return writeError ? -1 : 0;
}

int32_t LutFile::writeColorKneeLut(const char* path, const KneeLutChannel& red, const KneeLutChannel& green,
                                   const KneeLutChannel& blue) {
    if (!openForWrite(path)) {
        return -1;
    }
    auto write = [this](int32_t i, double v) { return writeIndexDoubleLine(i, v, ValueSeparator); };
    // Headings are paired with the channels by reference, and the file's version line travels in
    // the first heading.
    const struct {
        const char* heading;
        const KneeLutChannel& channel;
    } sections[] = {
        {"# KneeLut data file v1.1\n\n[red]\n\n", red}, {"\n\n[green]\n\n", green}, {"\n\n[blue]\n\n", blue}};
    for (const auto& section : sections) {
        writeText(section.heading);
        if (section.channel.values == nullptr && section.channel.number > 0) {
            finishLine(-1);
        }
        writeKneeValues(section.channel, write);
    }
    return writeError ? -1 : 0;
}

// No section heading is added: the caller's header goes out as given, then the count line and the
// entries.
int32_t LutFile::writeRawLut(const char* path, const char* header, const int32_t* values, uint32_t count) {
    if (!openForWrite(path)) {
        return -1;
    }
    writeText(header != nullptr ? header : "");
    writeLine("nrOfElements", text::formatUInt(count).c_str(), "=");
    if (values == nullptr && count > 0) {
        finishLine(-1);
    }
    for (uint32_t i = 0; i < count && values != nullptr && !writeError; ++i) {
        writeIndexIntLine(i, values[i], ValueSeparator);
    }
    return writeError ? -1 : 0;
}

// Rewinds on every call, so the first line from the top that contains key anywhere wins, and its
// second token is the value whatever the key's position. A matching line without a second token
// gives an empty string; a missing key, a null key, null delimiters or a closed file give
// text::MissingValue.
void LutFile::findKeyValue(const char* key, char* destination, const char* delimiters) {
    if (destination == nullptr) {
        return;
    }
    if (file != nullptr && key != nullptr && delimiters != nullptr && std::fseek(file, 0, SEEK_SET) == 0) {
        char line[text::LineBufferSize];
        while (text::readLinePiece(file, line)) {
            if (std::strstr(line, key) == nullptr || line[std::strspn(line, delimiters)] == '\0') {
                continue;
            }
            size_t length = 0;
            const char* value = secondToken(line, delimiters, &length);
            if (value == nullptr) {
                length = 0;
                value = "";
            }
            std::memcpy(destination, value, length); // a piece never exceeds the buffer
            destination[length] = '\0';
            return;
        }
    }
    text::copyBounded(destination, text::MissingValue);
}

// Returns -1 only when the key was not found, yet the output is set from the buffer in both cases
// and so is overwritten even for a missing key.
int32_t LutFile::readIntKey(const char* key, int32_t* value, const char* delimiters) {
    char buffer[ValueSize];
    findKeyValue(key, buffer, delimiters);
    if (value != nullptr) {
        *value = text::toInt32(buffer);
    }
    return std::strcmp(buffer, text::MissingValue) == 0 ? -1 : 0;
}

int32_t LutFile::readDoubleKey(const char* key, double* value, const char* delimiters) {
    char buffer[ValueSize];
    findKeyValue(key, buffer, delimiters);
    if (value != nullptr) {
        *value = text::toDouble(buffer);
    }
    return std::strcmp(buffer, text::MissingValue) == 0 ? -1 : 0;
}

// Fills destination[0..count) in order and returns how many entries were read before the file
// ended or a value failed to parse. Entry i comes from the next line at or after the heading that
// contains "i," anywhere, with no rewind between entries, so entries must appear in ascending
// order. With count 3 and lines "0,10;", "1,20;", "2,30;" it returns 3 holding 10, 20, 30;
// "1,abc;" as the second line stops it at 1.
template <typename Value>
uint32_t LutFile::readValues(Value* destination, uint32_t count, const char* separator, const char* section) {
    if (file == nullptr || destination == nullptr || separator == nullptr || section == nullptr ||
        std::fseek(file, 0, SEEK_SET) != 0) {
        return 0;
    }
    char line[text::LineBufferSize];
    bool inSection = false;
    uint32_t index = 0;
    std::string pattern = text::formatUInt(index) + separator;
    while (index < count && text::readLinePiece(file, line)) {
        // Once the heading has been seen the flag stays set.
        inSection = inSection || std::strstr(line, section) != nullptr;
        // The value lines need not follow the section directly and the search
        // runs on into the next section: files with a short section rely on
        // it taking the missing entries from there.
        if (!inSection || std::strstr(line, pattern.c_str()) == nullptr) {
            continue;
        }
        size_t length = 0;
        const char* token = secondToken(line, separator, &length);
        const std::string valueText = token != nullptr ? std::string(token, length) : std::string();
        // A line such as "1,abc;" holds no value: reading it as 0 would load
        // a table the file never held, so the entry counts as not supplied.
        if constexpr (std::is_same_v<Value, double>) {
            if (!text::startsWithReal(valueText.c_str())) {
                break;
            }
            destination[index] = text::toDouble(valueText.c_str());
        } else {
            if (!text::startsWithInteger(valueText.c_str())) {
                break;
            }
            destination[index] = text::toInt32(valueText.c_str());
        }
        ++index;
        pattern = text::formatUInt(index) + separator;
    }
    return index;
}

uint32_t LutFile::readIntValues(int32_t* destination, uint32_t count, const char* separator, const char* section) {
    return readValues(destination, count, separator, section);
}

uint32_t LutFile::readDoubleValues(double* destination, uint32_t count, const char* separator, const char* section) {
    return readValues(destination, count, separator, section);
}

// On entry nrOfElements is the most entries the caller allows; on return it is the loaded length,
// or 0 after the count checks or a later step failed. The id, format and number keys are read
// without checking their results, so a file lacking them still loads.
int32_t LutFile::readChannel(const char* path, LutChannel* channel, const char* section) {
    if (channel == nullptr) {
        return -1;
    }
    freeValues(channel);
    // Kept before the file is read, because nrOfElements is overwritten below.
    const uint32_t tableSize = channel->nrOfElements;
    if (!openForRead(path, true)) {
        return -1;
    }
    readIntKey("id", &channel->id, KeyDelimiters);
    readIntKey("format", &channel->format, KeyDelimiters);
    readIntKey("number", &channel->number, KeyDelimiters);
    char countText[ValueSize];
    findKeyValue("nrOfElements", countText, KeyDelimiters);
    uint64_t count = 0;
    // A table without entries is no table: it would load nothing and still
    // pass for loaded.
    if (std::strcmp(countText, text::MissingValue) == 0 ||
        !text::toCount(countText, std::numeric_limits<uint32_t>::max(), &count) || count == 0) {
        channel->nrOfElements = 0;
        return -1;
    }
    // The file's count never sizes the table beyond what the caller has.
    channel->nrOfElements = static_cast<uint32_t>(count < tableSize ? count : tableSize);
    // A file saying 4096 with a capacity of 1024 loads 1024 entries, one saying 256 loads 256; the
    // table starts zero-filled.
    channel->values = new (std::nothrow) int32_t[channel->nrOfElements]();
    if (channel->values == nullptr) {
        channel->nrOfElements = 0;
        return -1;
    }
    // A table with fewer readable entries than its length is freed rather than returned partly
    // filled.
    if (readIntValues(channel->values, channel->nrOfElements, ValueSeparator, section) != channel->nrOfElements) {
        freeValues(channel);
        channel->nrOfElements = 0;
        return -1;
    }
    return 0;
}

// Each channel reopens the file, and the first failure stops the rest, leaving the channels
// already read loaded.
int32_t LutFile::readColorLut(const char* path, LutChannel* red, LutChannel* green, LutChannel* blue) {
    const struct {
        LutChannel* channel;
        const char* section;
    } channels[] = {{red, "[red]"}, {green, "[green]"}, {blue, "[blue]"}};
    for (const auto& entry : channels) {
        if (const int32_t result = readChannel(path, entry.channel, entry.section); result != 0) {
            return result;
        }
    }
    return 0;
}

// Here the caller's number is the count of entries to read and no count is taken from the file; a
// negative number fails before the file is opened.
int32_t LutFile::readKneeChannel(const char* path, KneeLutChannel* channel, const char* section) {
    if (channel == nullptr) {
        return -1;
    }
    freeValues(channel);
    if (channel->number < 0 || !openForRead(path, true)) {
        return -1;
    }
    channel->values = new (std::nothrow) double[static_cast<size_t>(channel->number)]();
    if (channel->values == nullptr) {
        return -1;
    }
    const auto count = static_cast<uint32_t>(channel->number);
    if (readDoubleValues(channel->values, count, ValueSeparator, section) != count) {
        freeValues(channel);
        return -1;
    }
    return 0;
}

int32_t LutFile::readColorKneeLut(const char* path, KneeLutChannel* red, KneeLutChannel* green, KneeLutChannel* blue) {
    const struct {
        KneeLutChannel* channel;
        const char* section;
    } channels[] = {{red, "[red]"}, {green, "[green]"}, {blue, "[blue]"}};
    for (const auto& entry : channels) {
        if (const int32_t result = readKneeChannel(path, entry.channel, entry.section); result != 0) {
            return result;
        }
    }
    return 0;
}
