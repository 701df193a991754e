// The lookup table of one camera: a table per colour in the applet's cache,
// mirrored into several banks of the design, filled from the processing
// values (gain, gamma, offset, invert), from a lookup-table file, or entry by
// entry; and saved to a lookup-table file.
//
// Whenever a bank write fails, the banks already written get their previous
// contents back together with the cached table, so cache and design agree.
#pragma once

#include <features/framework/ConfigurationKeys.h>
#include <features/framework/Handlers.h>

#include <kelo/applet/CameraContext.h>
#include <kelo/core/FgQvWrapper.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kelo::features {

// The family's tables: the lookup table, the processing stage, and the
// table's switch of the designs that have one.
std::span<const HandlerRow> lookupTableHandlers();
std::span<const HandlerRow> processingHandlers();
std::span<const HandlerRow> lookupTableSwitchHandlers();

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

class Applet;
struct CameraState;
using Camera = kelo::applet::Camera<CameraState>;

// The camera's table of a colour (the applet's lookup-table profile gives
// its entries, colours and banks; bank b of colour c is the lookup-table
// role b * colours + c).
std::span<int32_t> lookupTableOf(const Camera& camera, int32_t colour);

// Setters; true when applied (see the throwOnError rule of the setters).
bool setLookupTableEntry(Applet& applet, const Camera& camera, int32_t colour, const IndexedValue* record,
                         bool throwOnError);
bool setLookupTableSlice(Applet& applet, const Camera& camera, int32_t colour, const FieldAccess* record,
                         bool throwOnError);
bool setLookupTableType(Applet& applet, const Camera& camera, int32_t value, bool throwOnError);
bool setLookupTableFile(Applet& applet, const Camera& camera, const char* path, bool throwOnError);
bool setLookupTableSaveFile(Applet& applet, const Camera& camera, const char* path, bool throwOnError);
bool setProcessingOffset(Applet& applet, const Camera& camera, double value, bool throwOnError);
bool setProcessingGain(Applet& applet, const Camera& camera, double value, bool throwOnError);
bool setProcessingGamma(Applet& applet, const Camera& camera, double value, bool throwOnError);
bool setProcessingInvert(Applet& applet, const Camera& camera, int32_t value, bool throwOnError);

// With the type "Processor": computes the tables from the processing values
// and writes every bank.
void applyProcessing(Applet& applet, const Camera& camera);
// With the type "User file" and a path: reads the file's colours into the
// tables and writes every bank. -2076 when the file cannot be opened, -5001
// when it cannot be read or holds a value outside the output range.
void loadLookupTableFile(Applet& applet, const Camera& camera, const std::string& path);
// Writes the cached tables as a colour (or gray) lookup-table file: to a
// temporary file beside it, renamed over the target once complete. An empty
// path writes nothing; -5001 on failure.
void saveLookupTableFile(Applet& applet, const Camera& camera, const std::string& path);

// The access mode of the processing values (offset, gain, gamma, invert) for
// the camera's switch and table type: read/write only with the type
// "Processor" and, where the design has the switch, the table on.
int32_t processingAccessOf(const Applet& applet, int32_t enable, int32_t lutType);
// The same for a caller that knows whether the design has the switch.
inline int32_t processingAccessOf(bool enableSwitch, int32_t enable, int32_t lutType) {
    const bool switchedOn = !enableSwitch || enable == 1;
    return switchedOn && lutType == LUT_TYPE_PROCESSING ? PI_ACCESS_RW : PI_ACCESS_RO;
}

// Whether a processing value a load caches for the table type's setter is
// one its own setter takes (the lookup-table family's check).
bool processingTakesCachedValue(const Applet& applet, int32_t id, const KeyValue& value);

// The processing stage's offset and gamma run from -limit to limit (its
// gain from 0 to the profile's maxProcessingGain).
inline constexpr double kMaxProcessingOffset = 1.0;
inline constexpr double kMaxProcessingGamma = 1000.0;

// Longest file name a setter takes: the configuration file must be able to
// hold it on one line.
inline constexpr size_t kMaxLookupTablePathLength = 200;

} // namespace kelo::features
