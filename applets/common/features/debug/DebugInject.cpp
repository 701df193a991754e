/*
 * Drives a camera's debug and inject points: one entry from the design's description is selected,
 * and it is reached through SDK parameters whose names join the camera's process prefix, the
 * entry's path and a suffix. Each setter runs inside applySetter: it checks its value with
 * refuse(), stores the new cell through Rollback, then writes the point, so a failed write leaves
 * the cached cell as it was. FG_DEBUGSOURCE picks the point, and every other setter and reader
 * resolves it afresh from that cached index. The input and output enables share one operation-mode
 * word, with bit 0 for input and bit 1 for output. startDebugPoints caps the source's range once
 * the design has been read, and updateDebugRange bounds the observed pixel.
 */
#include <features/debug/DebugInject.h>

#include <features/families/ComposedApplet.h>

#include <features/framework/CameraAccess.h>
#include <features/framework/ParameterRanges.h>
#include <features/framework/SetterFrame.h>
#include <features/vocabulary/ParameterIds.h>

#include <kelo/core/SdkEntryTable.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace kelo::features {

namespace {

// Id of the node whose access setDebugSource switches according to the selected point's type.
constexpr int32_t kDebugOutEnableId = 900004;
// Room for prefix, path and suffix. pointId refuses a name that would not fit instead of using a
// truncated one.
constexpr size_t kNameBufferSize = 2048;
// FG_DEBUGINSERT accepts only this value; each accepted set writes 1 to the point's _Insert.
constexpr int32_t kApply = 1;
// The configuration key the debug file name is saved under.
constexpr std::string_view kFileKey = nameOf(Param::FG_DEBUGFILE);

using kelo::features::refuse;
using kelo::features::Rollback;

// Shared check for the one-bit cells. A value of 2 is refused, as the test expects.
void requireOnOff(int32_t value) {
    if (value != 0 && value != 1) {
        refuse();
    }
}

using kelo::features::applySetter;

// The design lacks the point's parameter, or the SDK refused the access.
[[noreturn]] void failDebugPoint() {
    throw int32_t{FG_ERROR_LIBRARY};
}

// The cached source is cast to unsigned, so a negative value becomes large and fails the bound.
// Checking both the described count and the vector size keeps the index inside storage even if the
// two disagree.
const kelo::applet::DebugEntry* selected(const Camera& camera) {
    const kelo::applet::DesignDescription& design = camera.state.design;
    const auto index = static_cast<uint32_t>(camera.state.cache.debug().FG_DEBUGSOURCE);
    const auto count = static_cast<uint32_t>(design.debugEntryCount);
    if (index >= count || index >= design.debugEntries.size()) {
        return nullptr;
    }
    return &design.debugEntries[index];
}

bool selectedIsMonitor(const Camera& camera) {
    const kelo::applet::DebugEntry* entry = selected(camera);
    return entry != nullptr && entry->type == kDebugInjectMonitor;
}

// Throws on a missing selection, a truncated name or an id of 0 or below, so no write goes to an
// unresolved parameter.
int32_t pointId(Applet& applet, const Camera& camera, const char* suffix) {
    const kelo::applet::DebugEntry* entry = selected(camera);
    if (entry == nullptr) {
        failDebugPoint();
    }
    char name[kNameBufferSize];
    const int length =
        std::snprintf(name, sizeof name, "%s%.*s%s", applet.processPrefixes[static_cast<size_t>(camera.index)].c_str(),
                      static_cast<int>(sizeof entry->path), entry->path, suffix);
    // snprintf returns the length it needed; a length at or past the buffer size means the name
    // was cut.
    if (length < 0 || static_cast<size_t>(length) >= sizeof name) {
        failDebugPoint();
    }
    const int32_t id = applet.sdkGetParameterIdByName(name);
    if (id <= 0) {
        failDebugPoint();
    }
    return id;
}

void write(Applet& applet, const Camera& camera, const char* suffix, const void* value, int32_t valueType) {
    if (applet.sdkSetParameterWithType(pointId(applet, camera, suffix), value, camera.dma, valueType) != 0) {
        failDebugPoint();
    }
}

void read(Applet& applet, const Camera& camera, const char* suffix, void* value, int32_t valueType) {
    if (applet.sdkGetParameterWithType(pointId(applet, camera, suffix), value, camera.dma, valueType) != 0) {
        failDebugPoint();
    }
}

int32_t readInEnable(Applet& applet, const Camera& camera) {
    uint32_t mode = 0;
    // Reads the mode the design holds now, not the cached cell, so a setter keeps whatever the
    // other bit is in hardware.
    read(applet, camera, "_OperationMode", &mode, FG_TYPE_UINT32);
    return static_cast<int32_t>(mode & 1);
}

int32_t readOutEnable(Applet& applet, const Camera& camera) {
    // A point that is not a monitor has no output bit, so the output enable counts as 0 and the
    // mode is not read.
    if (!selectedIsMonitor(camera)) {
        return 0;
    }
    uint32_t mode = 0;
    read(applet, camera, "_OperationMode", &mode, FG_TYPE_UINT32);
    return static_cast<int32_t>((mode >> 1) & 1);
}

void setAccess(Applet& applet, const Camera& camera, int32_t id, int32_t access) {
    kelo::features::setNodeAccess(applet.parameterNodeIndex, camera.index, id, access);
}

} // namespace

void startDebugPoints(Applet& applet, const Camera& camera) {
    // A negative count is clamped to 0 and the count is bounded by storage. Two described points
    // give a maximum of 1; zero points give 0.
    const auto count =
        static_cast<uint32_t>(std::min<size_t>(static_cast<uint32_t>(std::max(camera.state.design.debugEntryCount, 0)),
                                               camera.state.design.debugEntries.size()));
    kelo::features::setIntegerMaximum(
        kelo::features::findNode(applet.parameterNodeIndex, camera.index, idOf(Param::FG_DEBUGSOURCE)),
        count > 0 ? count - 1 : 0);
}

bool setDebugSource(Applet& applet, const Camera& camera, uint32_t index, bool throwOnError) {
    return applySetter(throwOnError, [&](Rollback& rollback) {
        // Only the points the design described at start-up can be selected.
        if (index >= static_cast<uint32_t>(camera.state.design.debugEntryCount) ||
            index >= camera.state.design.debugEntries.size()) {
            refuse();
        }
        rollback.store(camera.state.cache.debug().FG_DEBUGSOURCE, static_cast<int32_t>(index));
        // The selected point's type decides whether output enable is writable. Any other type
        // throws, and the rollback restores the previous source.
        switch (camera.state.design.debugEntries[index].type) {
        case kDebugInject:
            setAccess(applet, camera, kDebugOutEnableId, PI_ACCESS_RO);
            break;
        case kDebugInjectMonitor:
            setAccess(applet, camera, kDebugOutEnableId, PI_ACCESS_RW);
            break;
        default:
            failDebugPoint();
        }
    });
}

bool setDebugInEnable(Applet& applet, const Camera& camera, int32_t value, bool throwOnError) {
    return applySetter(throwOnError, [&](Rollback& rollback) {
        requireOnOff(value);
        rollback.store(camera.state.cache.debug().FG_DEBUGINENABLE, value);
        // For example, value 1 with the design's mode 2 gives 1 | (1 << 1) = 3, which the test
        // expects.
        const auto mode = static_cast<uint32_t>(value) | (static_cast<uint32_t>(readOutEnable(applet, camera)) << 1);
        write(applet, camera, "_OperationMode", &mode, FG_TYPE_UINT32);
    });
}

bool setDebugOutEnable(Applet& applet, const Camera& camera, int32_t value, bool throwOnError) {
    return applySetter(throwOnError, [&](Rollback& rollback) {
        requireOnOff(value);
        rollback.store(camera.state.cache.debug().FG_DEBUGOUTENABLE, value);
        // For an inject point the cell is stored but nothing is written; the test sees no writes.
        if (!selectedIsMonitor(camera)) {
            return;
        }
        // For example, value 0 with the input bit set gives mode 1.
        const auto mode = (static_cast<uint32_t>(value) << 1) | static_cast<uint32_t>(readInEnable(applet, camera));
        write(applet, camera, "_OperationMode", &mode, FG_TYPE_UINT32);
    });
}

bool setDebugInsert(Applet& applet, const Camera& camera, int32_t value, bool throwOnError) {
    return applySetter(throwOnError, [&](Rollback& rollback) {
        if (value != kApply) {
            refuse();
        }
        rollback.store(camera.state.cache.debug().FG_DEBUGINSERT, value);
        const uint32_t one = 1;
        write(applet, camera, "_Insert", &one, FG_TYPE_UINT32);
    });
}

bool setDebugWritePixel(Applet& applet, const Camera& camera, uint64_t value, bool throwOnError) {
    return applySetter(throwOnError, [&](Rollback& rollback) {
        // The same 57-bit limit the tree node carries: 0x200000000000000 is refused.
        if (value > kMaxDebugWritePixel) {
            refuse();
        }
        rollback.store(camera.state.cache.debug().FG_DEBUGWRITEPIXEL, static_cast<int64_t>(value));
        write(applet, camera, "_Inject_WritePixel", &value, FG_TYPE_UINT64);
    });
}

bool setDebugWriteFlag(Applet& applet, const Camera& camera, int32_t value, bool throwOnError) {
    return applySetter(throwOnError, [&](Rollback& rollback) {
        requireOnOff(value);
        rollback.store(camera.state.cache.debug().FG_DEBUGWRITEFLAG, value);
        const auto flag = static_cast<uint32_t>(value);
        write(applet, camera, "_Inject_WriteFlag", &flag, FG_TYPE_UINT32);
    });
}

bool setDebugFile(Applet& applet, const Camera& camera, const char* name, bool throwOnError) {
    return applySetter(throwOnError, [&](Rollback& rollback) {
        // The length is checked against kMaxDebugFileNameLength, so 201 characters are refused.
        kelo::features::requireStoredText(kFileKey, name, kMaxDebugFileNameLength);
        rollback.store(camera.state.cache.debug().FG_DEBUGFILE, std::string(name));
        // The cached copy is written, which keeps the string alive in the cache while the SDK
        // reads it.
        write(applet, camera, "_DebugFile", camera.state.cache.debug().FG_DEBUGFILE.c_str(), FG_TYPE_CHAR_BUFFER);
    });
}

bool setDebugSaveConfig(Applet& applet, const Camera& camera, const char* name, bool throwOnError) {
    return applySetter(throwOnError, [&](Rollback& rollback) {
        // Null is refused before building a std::string from it.
        if (name == nullptr) {
            refuse();
        }
        rollback.store(camera.state.cache.debug().FG_DEBUGSAVECONFIG, std::string(name));
        // The entry is looked up at call time. A missing entry, a missing inner handle or a
        // non-zero result all fail with the debug points' code, and the rollback keeps the earlier
        // name.
        auto save = applet.getSdkEntryTable().get<Fg_saveConfig_fn>(kelo::core::SdkEntry::Fg_saveConfig);
        if (save == nullptr || applet.getInnerHandle() == nullptr ||
            save(applet.getInnerHandle(), camera.state.cache.debug().FG_DEBUGSAVECONFIG.c_str()) != 0) {
            failDebugPoint();
        }
    });
}

const kelo::applet::DebugEntry* selectedDebugEntry(const Camera& camera) {
    const kelo::applet::DesignDescription& design = camera.state.design;
    // Unlike selected(), the count is bounded by kMaxDesignEntries rather than the vector size,
    // and a count of 0 or below yields null.
    const uint32_t selected = u32(camera.state.cache.debug().FG_DEBUGSOURCE);
    const int32_t count = std::min(design.debugEntryCount, kelo::applet::kMaxDesignEntries);
    return count > 0 && selected < u32(count) ? &design.debugEntries[selected] : nullptr;
}

// The maximum the design gives the observed pixel of the selected debug
// point; a point the design's tree does not know keeps the previous bound.
bool updateDebugRange(Applet& applet, const Camera& camera, Param parameter) {
    // false tells the caller this family does not handle the parameter; true means it was handled,
    // even when no bound changed.
    if (parameter != Param::FG_DEBUGOUTPIXEL) {
        return false;
    }
    const kelo::applet::DebugEntry* entry = selectedDebugEntry(camera);
    if (entry == nullptr) {
        return true;
    }
    // An inject point has no observed pixel, so its maximum is 0.
    if (entry->type == 0) {
        setParameterMaximum(applet, camera, Param::FG_DEBUGOUTPIXEL, 0);
        return true;
    }
    if (entry->type != 1) {
        return true;
    }
    char name[2048];
    std::snprintf(name, sizeof name, "%s%.*s%s", applet.processPrefixes[static_cast<size_t>(camera.index)].c_str(),
                  static_cast<int>(kelo::applet::kDesignTextFieldSize), entry->path, "_PixelValue");
    const int32_t id = applet.sdkGetParameterIdByName(name);
    // A name the info tree does not know leaves the previous bound unchanged.
    const ParameterInfoNode* node = kelo::features::findParameterInfoNodeById(applet.sdkGetParameterInfoRoot(), id);
    if (node != nullptr) {
        setParameterMaximum(applet, camera, Param::FG_DEBUGOUTPIXEL, node->v.u32.max);
    }
    return true;
}

} // namespace kelo::features
