/*
 * Keeps a camera's lookup tables in the cache and copies them into every bank of the design,
 * taking the contents from the processing values (gain, gamma, offset, invert), from a
 * lookup-table file, or one entry or slice at a time. The type, file and processing setters run
 * inside applySetter with a Rollback. They first store the new value in the cache, then call
 * applyProcessing or loadCustomFile, which snapshot the tables and hand them to writeAllBanks. A
 * failed bank write puts the snapshot back into the cache and the banks already written, then
 * rethrows so the setter's own rollback also runs. setValue and setSlice keep their own narrower
 * roll-back of the entries they touch.
 */
#include <features/modules/LookupTable.h>

#include <features/framework/ParameterRanges.h>
#include <features/framework/SetterFrame.h>
#include <features/maths/GammaLut.h>
#include <features/vocabulary/ParameterIds.h>

#include <kelo/applet/QvParameters.h>
#include <kelo/formats/LutFile.h>
#include <kelo/support/SafeFiles.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace kelo::features {

namespace {

// The parameter id whose access mode setType switches between read-only and read/write.
constexpr int32_t kLutCustomFileId = 300000;
// The configuration key the custom file name is saved under.
constexpr std::string_view kLutCustomFileKey = nameOf(Param::FG_LUT_CUSTOM_FILE);
// Gain, gamma, offset, invert: writable only with the "Processor" type.
constexpr int32_t kProcessingIds[] = {300002, 300003, 300004, 300005};

// Passes true as the last argument, where restoreBank passes false. writeAllBanks, setValue and
// setSlice catch an int32_t thrown from this call as a failed bank write.
void writeBank(kelo::core::FgQvWrapper& wrapper, int32_t id, const void* record, uint32_t dma, int32_t valueType) {
    kelo::applet::writeQvById(wrapper, id, record, dma, valueType, true);
}

// Best effort: the failure being reported is the one that made us restore.
void restoreBank(kelo::core::FgQvWrapper& wrapper, int32_t id, const void* record, uint32_t dma, int32_t valueType) {
    kelo::applet::writeQvById(wrapper, id, record, dma, valueType, false);
}

// A refusal of the array setters, which keep their own roll-back of banks.
bool failed(bool throwOnError, int32_t code) {
    // With throwOnError the error code travels as an int32_t exception; otherwise the setter just
    // reports false.
    if (throwOnError) {
        throw code;
    }
    return false;
}

using kelo::applet::refuse;
using kelo::applet::Rollback;

using kelo::applet::applySetter;

} // namespace

// A gray file's one channel has the id 3; colour channels are numbered from 0.
int32_t LookupTable::channelId(int32_t colour) const {
    // For example, a gray profile maps colour 0 to channel 3, and a colour profile maps colour 2
    // to channel 2.
    return profile.colourCount == 1 ? 3 : colour;
}

// Copies only the first colourCount tables; the others stay empty vectors, which the restore loops
// never read.
std::array<std::vector<int32_t>, kMaxLutColours> LookupTable::snapshot() const {
    std::array<std::vector<int32_t>, kMaxLutColours> copy;
    for (int32_t colour = 0; colour < profile.colourCount; ++colour) {
        copy[colour].assign(cache.tables[colour].begin(), cache.tables[colour].end());
    }
    return copy;
}

// Writes bank by bank, and within a bank colour by colour. Because of that order, the count of
// writes that succeeded is enough to find each one again.
void LookupTable::writeAllBanks(const std::array<std::vector<int32_t>, kMaxLutColours>& previous) {
    const int32_t bankCount = profile.bankCount;
    const int32_t colours = profile.colourCount;
    int32_t written = 0;
    try {
        for (int32_t bank = 0; bank < bankCount; ++bank) {
            for (int32_t colour = 0; colour < colours; ++colour) {
                // Kind 2 at index 0 with entryCount values sends each whole table in a single
                // write.
                FieldAccess record{2, 0, profile.entryCount, cache.tables[colour].data()};
                writeBank(wrapper, bankId(bank, colour), &record, dma, FG_TYPE_FIELD_ACCESS);
                ++written;
            }
        }
    } catch (int32_t) {
        // The cache is restored first, so the restore writes below send the previous contents and
        // not the new ones.
        for (int32_t colour = 0; colour < colours; ++colour) {
            std::copy(previous[colour].begin(), previous[colour].end(), cache.tables[colour].begin());
        }
        // Example with 3 colours: a failure on bank 1 colour 1 leaves written at 4, so this
        // restores (0,0), (0,1), (0,2) and (1,0). The write that failed is not counted.
        for (int32_t done = 0; done < written; ++done) {
            const int32_t colour = done % colours;
            FieldAccess record{2, 0, profile.entryCount, cache.tables[colour].data()};
            restoreBank(wrapper, bankId(done / colours, colour), &record, dma, FG_TYPE_FIELD_ACCESS);
        }
        // Rethrows so the calling setter's Rollback also restores its cached value.
        throw;
    }
}

void LookupTable::applyProcessing() {
    // Does nothing unless the type is "Processor", so processing setters can store their value
    // while a file drives the table.
    if (cache.type != LUT_TYPE_PROCESSING) {
        return;
    }
    // Taken before any table changes, so writeAllBanks can undo the tables computed here.
    const auto previous = snapshot();
    // Every colour gets the same curve: compute it once, copy it to the others.
    for (int32_t colour = 0; colour < profile.colourCount; ++colour) {
        // The copy is made only when the sizes match; a table of another size gets its own curve
        // from generateGammaLut.
        if (colour > 0 && cache.tables[colour].size() == cache.tables[0].size()) {
            std::copy(cache.tables[0].begin(), cache.tables[0].end(), cache.tables[colour].begin());
        } else {
            kelo::applet::generateGammaLut(cache.tables[colour], profile.bitsIn, profile.bitsOut, cache.gain,
                                           cache.gamma, cache.offset, cache.invert);
        }
    }
    writeAllBanks(previous);
}

void LookupTable::loadCustomFile(const std::string& path) {
    // An empty path keeps the tables and banks unchanged; setCustomFile relies on this when no
    // file is named yet.
    if (cache.type != LUT_TYPE_CUSTOM || path.empty()) {
        return;
    }
    if (!LutFile::exists(path.c_str())) {
        throw int32_t{FG_ERROR_FILE_MISSING};
    }
    LutFile file;
    std::array<LutChannel, kMaxLutColours> channels{};
    // Frees every channel's values on each exit from the function, including each throw below.
    struct Release {
        std::array<LutChannel, kMaxLutColours>& channels;
        ~Release() {
            for (LutChannel& channel : channels) {
                freeLutValues(channel);
            }
        }
    } release{channels};
    for (int32_t colour = 0; colour < profile.colourCount; ++colour) {
        channels[colour].id = channelId(colour);
        // One more than the table lets the reader report a longer file.
        channels[colour].nrOfElements = profile.entryCount + (profile.fileCountWithinTable ? 1 : 0);
        if (file.readChannel(path.c_str(), &channels[colour], profile.sections[colour]) != 0) {
            throw int32_t{FG_ERROR_FILE_WRITE};
        }
        if (profile.fileCountWithinTable &&
            (channels[colour].nrOfElements == 0 || channels[colour].nrOfElements > profile.entryCount)) {
            throw int32_t{FG_ERROR_FILE_WRITE};
        }
        // A value the banks cannot hold would reach the design cut to its
        // bits; the file is refused instead.
        for (uint32_t i = 0; i < channels[colour].nrOfElements; ++i) {
            const int32_t value = channels[colour].values[i];
            if (value < 0 || value > profile.maxOut()) {
                throw int32_t{FG_ERROR_FILE_WRITE};
            }
        }
    }
    // The file is closed before the tables change.
    file.close();
    const auto previous = snapshot();
    for (int32_t colour = 0; colour < profile.colourCount; ++colour) {
        // Without the count check a shorter file replaces only its own entries. For example, 512
        // values fill entries 0 to 511, and the rest keep their previous contents.
        const uint32_t count = std::min(channels[colour].nrOfElements, profile.entryCount);
        std::copy(channels[colour].values, channels[colour].values + count, cache.tables[colour].begin());
    }
    writeAllBanks(previous);
}

// An empty path returns before any file is touched.
void LookupTable::saveFile(const std::string& path) {
    if (path.empty()) {
        return;
    }
    // The lambda writes into the temporary path that replaceFile provides. It reports success only
    // if both the write and the close return 0.
    const bool saved = kelo::support::replaceFile(path.c_str(), [this](const char* temporary) {
        LutFile file;
        std::array<LutChannel, kMaxLutColours> channels{};
        for (int32_t colour = 0; colour < profile.colourCount; ++colour) {
            // The channels point straight at the cached tables; nothing is read or copied here.
            channels[colour] = LutChannel{cache.tables[colour].data(), channelId(colour), profile.entryCount, 0, 0};
        }
        // A gray profile writes its single channel. A colour profile writes all three, so
        // colourCount is assumed to be 1 or 3.
        const int32_t result = profile.colourCount == 1
                                   ? file.writeGrayLut(temporary, channels[0])
                                   : file.writeColorLut(temporary, channels[0], channels[1], channels[2]);
        return result == 0 && file.close() == 0;
    });
    if (!saved) {
        throw int32_t{FG_ERROR_FILE_WRITE};
    }
}

// The cache entry changes first and the record goes unchanged to every bank. The first failing
// bank ends the loop.
bool LookupTable::setValue(int32_t colour, const IndexedValue* record, bool throwOnError) {
    // Example: with bitsOut 12, maxOut is 4095, so a value of 4096 or an index at or above
    // entryCount is refused before any write.
    if (record == nullptr || record->index >= profile.entryCount ||
        record->value > static_cast<uint32_t>(profile.maxOut())) {
        return failed(throwOnError, FG_ERROR_VALUE_RANGE);
    }
    int32_t& entry = cache.tables[colour][record->index];
    const int32_t saved = entry;
    entry = static_cast<int32_t>(record->value);
    int32_t bank = 0;
    try {
        for (; bank < profile.bankCount; ++bank) {
            writeBank(wrapper, bankId(bank, colour), record, dma, FG_TYPE_INDEXED_VALUE);
        }
    } catch (int32_t) {
        // bank holds the number of banks written successfully, so only those get the old value
        // back.
        entry = saved;
        const IndexedValue previous{static_cast<uint32_t>(saved), record->index};
        for (int32_t done = 0; done < bank; ++done) {
            restoreBank(wrapper, bankId(done, colour), &previous, dma, FG_TYPE_INDEXED_VALUE);
        }
        if (throwOnError) {
            throw;
        }
        return false;
    }
    return true;
}

// Checks that the slice fits the table, that it has a 32-bit kind, that the data is present and
// that every value is in range, all before anything is written.
bool LookupTable::setSlice(int32_t colour, const FieldAccess* record, bool throwOnError) {
    const uint32_t size = profile.entryCount;
    // Written as index > size - count so that index + count cannot overflow. Example: size 1024,
    // index 1000, count 30 gives 1000 > 994, so the slice is refused.
    if (record == nullptr || record->index >= size || record->count > size || record->index > size - record->count) {
        return failed(throwOnError, FG_ERROR_VALUE_RANGE);
    }
    // Only the 32-bit kinds fit the tables; any other kind would reach the
    // design with a cache that knows nothing of it.
    if (record->kind != 1 && record->kind != 2) {
        return failed(throwOnError, FG_ERROR_INVALID_PARAMETER);
    }
    // A slice of zero entries may have null data; it writes nothing to the cache.
    if (record->count > 0 && record->data == nullptr) {
        return failed(throwOnError, FG_ERROR_VALUE_RANGE);
    }
    const auto* values = static_cast<const uint32_t*>(record->data);
    for (uint32_t i = 0; i < record->count; ++i) {
        if (values[i] > static_cast<uint32_t>(profile.maxOut())) {
            return failed(throwOnError, FG_ERROR_VALUE_RANGE);
        }
    }
    std::span<int32_t> table = cache.tables[colour];
    // Keeps only the entries being overwritten; these are restored into the cache and the banks if
    // a write fails.
    std::vector<int32_t> saved(table.begin() + record->index, table.begin() + record->index + record->count);
    std::copy(values, values + record->count, table.begin() + record->index);
    int32_t bank = 0;
    try {
        for (; bank < profile.bankCount; ++bank) {
            writeBank(wrapper, bankId(bank, colour), record, dma, FG_TYPE_FIELD_ACCESS);
        }
    } catch (int32_t) {
        std::copy(saved.begin(), saved.end(), table.begin() + record->index);
        // The restore uses the same kind, index and count as the failed record, but points at the
        // saved values.
        FieldAccess previous{record->kind, record->index, record->count, saved.data()};
        for (int32_t done = 0; done < bank; ++done) {
            restoreBank(wrapper, bankId(done, colour), &previous, dma, FG_TYPE_FIELD_ACCESS);
        }
        if (throwOnError) {
            throw;
        }
        return false;
    }
    return true;
}

void LookupTable::setAccess(int32_t id, int32_t access) {
    // Changes the access mode of the parameter node for this camera's port.
    kelo::applet::setNodeAccess(wrapper.parameterNodeIndex, port, id, access);
}

bool LookupTable::setType(int32_t value, bool throwOnError) {
    const bool applied = applySetter(throwOnError, [&](Rollback& rollback) {
        // Only the two supported table sources are accepted.
        if (value != LUT_TYPE_CUSTOM && value != LUT_TYPE_PROCESSING) {
            refuse();
        }
        // loadCustomFile and applyProcessing both check cache.type, so the new type must be in the
        // cache before they run.
        rollback.store(cache.type, value);
        if (value == LUT_TYPE_CUSTOM) {
            loadCustomFile(cache.customFile);
        } else {
            applyProcessing();
        }
    });
    // Access modes change only after the banks were written, so a refused type leaves the modes as
    // they were.
    if (applied) {
        const bool processing = value == LUT_TYPE_PROCESSING;
        setAccess(kLutCustomFileId, processing ? PI_ACCESS_RO : PI_ACCESS_RW);
        // A profile without an enable switch counts as switched on. This matches
        // processingAccessOf for the designs that have one.
        const bool switchedOn = cache.enable == nullptr || *cache.enable == 1;
        for (int32_t id : kProcessingIds) {
            setAccess(id, processing && switchedOn ? PI_ACCESS_RW : PI_ACCESS_RO);
        }
    }
    return applied;
}

bool LookupTable::setCustomFile(const char* path, bool throwOnError) {
    return applySetter(throwOnError, [&](Rollback& rollback) {
        // Enforces kMaxPathLength on the path before anything is stored.
        kelo::applet::requireStoredText(kLutCustomFileKey, path, kMaxPathLength);
        rollback.store(cache.customFile, std::string(path));
        // Loads the file only while the type is "User file". Under "Processor" the name is just
        // remembered for later.
        loadCustomFile(cache.customFile);
    });
}

bool LookupTable::setSaveFile(const char* path, bool throwOnError) {
    return applySetter(throwOnError, [&](Rollback& rollback) {
        if (path == nullptr) {
            // A null path is refused; an empty one is stored, and saveFile then writes nothing.
            refuse();
        }
        rollback.store(cache.saveFile, std::string(path));
        saveFile(cache.saveFile);
    });
}

bool LookupTable::setProcessingValue(double& cell, double value, double minimum, double maximum, bool throwOnError) {
    return applySetter(throwOnError, [&](Rollback& rollback) {
        // Checks the range before the cache changes, so a refused value leaves the tables
        // untouched.
        kelo::applet::requireRange(value, minimum, maximum);
        rollback.store(cell, value);
        applyProcessing();
    });
}

bool LookupTable::setProcessingOffset(double value, bool throwOnError) {
    // Each processing value has its own range. Offset accepts -1 to 1, gain 0 to the profile's
    // maxProcessingGain, and gamma -1000 to 1000.
    return setProcessingValue(cache.offset, value, -1.0, 1.0, throwOnError);
}

bool LookupTable::setProcessingGain(double value, bool throwOnError) {
    return setProcessingValue(cache.gain, value, 0.0, profile.maxProcessingGain, throwOnError);
}

bool LookupTable::setProcessingGamma(double value, bool throwOnError) {
    return setProcessingValue(cache.gamma, value, -1000.0, 1000.0, throwOnError);
}

bool LookupTable::setProcessingInvert(int32_t value, bool throwOnError) {
    return applySetter(throwOnError, [&](Rollback& rollback) {
        // Invert accepts only 0 and 1.
        if (value != 0 && value != 1) {
            refuse();
        }
        rollback.store(cache.invert, value);
        applyProcessing();
    });
}

} // namespace kelo::features
