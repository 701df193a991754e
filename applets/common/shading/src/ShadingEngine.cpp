/*
 * Keeps the two coefficient buffers (offsets and gains, one byte per pixel of each line) and the
 * automatic path's settings, all under one mutex. A handle made by createHandle points straight at
 * both buffers, so the buffers are allocated once and never moved. The manual path goes
 * createHandle, getAccess, then writeActLine once per line, which turns the handle's pixel entries
 * into buffer bytes, then freeAccess, which sends both buffers to the design. Setters check their
 * range and then store the value; those that also act on the design go through storeAndPutInForce,
 * which puts the old value back if that step fails.
 */
#include "kelo/shading/Shading.h"

#include "kelo/fg_applet.h"

#include <sys/mman.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>

namespace kelo::shading {

namespace {

// Published to each handle as its channel count and used as the stride of the pixel entries in
// writeActLine.
constexpr int32_t kChannels = kShadingChannels;

// Buffers of a megabyte and more are mapped on their own and asked for huge
// pages: the first touch of a full-size buffer costs a quarter of what 4 KiB
// pages cost. A header before the bytes tells release how they were made.
class HeapAllocator final : public ByteAllocator {
  public:
    // Large requests get their own mapping with one extra page in front, so the data stays
    // page-aligned and the header fits in that page's last bytes. For example, a 2 MiB request
    // maps 2 MiB + 4096 bytes and returns base + 4096, with the header just below it.
    uint8_t* allocate(size_t bytes) noexcept override {
        if (bytes >= kMappedFrom) {
            // Without this check, bytes + kPage could wrap to a small size.
            if (bytes > SIZE_MAX - kPage) {
                return nullptr;
            }
            const size_t mapped = bytes + kPage;
            void* base = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (base == MAP_FAILED) {
                return nullptr;
            }
            ::madvise(base, mapped, MADV_HUGEPAGE); // a hint: without it the pages are only slower to touch
            uint8_t* data = static_cast<uint8_t*>(base) + kPage;
            writeHeader(data, Header{mapped, kMapped});
            return data;
        }
        // Small requests carry the header in sizeof(Header) extra bytes just before the returned
        // pointer; its mapped field is unused here.
        auto* base = new (std::nothrow) uint8_t[bytes + sizeof(Header)];
        if (base == nullptr) {
            return nullptr;
        }
        uint8_t* data = base + sizeof(Header);
        writeHeader(data, Header{0, kHeap});
        return data;
    }
    // Accepts only pointers returned by allocate, or null. The header's kind decides whether the
    // whole mapping, starting one page back, is unmapped or the array starting at the header is
    // deleted.
    void release(uint8_t* bytes) noexcept override {
        if (bytes == nullptr) {
            return;
        }
        Header header{};
        std::memcpy(&header, bytes - sizeof header, sizeof header);
        if (header.kind == kMapped) {
            ::munmap(bytes - kPage, header.mapped);
        } else {
            delete[](bytes - sizeof header);
        }
    }

  private:
    struct Header {
        size_t mapped;
        size_t kind;
    };
    // One MiB; smaller buffers stay on the heap.
    static constexpr size_t kMappedFrom = size_t{1} << 20;
    static constexpr size_t kPage = 4096;
    static constexpr size_t kHeap = 0x4B48;   // "HK"
    static constexpr size_t kMapped = 0x4D4B; // "KM"
    static void writeHeader(uint8_t* data, const Header& header) {
        std::memcpy(data - sizeof header, &header, sizeof header);
    }
};

// t = value + 0.5 truncated. A rounded offset never reaches the dead-pixel
// mark: only a fixed-pattern-noise flag sets 255.
uint8_t roundedOffset(float value) {
    // The negated test also sends NaN to 0. Adding 0.5 and truncating rounds halves up: 3.4 gives
    // 3 and 3.5 gives 4.
    const double t = static_cast<double>(value) + 0.5;
    if (!(t >= 0.0)) {
        return 0;
    }
    return t >= kLargestOffset ? kLargestOffset : static_cast<uint8_t>(t);
}

// The factor in 6 fraction bits, rounded from the single-precision product.
uint8_t roundedGain(float value) {
    // The product is formed in float before widening. A factor of 1.0 gives 64.5, truncated to 64;
    // a factor of 4.0 gives 256.5 and is capped at 255; a negative factor or NaN gives 0.
    const double t = static_cast<double>(value * 64.0f) + 0.5;
    if (!(t >= 0.0)) {
        return 0;
    }
    return t >= 256.0 ? 255 : static_cast<uint8_t>(t);
}

bool isOnOff(int32_t value) {
    return value == 0 || value == 1;
}

} // namespace

bool Geometry::valid() const {
    // Lines and image width are capped at 65536 each. bytesPerLine must be even because each line
    // is split into an even-column image and an odd-column image.
    return lines > 0 && bytesPerLine > 0 && bytesPerLine % 2 == 0 && lines <= 65536 && imageWidth() <= 65536;
}

ByteAllocator& heapAllocator() noexcept {
    static HeapAllocator allocator;
    return allocator;
}

ShadingEngine::Buffer::~Buffer() {
    if (bytes_ != nullptr) {
        allocator_->release(bytes_);
    }
}

// Allocates only when nothing is held yet, and records the allocator the destructor will release
// to. A later call with a different size keeps the first block; a failed allocation leaves null,
// so the next call tries again.
bool ShadingEngine::Buffer::ensure(ByteAllocator& allocator, size_t bytes) noexcept {
    if (bytes_ == nullptr) {
        bytes_ = allocator.allocate(bytes);
        allocator_ = &allocator;
    }
    return bytes_ != nullptr;
}

// An invalid geometry is replaced by a default-constructed Geometry rather than rejected.
ShadingEngine::ShadingEngine(DesignWriter& design, Geometry geometry, ByteAllocator& allocator) noexcept
    : design_(design), geometry_(geometry.valid() ? geometry : Geometry{}), allocator_(allocator) {}

ShadingEngine::~ShadingEngine() = default;

// Caches the last hit. freeHandle clears this cache so it never names a record that has been
// erased.
ShadingEngine::HandleRecord* ShadingEngine::findRecord(ShadingHandle* handle) {
    const auto found = handles_.find(handle);
    if (found == handles_.end()) {
        return nullptr;
    }
    lastHandle_ = handle;
    lastRecord_ = found->second.get();
    return lastRecord_;
}

int32_t ShadingEngine::ensureBuffers() noexcept {
    const size_t bytes = geometry_.bufferBytes();
    // If the gains allocation fails, the offsets buffer stays allocated and is reused by the next
    // call.
    return offsets_.ensure(allocator_, bytes) && gains_.ensure(allocator_, bytes) ? 0 : FG_ERROR_SHADING_BUFFER;
}

int32_t ShadingEngine::resetBuffers() noexcept {
    if (const int32_t result = ensureBuffers(); result != 0) {
        return result;
    }
    // These are the same reset values the automatic fill writes outside the reference images:
    // offset 0 and unit gain.
    std::memset(offsets_.data(), 0, geometry_.bufferBytes());
    std::memset(gains_.data(), kUnitGain, geometry_.bufferBytes());
    return 0;
}

ShadingHandle* ShadingEngine::createHandle(uint64_t dmaIndex) noexcept {
    // Taken whole: an index whose upper bits are set is no DMA index.
    if (dmaIndex != 0) {
        return nullptr;
    }
    std::lock_guard lock(mutex());
    // Each new handle starts from reset buffers, which discards any coefficients built earlier.
    if (resetBuffers() != 0) {
        return nullptr;
    }
    try {
        auto record = std::make_unique<HandleRecord>();
        record->dma = static_cast<uint32_t>(dmaIndex);
        record->pixelsPerLine = geometry_.bytesPerLine;
        // One entry per byte of a buffer line.
        record->entries = std::make_unique<ShadingPixelEntry[]>(static_cast<size_t>(record->pixelsPerLine));
        record->handle = std::make_unique<ShadingHandle>(ShadingHandle{
            .pixelsPerLine = record->pixelsPerLine,
            .maxLine = geometry_.lines,
            .channels = kChannels,
            .subtractBits = 8,
            .subtractFractionBits = 0,
            .multiplyBits = 8,
            .multiplyFractionBits = 6,
            .offsetBuffer = offsets_.data(),
            .gainBuffer = gains_.data(),
            .entries = record->entries.get(),
            .applyHook = nullptr,
            .accessHeld = 0,
        });
        ShadingHandle* handle = record->handle.get();
        // The record owns the handle and is keyed by the handle's address, which is what callers
        // pass back.
        handles_.emplace(handle, std::move(record));
        return handle;
    } catch (...) {
        return nullptr;
    }
}

int32_t ShadingEngine::freeHandle(ShadingHandle* handle) noexcept {
    std::lock_guard lock(mutex());
    if (handle == lastHandle_) {
        lastHandle_ = nullptr;
        lastRecord_ = nullptr;
    }
    lineTarget_.unroute(handle);
    // Returns an error for a handle that is unknown or already freed.
    return handles_.erase(handle) == 1 ? 0 : FG_ERROR_INVALID_PARAMETER;
}

int32_t ShadingEngine::getAccess(ShadingHandle* handle) noexcept {
    std::lock_guard lock(mutex());
    HandleRecord* record = recordOf(handle);
    // A handle holds access at most once at a time.
    if (record == nullptr || record->accessHeld) {
        return FG_ERROR_INVALID_PARAMETER;
    }
    record->accessHeld = true;
    record->handle->accessHeld = 1;
    routeLines(handle, *record);
    return 0;
}

int32_t ShadingEngine::freeAccess(ShadingHandle* handle) noexcept {
    std::lock_guard lock(mutex());
    HandleRecord* record = heldRecordOf(handle);
    if (record == nullptr) {
        return FG_ERROR_INVALID_PARAMETER;
    }
    // Released first: a failed write leaves the handle without access.
    record->accessHeld = false;
    record->handle->accessHeld = 0;
    lineTarget_.unroute(handle);
    // The result of the design write is what freeAccess reports.
    return writeCoefficientsLocked(record->dma);
}

int32_t ShadingEngine::getMaxLine(ShadingHandle* handle) noexcept {
    std::lock_guard lock(mutex());
    return heldRecordOf(handle) != nullptr ? geometry_.lines : FG_ERROR_INVALID_PARAMETER;
}

int32_t ShadingEngine::writeActLine(ShadingHandle* handle, int32_t line) noexcept {
    std::lock_guard lock(mutex());
    HandleRecord* record = heldRecordOf(handle);
    if (record == nullptr) {
        return FG_ERROR_INVALID_PARAMETER;
    }
    if (line < 0 || line >= geometry_.lines) {
        return FG_ERROR_VALUE_RANGE;
    }
    const size_t lineStart = static_cast<size_t>(line) * static_cast<size_t>(geometry_.bytesPerLine);
    uint8_t* offsets = offsets_.data() + lineStart;
    uint8_t* gains = gains_.data() + lineStart;
    for (int32_t x = 0; x < record->pixelsPerLine; ++x) {
        const ShadingPixelEntry& entry = record->entries[static_cast<size_t>(x) * kChannels];
        // The fixed-pattern-noise flag is checked after the subtract value, so a dead-pixel mark
        // always wins over a set offset. The gain is set independently of both.
        if (entry.subtractSet != 0) {
            offsets[x] = roundedOffset(entry.subtractValue);
        }
        if (entry.fixedPatternNoiseSet != 0 && entry.fixedPatternNoise == 1) {
            offsets[x] = kDeadPixelOffset;
        }
        if (entry.multiplySet != 0) {
            gains[x] = roundedGain(entry.multiplyValue);
        }
    }
    // Clears the entries after each line so a value set for one line does not carry into the next.
    std::memset(record->entries.get(), 0, sizeof(ShadingPixelEntry) * static_cast<size_t>(record->pixelsPerLine));
    return 0;
}

// The automatic path's parameters.

template <typename PutInForce>
int32_t ShadingEngine::storeAndPutInForce(int32_t Settings::*member, int32_t value, PutInForce&& putInForce) {
    std::lock_guard lock(mutex());
    // putInForce runs with the new value already stored, because applyLocked reads settings_, and
    // it runs under the same lock.
    const int32_t previous = settings_.*member;
    settings_.*member = value;
    const int32_t result = putInForce();
    if (result != 0) {
        settings_.*member = previous;
    }
    return result;
}

int32_t ShadingEngine::setEnable(uint32_t dma, int32_t value) noexcept {
    if (!isOnOff(value)) {
        return FG_ERROR_VALUE_RANGE;
    }
    return storeAndPutInForce(&Settings::enable, value, [&] {
        // Switching on with no image named still selects the shaded path,
        // with whatever coefficients the design holds.
        const int32_t result = value == 1 ? applyLocked(dma) : 0;
        // Switching off skips the apply and only deselects the shaded path.
        return result != 0 ? result : design_.selectShadedPath(dma, value == 1);
    });
}

int32_t ShadingEngine::setDeadPixelInterpolationEnable(uint32_t dma, int32_t value) noexcept {
    if (!isOnOff(value)) {
        return FG_ERROR_VALUE_RANGE;
    }
    return storeAndPutInForce(&Settings::deadPixelInterpolationEnable, value,
                              [&] { return design_.enableDeadPixelReplacement(dma, value); });
}

int32_t ShadingEngine::setFileName(std::string Settings::*member, const char* name) noexcept {
    if (name == nullptr) {
        return FG_ERROR_VALUE_RANGE;
    }
    // The limit is kMaxFileNameLength + 1 so that a longer name is detected without reading past
    // it. The image itself is only loaded when settings are applied.
    const size_t length = strnlen(name, kMaxFileNameLength + 1);
    if (length > kMaxFileNameLength) {
        return FG_ERROR_VALUE_RANGE;
    }
    std::lock_guard lock(mutex());
    try {
        (settings_.*member).assign(name, length);
    } catch (...) {
        return FG_ERROR_BUFFER_TOO_SMALL;
    }
    return 0;
}

int32_t ShadingEngine::setBlackFileName(const char* name) noexcept {
    return setFileName(&Settings::blackFileName, name);
}

int32_t ShadingEngine::setGrayFileName(const char* name) noexcept {
    return setFileName(&Settings::grayFileName, name);
}

int32_t ShadingEngine::setGainCorrectionMode(int32_t mode) noexcept {
    if (mode < kMaxValue || mode > kCustomValue) {
        return FG_ERROR_VALUE_RANGE;
    }
    std::lock_guard lock(mutex());
    settings_.gainCorrectionMode = mode;
    // Measured modes reset the value to 0 until an apply computes it, and max range fixes it at
    // the largest value. Custom mode keeps the current value.
    if (mode == kMaxValue || mode == kMeanValue) {
        settings_.gainNormalizationValue = 0.0;
    } else if (mode == kMaxRange) {
        settings_.gainNormalizationValue = kMaxGainNormalizationValue;
    }
    return 0;
}

int32_t ShadingEngine::setGainNormalizationValue(double value) noexcept {
    // Written in negated form so that NaN is rejected.
    if (!(value >= 0.0 && value <= kMaxGainNormalizationValue)) {
        return FG_ERROR_VALUE_RANGE;
    }
    std::lock_guard lock(mutex());
    settings_.gainNormalizationValue = value;
    return 0;
}

int32_t ShadingEngine::setDeadPixelThreshold(uint32_t value) noexcept {
    if (value > kMaxDeadPixelThreshold) {
        return FG_ERROR_VALUE_RANGE;
    }
    std::lock_guard lock(mutex());
    settings_.deadPixelThreshold = value;
    return 0;
}

int32_t ShadingEngine::setApplySettings(uint32_t dma, int32_t value) noexcept {
    // Only 1 is accepted; each call triggers another apply.
    if (value != 1) {
        return FG_ERROR_VALUE_RANGE;
    }
    return storeAndPutInForce(&Settings::applySettingsValue, value, [&] { return applyLocked(dma); });
}

int32_t ShadingEngine::applySettings(uint32_t dma) noexcept {
    std::lock_guard lock(mutex());
    return applyLocked(dma);
}

template <typename T> T ShadingEngine::readSetting(T Settings::*member) const {
    std::lock_guard lock(mutex());
    return settings_.*member;
}

int32_t ShadingEngine::enable() const noexcept {
    return readSetting(&Settings::enable);
}

int32_t ShadingEngine::deadPixelInterpolationEnable() const noexcept {
    return readSetting(&Settings::deadPixelInterpolationEnable);
}

std::string ShadingEngine::blackFileName() const {
    return readSetting(&Settings::blackFileName);
}

std::string ShadingEngine::grayFileName() const {
    return readSetting(&Settings::grayFileName);
}

int32_t ShadingEngine::gainCorrectionMode() const noexcept {
    return readSetting(&Settings::gainCorrectionMode);
}

double ShadingEngine::gainNormalizationValue() const noexcept {
    return readSetting(&Settings::gainNormalizationValue);
}

bool ShadingEngine::gainNormalizationWritable() const noexcept {
    std::lock_guard lock(mutex());
    // The value can be written only in custom mode; the other modes set or compute it themselves.
    return settings_.gainCorrectionMode == kCustomValue;
}

uint32_t ShadingEngine::deadPixelThreshold() const noexcept {
    return readSetting(&Settings::deadPixelThreshold);
}

int32_t ShadingEngine::applySettingsValue() const noexcept {
    return readSetting(&Settings::applySettingsValue);
}

} // namespace kelo::shading
