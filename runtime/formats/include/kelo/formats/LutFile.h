// Lookup-table files: the gray and colour LUT formats (v1.1), the knee-LUT
// formats (v1.0 single channel, v1.1 red/green/blue) and the raw format.
//
// On disk every line ends with CR LF; the readers take CR LF as one line end
// and read lines in pieces of at most 255 characters. Numbers are written and
// read with the bytes of the "C" locale whatever locale the host has set.
//
// A caller makes one LutFile per load or save and closes it on every path
// (close() or the destructor). Results: 0 success, -1 failure.
//
// Value arrays: the readers release the array a channel holds (freeLutValues)
// and give it a new one allocated with new[]; the caller releases it with
// freeLutValues (or delete[]). The writers only read the arrays.
//
// Element counts read from a file are bounded by the caller: readChannel
// treats the channel's nrOfElements on entry as the size of the caller's
// table and reads at most that many entries; a count in the file that is
// missing, zero, negative or no number at all is a format error (-1), and so
// is a channel whose value lines do not supply every entry it is to read,
// each with a number (a cut or foreign file, or a line such as "1,abc;", must
// not load as a table of zeros).
//
// Only regular files are read, and at most MaxFileBytes of them: a device
// or a file that never ends fails like an unreadable one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

template <typename Value> struct LutChannelOf {
    Value* values = nullptr;
    int32_t id = 0;
    uint32_t nrOfElements = 0;
    int32_t format = 0;
    int32_t number = 0; // knee LUTs: the count of values
};
// Integer LUT channel (gray, colour and raw files).
using LutChannel = LutChannelOf<int32_t>;
// Knee-LUT channel: double values, `number` of them.
using KneeLutChannel = LutChannelOf<double>;

template <typename Value> void freeLutValues(LutChannelOf<Value>& channel) {
    delete[] channel.values;
    channel.values = nullptr;
}

class LutFile {
  public:
    static constexpr int ValueSize = 256;
    // The largest file the applets write: 16384 entries in each of three
    // colours, one line each; the widest line is a knee value: a five-digit
    // index, ",", up to 24 characters of "%.12f", ";" and CR LF. The
    // headers add a few hundred bytes. The cap leaves more than twice that.
    static constexpr size_t LargestTableBytes = size_t{16384} * 3 * (5 + 1 + 24 + 1 + 2) + 4096;
    static constexpr size_t MaxFileBytes = size_t{4} << 20;
    static_assert(MaxFileBytes >= 2 * LargestTableBytes);

    LutFile() = default;
    ~LutFile();
    LutFile(const LutFile&) = delete;
    LutFile& operator=(const LutFile&) = delete;

    // Flush and close when a stream is open. 0, or -1 when flushing or
    // closing failed (the written file is then incomplete).
    int32_t close();

    // The path opens for reading and is not a directory.
    static bool exists(const char* path);
    // A LUT file may have any name.
    static bool checkFileType(const char* path) { return path != nullptr; }
    bool openForWrite(const char* path);
    // Read only: the file is read once, bounded, and searched in memory.
    bool openForRead(const char* path, bool readOnly);

    int32_t writeText(const char* text);
    int32_t writeLine(const char* first, const char* second, const char* separator);
    int32_t writeIntKeyLine(const char* key, int32_t value, const char* separator);
    int32_t writeDoubleKeyLine(const char* key, double value, const char* separator);
    int32_t writeIndexIntLine(int64_t index, int32_t value, const char* separator);
    int32_t writeIndexDoubleLine(int64_t index, double value, const char* separator);

    // Writers: 0, or -1 when the file cannot be created or a write failed.
    // They leave the stream open; close() reports a failed final flush.
    int32_t writeGrayLut(const char* path, const LutChannel& gray);
    int32_t writeColorLut(const char* path, const LutChannel& red, const LutChannel& green, const LutChannel& blue);
    int32_t writeKneeLut(const char* path, const KneeLutChannel& channel, const char* text);
    int32_t writeColorKneeLut(const char* path, const KneeLutChannel& red, const KneeLutChannel& green,
                              const KneeLutChannel& blue);
    int32_t writeRawLut(const char* path, const char* header, const int32_t* values, uint32_t count);

    // The value of the first line of the file that holds the key; "Error"
    // when there is none. The destination holds ValueSize bytes.
    void findKeyValue(const char* key, char* destination, const char* delimiters);
    // Store the value (0 when missing); 0, or -1 when the key is missing.
    int32_t readIntKey(const char* key, int32_t* value, const char* delimiters);
    int32_t readDoubleKey(const char* key, double* value, const char* delimiters);
    // Fill up to count entries from the value lines at or after the section
    // line; entries without a line keep their content. The number of entries
    // found: the search stops at a value line that holds no number.
    uint32_t readIntValues(int32_t* destination, uint32_t count, const char* separator, const char* section);
    uint32_t readDoubleValues(double* destination, uint32_t count, const char* separator, const char* section);

    // Readers: 0, or -1 when the file cannot be opened, its element count is
    // missing or unusable, or an entry has no value line (the channel then
    // holds no values).
    int32_t readChannel(const char* path, LutChannel* channel, const char* section);
    int32_t readColorLut(const char* path, LutChannel* red, LutChannel* green, LutChannel* blue);
    // Reads channel->number values (the caller's count; a negative one is -1).
    int32_t readKneeChannel(const char* path, KneeLutChannel* channel, const char* section);
    int32_t readColorKneeLut(const char* path, KneeLutChannel* red, KneeLutChannel* green, KneeLutChannel* blue);

    std::FILE* file = nullptr;

  private:
    int32_t finishLine(int32_t result);
    int32_t writeChannelBody(const LutChannel& channel);
    template <typename Value>
    uint32_t readValues(Value* destination, uint32_t count, const char* separator, const char* section);
    bool writeError = false;
    // What a read-only stream reads from.
    std::string contents;
};
