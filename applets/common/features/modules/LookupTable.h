// The lookup table of one camera: a table per colour in the applet's cache,
// mirrored into several banks of the design, filled from the processing
// values (gain, gamma, offset, invert), from a lookup-table file, or entry by
// entry; and saved to a lookup-table file.
//
// Whenever a bank write fails, the banks already written get their previous
// contents back together with the cached table, so cache and design agree.
#pragma once

#include <kelo/core/FgQvWrapper.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kelo::features {

inline constexpr int32_t kMaxLutColours = 3;
// Room for eight banks of three colours.
inline constexpr size_t kMaxLutBankIds = 24;
inline constexpr int32_t LUT_TYPE_CUSTOM = 0;
inline constexpr int32_t LUT_TYPE_PROCESSING = 3;

struct LookupTableProfile {
    uint32_t entryCount; // 2^bitsIn
    uint32_t bitsIn;
    uint32_t bitsOut;
    int32_t colourCount; // 3 (red, green, blue) or 1 (gray)
    int32_t bankCount;
    // The section of each colour in a lookup-table file ("[red]", ...).
    std::array<const char*, kMaxLutColours> sections;
    double maxProcessingGain = 16384.0;
    // A file must declare 1 to entryCount elements (-5001 otherwise); without
    // it a longer file fills the table and ignores the rest.
    bool fileCountWithinTable = false;
    // The design switches the table on and off (FG_LUT_ENABLE); the
    // processing values are then writable only while it is on.
    bool enableSwitch = false;

    constexpr int32_t maxOut() const { return static_cast<int32_t>((1u << bitsOut) - 1); }
};

// References into the camera's value cache.
struct LookupTableCache {
    int32_t& type;
    std::string& customFile;
    std::string& saveFile;
    double& offset;
    double& gain;
    double& gamma;
    int32_t& invert;
    std::array<std::span<int32_t>, kMaxLutColours> tables; // entryCount entries each
    // The cached switch where the profile has one, else null.
    const int32_t* enable = nullptr;
};

class LookupTable {
  public:
    // bankIds: the resolved ids of the LUT contents, bank by bank and within
    // a bank colour by colour (bankCount * colourCount entries).
    LookupTable(kelo::core::FgQvWrapper& wrapper, const LookupTableProfile& profile, int32_t port, uint32_t dma,
                std::span<const int32_t> bankIds, const LookupTableCache& cache)
        : wrapper(wrapper), profile(profile), port(port), dma(dma), bankIds(bankIds), cache(cache) {}

    // Setters; true when applied (see the throwOnError rule of the setters).
    bool setValue(int32_t colour, const IndexedValue* record, bool throwOnError);
    bool setSlice(int32_t colour, const FieldAccess* record, bool throwOnError);
    bool setType(int32_t value, bool throwOnError);
    bool setCustomFile(const char* path, bool throwOnError);
    bool setSaveFile(const char* path, bool throwOnError);
    bool setProcessingOffset(double value, bool throwOnError);
    bool setProcessingGain(double value, bool throwOnError);
    bool setProcessingGamma(double value, bool throwOnError);
    bool setProcessingInvert(int32_t value, bool throwOnError);

    // With the type "Processor": computes the tables from the processing
    // values and writes every bank.
    void applyProcessing();
    // With the type "User file" and a path: reads the file's colours into the
    // tables and writes every bank. -2076 when the file cannot be opened,
    // -5001 when it cannot be read or holds a value outside the output range.
    void loadCustomFile(const std::string& path);
    // Writes the cached tables as a colour (or gray) lookup-table file: to a
    // temporary file beside it, renamed over the target once complete. An
    // empty path writes nothing; -5001 on failure.
    void saveFile(const std::string& path);

    // Longest file name a setter takes: the configuration file must be able
    // to hold it on one line.
    static constexpr size_t kMaxPathLength = 200;

  private:
    int32_t bankId(int32_t bank, int32_t colour) const { return bankIds[bank * profile.colourCount + colour]; }
    // Writes every bank of every colour from the cached tables; on a failure
    // restores `previous` into the cache and the banks written so far.
    void writeAllBanks(const std::array<std::vector<int32_t>, kMaxLutColours>& previous);
    std::array<std::vector<int32_t>, kMaxLutColours> snapshot() const;
    int32_t channelId(int32_t colour) const;
    bool setProcessingValue(double& cell, double value, double minimum, double maximum, bool throwOnError);
    void setAccess(int32_t id, int32_t access);

    kelo::core::FgQvWrapper& wrapper;
    const LookupTableProfile& profile;
    int32_t port;
    uint32_t dma;
    std::span<const int32_t> bankIds;
    const LookupTableCache& cache;
};

} // namespace kelo::features
