/*
 * Keeps each camera's cached lookup tables and the design's lookup-table banks in step. Every path
 * that changes the tables (a computed processing curve, a loaded file, a single entry or a slice)
 * first checks its input, then changes the cache, then writes the banks. If a bank write throws,
 * it puts back the cached values and rewrites the banks already written before rethrowing. The
 * type, file and processing setters run through applySetter, storing the new cached value before
 * calling applyProcessing or loadLookupTableFile, which act only when the cached type matches.
 * Processing curves are shared between callers through a small locked cache keyed by their inputs.
 */
#include <features/lut/LookupTable.h>

#include <features/families/ComposedApplet.h>

#include <features/framework/ParameterRanges.h>
#include <features/framework/SetterFrame.h>
#include <features/maths/GammaLut.h>
#include <features/vocabulary/ParameterIds.h>

#include <kelo/applet/QvParameters.h>
#include <kelo/formats/LutFile.h>
#include <kelo/support/SafeFiles.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

namespace kelo::features {

namespace {

// The custom file's node id: setLookupTableType makes it read-only while the type is processing
// and read/write otherwise.
constexpr int32_t kLutCustomFileId = 300000;
// The configuration key the custom file name is saved under.
constexpr std::string_view kLutCustomFileKey = nameOf(Param::FG_LUT_CUSTOM_FILE);
// Gain, gamma, offset, invert: writable only with the "Processor" type.
constexpr int32_t kProcessingIds[] = {300002, 300003, 300004, 300005};

// Every size, depth, colour count and bank count below comes from the applet's profile, read
// through here.
const LookupTableProfile& profileOf(const Applet& applet) {
    return applet.profile.lookupTable;
}

// The banks' roles run bank by bank, red, green, blue; a gray design's one
// colour takes them in that order too.
int32_t bankId(const Applet& applet, const Camera& camera, int32_t bank, int32_t colour) {
    // Example with three colours: bank 2, colour 1 is role first + 2 * 3 + 1 = first + 7; with one
    // colour, bank 2 is first + 2.
    const auto first = static_cast<int32_t>(CameraQv::ProcessN_LookupTable_R_0_LUTcontent);
    return applet.cameraQvId(camera.index,
                             static_cast<CameraQv>(first + bank * profileOf(applet).colourCount + colour));
}

void writeBank(kelo::core::FgQvWrapper& wrapper, int32_t id, const void* record, uint32_t dma, int32_t valueType) {
    kelo::applet::writeQvById(wrapper, id, record, dma, valueType, true);
}

// Best effort: the failure being reported is the one that made us restore.
void restoreBank(kelo::core::FgQvWrapper& wrapper, int32_t id, const void* record, uint32_t dma, int32_t valueType) {
    kelo::applet::writeQvById(wrapper, id, record, dma, valueType, false);
}

// A refusal of the array setters, which keep their own roll-back of banks.
bool failed(bool throwOnError, int32_t code) {
    // Throws the code itself as an int32_t when the caller asked for exceptions; otherwise the
    // setter just reports false.
    if (throwOnError) {
        throw code;
    }
    return false;
}

using kelo::features::refuse;
using kelo::features::Rollback;

using kelo::features::applySetter;

} // namespace

std::span<int32_t> lookupTableOf(const Camera& camera, int32_t colour) {
    ProcessCache& cache = camera.state.cache;
    switch (colour) {
    // Any colour other than 0 and 1 selects blue.
    case 0:
        return cache.lookupTable().FG_LUT_VALUE_RED;
    case 1:
        return cache.lookupTable().FG_LUT_VALUE_GREEN;
    default:
        return cache.lookupTable().FG_LUT_VALUE_BLUE;
    }
}

// A gray file's one channel has the id 3; colour channels are numbered from 0.
static int32_t channelId(const Applet& applet, int32_t colour) {
    return profileOf(applet).colourCount == 1 ? 3 : colour;
}

// Copies only the first colourCount tables; the other vectors stay empty, and writeAllBanks
// restores only that many.
static std::array<std::vector<int32_t>, kMaxLutColours> snapshot(Applet& applet, const Camera& camera) {
    std::array<std::vector<int32_t>, kMaxLutColours> copy;
    for (int32_t colour = 0; colour < profileOf(applet).colourCount; ++colour) {
        copy[colour].assign(lookupTableOf(camera, colour).begin(), lookupTableOf(camera, colour).end());
    }
    return copy;
}

static void writeAllBanks(Applet& applet, const Camera& camera,
                          const std::array<std::vector<int32_t>, kMaxLutColours>& previous) {
    const int32_t bankCount = profileOf(applet).bankCount;
    const int32_t colours = profileOf(applet).colourCount;
    // Counts the bank writes that succeeded, in bank-major order, so the catch knows which roles
    // to rewrite.
    int32_t written = 0;
    try {
        for (int32_t bank = 0; bank < bankCount; ++bank) {
            for (int32_t colour = 0; colour < colours; ++colour) {
                FieldAccess record{2, 0, profileOf(applet).entryCount, lookupTableOf(camera, colour).data()};
                writeBank(applet, bankId(applet, camera, bank, colour), &record, camera.dma, FG_TYPE_FIELD_ACCESS);
                ++written;
            }
        }
    } catch (int32_t) {
        // The cache is restored first because the restore writes below send the cached tables'
        // data, which must already hold the previous values.
        for (int32_t colour = 0; colour < colours; ++colour) {
            std::copy(previous[colour].begin(), previous[colour].end(), lookupTableOf(camera, colour).begin());
        }
        // Each done maps back to its bank and colour: with three colours, done = 4 is bank 1,
        // colour 1. The write that failed is not counted, so it is not rewritten.
        for (int32_t done = 0; done < written; ++done) {
            const int32_t colour = done % colours;
            FieldAccess record{2, 0, profileOf(applet).entryCount, lookupTableOf(camera, colour).data()};
            restoreBank(applet, bankId(applet, camera, done / colours, colour), &record, camera.dma,
                        FG_TYPE_FIELD_ACCESS);
        }
        // Hands the bank write's error on to the caller once cache and written banks are back.
        throw;
    }
}

namespace {

// Everything a processing curve is computed from: the table's size and
// depths and the four processing values (compared bit for bit).
struct ProcessingCurveInputs {
    size_t entries = 0;
    uint32_t bitsIn = 0;
    uint32_t bitsOut = 0;
    double gain = 0.0;
    double gamma = 0.0;
    double offset = 0.0;
    int32_t invert = 0;

    bool operator==(const ProcessingCurveInputs& other) const {
        // Comparing bits makes a NaN match itself and tells 0.0 from -0.0, so each distinct set of
        // inputs has one stored curve.
        const auto same = [](double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); };
        return entries == other.entries && bitsIn == other.bitsIn && bitsOut == other.bitsOut &&
               same(gain, other.gain) && same(gamma, other.gamma) && same(offset, other.offset) &&
               invert == other.invert;
    }
};

// The curves computed last, by their inputs, shared by every wrapper of the
// process: each start computes its cameras' default curve, one pow call per
// entry, and most starts and loads ask for a curve computed before.
class ProcessingCurves {
  public:
    using Curve = std::shared_ptr<const std::vector<int32_t>>;

    // Looks up under the lock, computes with the lock released so a long pow loop does not block
    // other callers, then stores under the lock again. Two callers missing on the same inputs may
    // both compute and both store.
    Curve curve(const ProcessingCurveInputs& inputs) {
        {
            std::lock_guard lock(mutex_);
            for (const Entry& entry : entries_) {
                if (entry.curve && entry.inputs == inputs) {
                    return entry.curve;
                }
            }
        }
        auto computed = std::make_shared<std::vector<int32_t>>(inputs.entries);
        kelo::features::generateGammaLut(*computed, inputs.bitsIn, inputs.bitsOut, inputs.gain, inputs.gamma,
                                         inputs.offset, inputs.invert);
        std::lock_guard lock(mutex_);
        // Overwrites the slots in turn, so the ninth distinct curve replaces the first.
        entries_[next_] = Entry{inputs, computed};
        next_ = (next_ + 1) % entries_.size();
        // Callers hold the shared_ptr, so an entry evicted while still in use stays alive until
        // they drop it.
        return computed;
    }

  private:
    struct Entry {
        ProcessingCurveInputs inputs;
        Curve curve;
    };
    std::mutex mutex_;
    std::array<Entry, 8> entries_{};
    size_t next_ = 0;
};

// A function-local static, built on first use; the language makes its initialization thread-safe.
ProcessingCurves& processingCurves() {
    static ProcessingCurves curves;
    return curves;
}

ProcessingCurveInputs processingInputsOf(const Applet& applet, const Camera& camera) {
    // Example: bitsIn 10 with a 4096-entry table gives 1024 entries. The shift is capped at 30 so
    // the 64-bit shift stays in range for any profile.
    const ProcessCache& cache = camera.state.cache;
    // The entries the curve gives a value (those past 2^bitsIn keep theirs).
    const size_t entries = static_cast<size_t>(
        std::min<uint64_t>(lookupTableOf(camera, 0).size(), uint64_t{1} << std::min(profileOf(applet).bitsIn, 30u)));
    return ProcessingCurveInputs{entries,
                                 profileOf(applet).bitsIn,
                                 profileOf(applet).bitsOut,
                                 cache.lookupTable().FG_PROCESSING_GAIN,
                                 cache.lookupTable().FG_PROCESSING_GAMMA,
                                 cache.lookupTable().FG_PROCESSING_OFFSET,
                                 cache.lookupTable().FG_PROCESSING_INVERT};
}

} // namespace

void applyProcessing(Applet& applet, const Camera& camera) {
    // Leaves table and banks alone unless the cached type is processing, so a setter must store
    // its new value before calling.
    if (camera.state.cache.lookupTable().FG_LUT_TYPE != LUT_TYPE_PROCESSING) {
        return;
    }
    // Every bank is written even when a load changes none of the curve's
    // inputs: the banks may have been changed on the board since (direct QV
    // access, another program), and after a load the design holds what the
    // file describes.
    const auto previous = snapshot(applet, camera);
    // Every colour gets the same curve.
    const ProcessingCurves::Curve curve = processingCurves().curve(processingInputsOf(applet, camera));
    for (int32_t colour = 0; colour < profileOf(applet).colourCount; ++colour) {
        std::span<int32_t> table = lookupTableOf(camera, colour);
        // A curve shorter than a table leaves that table's later entries as they were.
        std::copy_n(curve->begin(), std::min(curve->size(), table.size()), table.begin());
    }
    // On a failed bank write, writeAllBanks restores the cached tables from previous and rethrows.
    writeAllBanks(applet, camera, previous);
}

void loadLookupTableFile(Applet& applet, const Camera& camera, const std::string& path) {
    // An empty path or a type other than custom leaves tables and banks untouched.
    if (camera.state.cache.lookupTable().FG_LUT_TYPE != LUT_TYPE_CUSTOM || path.empty()) {
        return;
    }
    if (!LutFile::exists(path.c_str())) {
        throw int32_t{FG_ERROR_FILE_MISSING};
    }
    LutFile file;
    std::array<LutChannel, kMaxLutColours> channels{};
    // Frees every channel's values on each way out, including the throws below.
    struct Release {
        std::array<LutChannel, kMaxLutColours>& channels;
        ~Release() {
            for (LutChannel& channel : channels) {
                freeLutValues(channel);
            }
        }
    } release{channels};
    // All colours are read and checked before any cached table changes, so a refused file leaves
    // cache and banks as they were.
    for (int32_t colour = 0; colour < profileOf(applet).colourCount; ++colour) {
        channels[colour].id = channelId(applet, colour);
        // One more than the table lets the reader report a longer file.
        channels[colour].nrOfElements = profileOf(applet).entryCount + (profileOf(applet).fileCountWithinTable ? 1 : 0);
        if (file.readChannel(path.c_str(), &channels[colour], profileOf(applet).sections[colour]) != 0) {
            throw int32_t{FG_ERROR_FILE_WRITE};
        }
        // Example with 1024 entries: the reader is asked for 1025, and a file reporting none, or
        // more than 1024, is refused.
        if (profileOf(applet).fileCountWithinTable &&
            (channels[colour].nrOfElements == 0 || channels[colour].nrOfElements > profileOf(applet).entryCount)) {
            throw int32_t{FG_ERROR_FILE_WRITE};
        }
        // A value the banks cannot hold would reach the design cut to its
        // bits; the file is refused instead.
        for (uint32_t i = 0; i < channels[colour].nrOfElements; ++i) {
            const int32_t value = channels[colour].values[i];
            if (value < 0 || value > profileOf(applet).maxOut()) {
                throw int32_t{FG_ERROR_FILE_WRITE};
            }
        }
    }
    file.close();
    // Taken after validation, just before the cache is overwritten.
    const auto previous = snapshot(applet, camera);
    for (int32_t colour = 0; colour < profileOf(applet).colourCount; ++colour) {
        // Copies at most entryCount values; a shorter file leaves the later entries as they were.
        const uint32_t count = std::min(channels[colour].nrOfElements, profileOf(applet).entryCount);
        std::copy(channels[colour].values, channels[colour].values + count, lookupTableOf(camera, colour).begin());
    }
    writeAllBanks(applet, camera, previous);
}

void saveLookupTableFile(Applet& applet, const Camera& camera, const std::string& path) {
    if (path.empty()) {
        return;
    }
    // replaceFile receives the writing step as a callback on a temporary name; a false result from
    // it is reported as the file-write error.
    const bool saved = kelo::support::replaceFile(path.c_str(), [&](const char* temporary) {
        LutFile file;
        std::array<LutChannel, kMaxLutColours> channels{};
        for (int32_t colour = 0; colour < profileOf(applet).colourCount; ++colour) {
            // Each channel points at the cached table itself, with entryCount elements and the
            // same channel ids a load reads.
            channels[colour] = LutChannel{lookupTableOf(camera, colour).data(), channelId(applet, colour),
                                          profileOf(applet).entryCount, 0, 0};
        }
        // One colour writes a gray file from channel 0; otherwise the three channels go out in
        // red, green, blue order.
        const int32_t result = profileOf(applet).colourCount == 1
                                   ? file.writeGrayLut(temporary, channels[0])
                                   : file.writeColorLut(temporary, channels[0], channels[1], channels[2]);
        // A failed close also counts as a failed save.
        return result == 0 && file.close() == 0;
    });
    if (!saved) {
        throw int32_t{FG_ERROR_FILE_WRITE};
    }
}

bool setLookupTableEntry(Applet& applet, const Camera& camera, int32_t colour, const IndexedValue* record,
                         bool throwOnError) {
    // The value is compared unsigned, so only 0 to maxOut passes: with bitsOut 8, 256 is refused.
    // The index must be below entryCount.
    if (record == nullptr || record->index >= profileOf(applet).entryCount ||
        record->value > static_cast<uint32_t>(profileOf(applet).maxOut())) {
        return failed(throwOnError, FG_ERROR_VALUE_RANGE);
    }
    int32_t& entry = lookupTableOf(camera, colour)[record->index];
    const int32_t saved = entry;
    // The cache changes before the banks so that, on failure, saved can be put back and sent to
    // the banks already written.
    entry = static_cast<int32_t>(record->value);
    int32_t bank = 0;
    try {
        for (; bank < profileOf(applet).bankCount; ++bank) {
            // The caller's record goes to every bank of the colour; if one throws, bank counts
            // those already done.
            writeBank(applet, bankId(applet, camera, bank, colour), record, camera.dma, FG_TYPE_INDEXED_VALUE);
        }
    } catch (int32_t) {
        entry = saved;
        // The restore record carries the old value at the same index.
        const IndexedValue previous{static_cast<uint32_t>(saved), record->index};
        for (int32_t done = 0; done < bank; ++done) {
            restoreBank(applet, bankId(applet, camera, done, colour), &previous, camera.dma, FG_TYPE_INDEXED_VALUE);
        }
        if (throwOnError) {
            throw;
        }
        return false;
    }
    return true;
}

bool setLookupTableSlice(Applet& applet, const Camera& camera, int32_t colour, const FieldAccess* record,
                         bool throwOnError) {
    const uint32_t size = profileOf(applet).entryCount;
    // The last test avoids overflow in index + count: with 1024 entries, index 1000 and count 30
    // fail because 1000 > 1024 - 30 = 994.
    if (record == nullptr || record->index >= size || record->count > size || record->index > size - record->count) {
        return failed(throwOnError, FG_ERROR_VALUE_RANGE);
    }
    // Only the 32-bit kinds fit the tables; any other kind would reach the
    // design with a cache that knows nothing of it.
    if (record->kind != 1 && record->kind != 2) {
        return failed(throwOnError, FG_ERROR_INVALID_PARAMETER);
    }
    // A count of zero passes even with null data.
    if (record->count > 0 && record->data == nullptr) {
        return failed(throwOnError, FG_ERROR_VALUE_RANGE);
    }
    const auto* values = static_cast<const uint32_t*>(record->data);
    // Every value is checked before the table changes, so a refused slice changes nothing.
    for (uint32_t i = 0; i < record->count; ++i) {
        if (values[i] > static_cast<uint32_t>(profileOf(applet).maxOut())) {
            return failed(throwOnError, FG_ERROR_VALUE_RANGE);
        }
    }
    std::span<int32_t> table = lookupTableOf(camera, colour);
    // Holds just the slice's old values, which both the cache and the banks already written get
    // back.
    std::vector<int32_t> saved(table.begin() + record->index, table.begin() + record->index + record->count);
    std::copy(values, values + record->count, table.begin() + record->index);
    int32_t bank = 0;
    try {
        for (; bank < profileOf(applet).bankCount; ++bank) {
            writeBank(applet, bankId(applet, camera, bank, colour), record, camera.dma, FG_TYPE_FIELD_ACCESS);
        }
    } catch (int32_t) {
        std::copy(saved.begin(), saved.end(), table.begin() + record->index);
        // Same kind and range as the failed write, pointing at the saved values.
        FieldAccess previous{record->kind, record->index, record->count, saved.data()};
        for (int32_t done = 0; done < bank; ++done) {
            restoreBank(applet, bankId(applet, camera, done, colour), &previous, camera.dma, FG_TYPE_FIELD_ACCESS);
        }
        if (throwOnError) {
            throw;
        }
        return false;
    }
    return true;
}

static void setAccess(Applet& applet, const Camera& camera, int32_t id, int32_t access) {
    kelo::features::setNodeAccess(applet.parameterNodeIndex, camera.index, id, access);
}

bool setLookupTableType(Applet& applet, const Camera& camera, int32_t value, bool throwOnError) {
    const bool applied = applySetter(throwOnError, [&](Rollback& rollback) {
        if (value != LUT_TYPE_CUSTOM && value != LUT_TYPE_PROCESSING) {
            refuse();
        }
        // The type goes into the cache first, because loadLookupTableFile and applyProcessing act
        // only when the cached type matches.
        rollback.store(camera.state.cache.lookupTable().FG_LUT_TYPE, value);
        if (value == LUT_TYPE_CUSTOM) {
            // An empty cached path leaves the tables as they were.
            loadLookupTableFile(applet, camera, camera.state.cache.lookupTable().FG_LUT_CUSTOM_FILE);
        } else {
            applyProcessing(applet, camera);
        }
    });
    // Access modes change only after a successful set: the custom file turns read-only under
    // processing, and the four processing values follow processingAccessOf.
    if (applied) {
        const bool processing = value == LUT_TYPE_PROCESSING;
        setAccess(applet, camera, kLutCustomFileId, processing ? PI_ACCESS_RO : PI_ACCESS_RW);
        const int32_t mode = processingAccessOf(applet, camera.state.cache.lookupTable().FG_LUT_ENABLE, value);
        for (int32_t id : kProcessingIds) {
            setAccess(applet, camera, id, mode);
        }
    }
    return applied;
}

bool setLookupTableFile(Applet& applet, const Camera& camera, const char* path, bool throwOnError) {
    return applySetter(throwOnError, [&](Rollback& rollback) {
        kelo::features::requireStoredText(kLutCustomFileKey, path, kMaxLookupTablePathLength);
        rollback.store(camera.state.cache.lookupTable().FG_LUT_CUSTOM_FILE, std::string(path));
        // Under the processing type only the path is cached; it is loaded when the type later
        // switches to custom.
        loadLookupTableFile(applet, camera, camera.state.cache.lookupTable().FG_LUT_CUSTOM_FILE);
    });
}

bool setLookupTableSaveFile(Applet& applet, const Camera& camera, const char* path, bool throwOnError) {
    return applySetter(throwOnError, [&](Rollback& rollback) {
        // Null is refused; an empty path is cached, but saveLookupTableFile writes nothing for it.
        if (path == nullptr) {
            refuse();
        }
        rollback.store(camera.state.cache.lookupTable().FG_LUT_SAVE_FILE, std::string(path));
        saveLookupTableFile(applet, camera, camera.state.cache.lookupTable().FG_LUT_SAVE_FILE);
    });
}

int32_t processingAccessOf(const Applet& applet, int32_t enable, int32_t lutType) {
    return processingAccessOf(profileOf(applet).enableSwitch, enable, lutType);
}

namespace {

// What each processing value's setter takes.
struct ProcessingRange {
    double minimum;
    double maximum;
};

// Any parameter other than offset and gain gets the gamma range.
ProcessingRange processingRange(const Applet& applet, Param parameter) {
    switch (parameter) {
    case Param::FG_PROCESSING_OFFSET:
        return {-kMaxProcessingOffset, kMaxProcessingOffset};
    case Param::FG_PROCESSING_GAIN:
        return {0.0, profileOf(applet).maxProcessingGain};
    default:
        return {-kMaxProcessingGamma, kMaxProcessingGamma};
    }
}

bool setProcessingValue(Applet& applet, const Camera& camera, Param parameter, double& cell, double value,
                        bool throwOnError) {
    return applySetter(throwOnError, [&](Rollback& rollback) {
        const ProcessingRange range = processingRange(applet, parameter);
        kelo::features::requireRange(value, range.minimum, range.maximum);
        // The new value is cached first so the curve is computed from it; with a type other than
        // processing, applyProcessing does nothing and only the value is cached.
        rollback.store(cell, value);
        applyProcessing(applet, camera);
    });
}

// Returns true so processingTakesCachedValue can return its result directly.
bool requireInvert(int32_t value) {
    if (value != 0 && value != 1) {
        refuse();
    }
    return true;
}

} // namespace

bool setProcessingOffset(Applet& applet, const Camera& camera, double value, bool throwOnError) {
    return setProcessingValue(applet, camera, Param::FG_PROCESSING_OFFSET,
                              camera.state.cache.lookupTable().FG_PROCESSING_OFFSET, value, throwOnError);
}

bool setProcessingGain(Applet& applet, const Camera& camera, double value, bool throwOnError) {
    return setProcessingValue(applet, camera, Param::FG_PROCESSING_GAIN,
                              camera.state.cache.lookupTable().FG_PROCESSING_GAIN, value, throwOnError);
}

bool setProcessingGamma(Applet& applet, const Camera& camera, double value, bool throwOnError) {
    return setProcessingValue(applet, camera, Param::FG_PROCESSING_GAMMA,
                              camera.state.cache.lookupTable().FG_PROCESSING_GAMMA, value, throwOnError);
}

bool setProcessingInvert(Applet& applet, const Camera& camera, int32_t value, bool throwOnError) {
    return applySetter(throwOnError, [&](Rollback& rollback) {
        requireInvert(value);
        rollback.store(camera.state.cache.lookupTable().FG_PROCESSING_INVERT, value);
        applyProcessing(applet, camera);
    });
}

// A load caches the processing values for the table type's setter, which
// computes the table from them: each is checked here as its own setter
// checks it, the only check that does not follow the table type.
bool processingTakesCachedValue(const Applet& applet, int32_t id, const KeyValue& value) {
    try {
        if (id == idOf(Param::FG_PROCESSING_INVERT)) {
            return requireInvert(value.integer);
        }
        for (const Param parameter :
             {Param::FG_PROCESSING_OFFSET, Param::FG_PROCESSING_GAIN, Param::FG_PROCESSING_GAMMA}) {
            if (id == idOf(parameter)) {
                double real = value.real;
                const ProcessingRange range = processingRange(applet, parameter);
                kelo::features::requireRange(real, range.minimum, range.maximum);
            }
        }
        // Ids other than the four processing values are taken unchecked.
        return true;
    } catch (int32_t) {
        return false;
    }
}

} // namespace kelo::features
