// The design's description of its own build options, read at start-up from
// text parameters of the design: its debug (inject) points and the inputs of
// its output-format stage.
#pragma once

#include <kelo/core/FgQvWrapper.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kelo::applet {

// Room in the tables; a count read from the design never exceeds it.
inline constexpr int32_t kMaxDesignEntries = 16;
// Debug names and paths keep at most this many bytes, the terminating zero
// included.
inline constexpr size_t kDesignTextFieldSize = 128;

struct DebugEntry {
    int32_t type = 0; // 0 "Inject", 1 "InjectMonitor"
    char name[kDesignTextFieldSize] = {};
    char path[kDesignTextFieldSize] = {};
};

struct OutputFormatInput {
    int32_t formatCode = 0; // the value space of FG_FORMAT
    int32_t bitWidth = 0;   // bits per colour component
    bool converted = false; // goes through a conversion stage
    int32_t trashQvId = 0;  // the conversion stage's trash switch, 0 when not converted
};

struct OutputFormatInputs {
    int32_t inputCount = 0;
    int32_t maxBits = 0;
    std::array<OutputFormatInput, kMaxDesignEntries> inputs{};
};

// One camera's share of the design description. The start values describe
// a design without debug points or output-format inputs, so a description
// that could not be read leaves a consistent block.
struct DesignDescription {
    int32_t debugEntryCount = 0;
    std::array<DebugEntry, kMaxDesignEntries> debugEntries{};
    OutputFormatInputs outputFormatInputs{};
};

struct OutputFormatName {
    const char* text;
    int32_t formatCode;
    int32_t bitWidth;
};

// The format texts the output-format stage may list, matched exactly.
std::span<const OutputFormatName> outputFormatNames();
const OutputFormatName* findOutputFormat(std::string_view text);

// A count or number of the design: decimal digits only, no sign, no blank,
// at most `limit`. Nothing for any other text.
std::optional<int32_t> parseDesignNumber(std::string_view text, int32_t limit);

// Reads the design's texts of one camera. Every failure (a text that cannot
// be read, is malformed or does not fit) is thrown as -2031; what was stored
// before it stays.
class DesignDescriptionReader {
  public:
    // prefix: "Device1_Process0_" for the first camera, ...
    DesignDescriptionReader(kelo::core::FgQvWrapper& wrapper, std::string prefix, uint32_t dma);

    // P + "Debug_Entries", then name, type and path of each entry.
    void readDebugEntries(DesignDescription& description);
    // P + "OutputFormat_FG_FORMAT_NoOfInputs", "..._MaxBits", then each input
    // with its flag and, when converted, the id of its trash switch.
    void readOutputFormatInputs(DesignDescription& description);

    // The text of one design parameter, bounded; throws -2031 on failure.
    std::string readText(const std::string& name);

  private:
    kelo::core::FgQvWrapper& wrapper;
    std::string prefix;
    uint32_t dma;
};

} // namespace kelo::applet
