/*
 * Drives the debug and inject point that a camera's cached source index selects, entirely through
 * the SDK's named parameters. selected turns the cached index into a design entry, idOf builds the
 * full parameter name from the process prefix, the entry's path and a suffix and looks up its id,
 * and read and write pass values through that id on the camera's DMA channel. Each setter runs its
 * body inside applySetter: it checks the value, records the new cache value through the Rollback
 * and then touches the hardware, leaving early through refuse or through the int32_t that
 * failDebugPoint throws. Changing the source redirects every later read and write to another
 * point.
 */
#include <features/modules/DebugInject.h>

#include <features/framework/ParameterRanges.h>
#include <features/framework/SetterFrame.h>
#include <features/vocabulary/ParameterIds.h>

#include <kelo/core/SdkEntryTable.h>

#include <cstring>
#include <string_view>

namespace kelo::features {

namespace {

// The parameter whose access setSource switches between read-only and read-write.
constexpr int32_t kDebugOutEnableId = 900004;
constexpr size_t kNameBufferSize = 2048;
constexpr uint64_t kMaxWritePixel = 0x1FFFFFFFFFFFFFF; // 57 bits
// setInsert accepts only this value; 0 and anything else are refused.
constexpr int32_t kApply = 1;
// The configuration key the debug file name is saved under.
constexpr std::string_view kFileKey = nameOf(Param::FG_DEBUGFILE);

using kelo::applet::refuse;
using kelo::applet::Rollback;

void requireOnOff(int32_t value) {
    if (value != 0 && value != 1) {
        refuse();
    }
}

using kelo::applet::applySetter;

// The design lacks the point's parameter, or the SDK refused the access.
[[noreturn]] void failDebugPoint() {
    throw int32_t{FG_ERROR_LIBRARY};
}

} // namespace

// Checks the index against both the count the design declared and the entries actually held, so
// neither can be overrun; a negative cached source becomes a large unsigned value, e.g. -1 gives
// 4294967295, and so yields nullptr.
const kelo::applet::DebugEntry* DebugInject::selected() const {
    const auto index = static_cast<uint32_t>(cache.source);
    const auto count = static_cast<uint32_t>(design.debugEntryCount);
    if (index >= count || index >= design.debugEntries.size()) {
        return nullptr;
    }
    return &design.debugEntries[index];
}

bool DebugInject::selectedIsMonitor() const {
    const kelo::applet::DebugEntry* entry = selected();
    return entry != nullptr && entry->type == kDebugInjectMonitor;
}

int32_t DebugInject::idOf(const char* suffix) {
    const kelo::applet::DebugEntry* entry = selected();
    if (entry == nullptr) {
        failDebugPoint();
    }
    char name[kNameBufferSize];
    // The path is printed with a precision of its field size, so a path that fills the field
    // without a terminator is still cut at the field's end.
    const int length =
        std::snprintf(name, sizeof name, "%s%.*s%s", prefix, static_cast<int>(sizeof entry->path), entry->path, suffix);
    // A negative length is an encoding error and a length at or beyond the buffer means the name
    // was truncated; both fail rather than look up a shortened name.
    if (length < 0 || static_cast<size_t>(length) >= sizeof name) {
        failDebugPoint();
    }
    const int32_t id = wrapper.sdkGetParameterIdByName(name);
    if (id <= 0) {
        failDebugPoint();
    }
    return id;
}

void DebugInject::write(const char* suffix, const void* value, int32_t valueType) {
    if (wrapper.sdkSetParameterWithType(idOf(suffix), value, dma, valueType) != 0) {
        failDebugPoint();
    }
}

void DebugInject::read(const char* suffix, void* value, int32_t valueType) {
    if (wrapper.sdkGetParameterWithType(idOf(suffix), value, dma, valueType) != 0) {
        failDebugPoint();
    }
}

int32_t DebugInject::readInEnable() {
    uint32_t mode = 0;
    read("_OperationMode", &mode, FG_TYPE_UINT32);
    return static_cast<int32_t>(mode & 1);
}

int32_t DebugInject::readOutEnable() {
    // Only a monitor point has an output enable; for any other point this reports 0 without
    // reading the hardware.
    if (!selectedIsMonitor()) {
        return 0;
    }
    uint32_t mode = 0;
    read("_OperationMode", &mode, FG_TYPE_UINT32);
    return static_cast<int32_t>((mode >> 1) & 1);
}

void DebugInject::setAccess(int32_t id, int32_t access) {
    kelo::applet::setNodeAccess(wrapper.parameterNodeIndex, port, id, access);
}

bool DebugInject::setSource(uint32_t index, bool throwOnError) {
    return applySetter(throwOnError, [&](Rollback& rollback) {
        // Only the points the design described at start-up can be selected.
        if (index >= static_cast<uint32_t>(design.debugEntryCount) || index >= design.debugEntries.size()) {
            refuse();
        }
        rollback.store(cache.source, static_cast<int32_t>(index));
        // A plain inject point makes the output enable read-only and a monitor makes it
        // read-write; any other entry type fails after the cache already holds the new index.
        switch (design.debugEntries[index].type) {
        case kDebugInject:
            setAccess(kDebugOutEnableId, PI_ACCESS_RO);
            break;
        case kDebugInjectMonitor:
            setAccess(kDebugOutEnableId, PI_ACCESS_RW);
            break;
        default:
            failDebugPoint();
        }
    });
}

bool DebugInject::setInEnable(int32_t value, bool throwOnError) {
    return applySetter(throwOnError, [&](Rollback& rollback) {
        requireOnOff(value);
        rollback.store(cache.inEnable, value);
        // The new input bit is combined with the output bit read back from the hardware, so value
        // 1 with the output enabled writes mode 3.
        const auto mode = static_cast<uint32_t>(value) | (static_cast<uint32_t>(readOutEnable()) << 1);
        write("_OperationMode", &mode, FG_TYPE_UINT32);
    });
}

bool DebugInject::setOutEnable(int32_t value, bool throwOnError) {
    return applySetter(throwOnError, [&](Rollback& rollback) {
        requireOnOff(value);
        rollback.store(cache.outEnable, value);
        // For a non-monitor point the value is cached but nothing is written.
        if (!selectedIsMonitor()) {
            return;
        }
        const auto mode = (static_cast<uint32_t>(value) << 1) | static_cast<uint32_t>(readInEnable());
        write("_OperationMode", &mode, FG_TYPE_UINT32);
    });
}

bool DebugInject::setInsert(int32_t value, bool throwOnError) {
    return applySetter(throwOnError, [&](Rollback& rollback) {
        if (value != kApply) {
            refuse();
        }
        rollback.store(cache.insert, value);
        const uint32_t one = 1;
        write("_Insert", &one, FG_TYPE_UINT32);
    });
}

bool DebugInject::setWritePixel(uint64_t value, bool throwOnError) {
    return applySetter(throwOnError, [&](Rollback& rollback) {
        if (value > kMaxWritePixel) {
            refuse();
        }
        rollback.store(cache.writePixel, static_cast<int64_t>(value));
        write("_Inject_WritePixel", &value, FG_TYPE_UINT64);
    });
}

bool DebugInject::setWriteFlag(int32_t value, bool throwOnError) {
    return applySetter(throwOnError, [&](Rollback& rollback) {
        requireOnOff(value);
        rollback.store(cache.writeFlag, value);
        const auto flag = static_cast<uint32_t>(value);
        write("_Inject_WriteFlag", &flag, FG_TYPE_UINT32);
    });
}

bool DebugInject::setFile(const char* name, bool throwOnError) {
    return applySetter(throwOnError, [&](Rollback& rollback) {
        kelo::applet::requireStoredText(kFileKey, name, kMaxFileNameLength);
        rollback.store(cache.file, std::string(name));
        write("_DebugFile", cache.file.c_str(), FG_TYPE_CHAR_BUFFER);
    });
}

bool DebugInject::setSaveConfig(const char* name, bool throwOnError) {
    return applySetter(throwOnError, [&](Rollback& rollback) {
        if (name == nullptr) {
            refuse();
        }
        rollback.store(cache.saveConfig, std::string(name));
        // The save entry is looked up in the SDK entry table at each call; a missing entry, a
        // missing inner handle or a nonzero result all fail with the library error.
        auto save = wrapper.getSdkEntryTable().get<Fg_saveConfig_fn>(kelo::core::SdkEntry::Fg_saveConfig);
        if (save == nullptr || wrapper.getInnerHandle() == nullptr ||
            save(wrapper.getInnerHandle(), cache.saveConfig.c_str()) != 0) {
            failDebugPoint();
        }
    });
}

} // namespace kelo::features
