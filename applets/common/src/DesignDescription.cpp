/*
 * Reads a design's description from its text parameters through the SDK wrapper, with every
 * parameter name built from a prefix. It covers the debug entries and the inputs of the output
 * format stage. Counts are parsed by parseDesignNumber against a limit, and format names are
 * looked up in kOutputFormats. Any failed read, parse or lookup throws a bare int32_t
 * FG_ERROR_LIBRARY, which leaves the description partly filled.
 */
#include <kelo/applet/DesignDescription.h>

#include <kelo/fg_applet.h>

#include <cstring>
#include <memory>

namespace kelo::applet {

namespace {

// Each row holds the name as the design writes it, the SDK format code and the bits per sample, in
// that order.
constexpr OutputFormatName kOutputFormats[] = {
    {"FG_GRAY", 3, 8},      {"FG_GRAY10", 21, 10},  {"FG_GRAY12", 22, 12},  {"FG_GRAY14", 23, 14},
    {"FG_GRAY16", 1, 16},   {"FG_COL24", 2, 8},     {"FG_COL30", 5, 10},    {"FG_COL36", 7, 12},
    {"FG_COL42", 9, 14},    {"FG_COL48", 6, 16},    {"FG_RGBX32", 408, 8},  {"FG_RGBX40", 410, 10},
    {"FG_RGBX48", 412, 12}, {"FG_RGBX56", 414, 14}, {"FG_RGBX64", 416, 16},
};

// The SDK writes a text parameter into the caller's buffer without knowing
// its size; this buffer is larger than any text a design parameter holds,
// and its last byte is forced to zero after the read.
constexpr size_t kReadBufferSize = 4097;
// The largest bit width an output stage can name.
constexpr int32_t kMaxOutputBits = 64;

[[noreturn]] void fail() {
    // The code is thrown as a plain int32_t, so callers must catch that type.
    throw int32_t{FG_ERROR_LIBRARY};
}

void copyField(char (&field)[kDesignTextFieldSize], const std::string& text) {
    // The field also needs room for the terminator. With an 8-byte field, a 7-character text fits
    // and an 8-character one throws.
    if (text.size() >= kDesignTextFieldSize) {
        fail();
    }
    std::memcpy(field, text.c_str(), text.size() + 1);
}

int32_t readCount(DesignDescriptionReader& reader, const std::string& name, int32_t limit) {
    const std::optional<int32_t> count = parseDesignNumber(reader.readText(name), limit);
    if (!count) {
        fail();
    }
    return *count;
}

} // namespace

std::span<const OutputFormatName> outputFormatNames() {
    return kOutputFormats;
}

const OutputFormatName* findOutputFormat(std::string_view text) {
    for (const OutputFormatName& format : kOutputFormats) {
        if (text == format.text) {
            return &format;
        }
    }
    return nullptr;
}

std::optional<int32_t> parseDesignNumber(std::string_view text, int32_t limit) {
    // Nine digits at most keep the value below 1,000,000,000, so the sum below cannot overflow
    // int32_t. Empty text is rejected, and so are signs and spaces by the digit check.
    if (text.empty() || text.size() > 9) {
        return std::nullopt;
    }
    int32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    // The limit is inclusive: "10" with a limit of 10 gives 10, while "11" gives nullopt. Leading
    // zeros are allowed, so "007" is 7.
    if (value > limit) {
        return std::nullopt;
    }
    return value;
}

DesignDescriptionReader::DesignDescriptionReader(kelo::core::FgQvWrapper& wrapper, std::string prefix, uint32_t dma)
    : wrapper(wrapper), prefix(std::move(prefix)), dma(dma) {}

std::string DesignDescriptionReader::readText(const std::string& name) {
    const int32_t id = wrapper.sdkGetParameterIdByName(name.c_str());
    // make_unique<char[]> value-initialises the array, so the buffer starts all zero.
    auto buffer = std::make_unique<char[]>(kReadBufferSize);
    if (wrapper.sdkGetParameterWithType(id, buffer.get(), dma, FG_TYPE_CHAR_BUFFER) != 0) {
        fail();
    }
    // The SDK may fill the whole buffer, so the forced terminator keeps the string conversion in
    // bounds. Any text after the first NUL is dropped.
    buffer[kReadBufferSize - 1] = '\0';
    return std::string(buffer.get());
}

void DesignDescriptionReader::readDebugEntries(DesignDescription& description) {
    // The count is capped at kMaxDesignEntries before it indexes debugEntries. It is stored before
    // the entries are read, so a throw midway leaves a count that covers unfilled entries.
    const int32_t count = readCount(*this, prefix + "Debug_Entries", kMaxDesignEntries);
    description.debugEntryCount = count;
    for (int32_t i = 0; i < count; ++i) {
        DebugEntry& entry = description.debugEntries[static_cast<size_t>(i)];
        const std::string digit = std::to_string(i);
        // Entries are numbered from zero, for example prefix + "Debug_Name0".
        copyField(entry.name, readText(prefix + "Debug_Name" + digit));
        const std::string type = readText(prefix + "Debug_Type" + digit);
        // Only these two exact texts are accepted; any other type text throws.
        if (type == "Inject") {
            entry.type = 0;
        } else if (type == "InjectMonitor") {
            entry.type = 1;
        } else {
            fail();
        }
        copyField(entry.path, readText(prefix + "Debug_Path" + digit));
    }
}

void DesignDescriptionReader::readOutputFormatInputs(DesignDescription& description) {
    OutputFormatInputs& inputs = description.outputFormatInputs;
    const std::string stage = prefix + "OutputFormat_FG_FORMAT_";
    inputs.inputCount = readCount(*this, stage + "NoOfInputs", kMaxDesignEntries);
    // A stage may name at most 64 bits.
    inputs.maxBits = readCount(*this, stage + "MaxBits", kMaxOutputBits);
    for (int32_t i = 0; i < inputs.inputCount; ++i) {
        OutputFormatInput& input = inputs.inputs[static_cast<size_t>(i)];
        const std::string digit = std::to_string(i);
        // The input's text must equal a table name exactly, or the read throws.
        const OutputFormatName* format = findOutputFormat(readText(stage + "Input" + digit));
        if (format == nullptr) {
            fail();
        }
        input.formatCode = format->formatCode;
        input.bitWidth = format->bitWidth;
        // Any flag text that begins with '1' counts as converted, such as "1" or "10". Empty text
        // does not.
        input.converted = readText(stage + "InputFlag" + digit).starts_with('1');
        // Only converted inputs look up the id of their trash parameter; unconverted inputs get 0.
        input.trashQvId =
            input.converted ? wrapper.sdkGetParameterIdByName(
                                  (prefix + "OutputFormat_Convert" + digit + "_VirtualTrash_EnableTrash_Value").c_str())
                            : 0;
    }
}

} // namespace kelo::applet
