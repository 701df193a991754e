// Shading correction: per-pixel offset and gain coefficients kept in two
// on-board shading buffers of the design, produced either line by line by
// the application (the Shad_* calls) or from a black and a gray reference
// image, and written to the design as coefficient image files.
//
// One ShadingEngine belongs to one applet wrapper. Every public operation
// takes the engine's own lock and never throws, so the wrapper may call it
// from its exported bodies while it holds its wrapper lock; the engine never
// calls back into the wrapper's set or get.
#pragma once

#include "kelo/core/ShadingLineTarget.h"
#include "kelo/fg_applet.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace kelo::shading {

inline constexpr int32_t kOffsetBuffer = 0; // shading buffer 0
inline constexpr int32_t kGainBuffer = 1;   // shading buffer 1
inline constexpr int32_t kImagesPerBuffer = 2;

inline constexpr int32_t kShadingChannels = 1; // gray
inline constexpr uint8_t kDeadPixelOffset = 255;
inline constexpr uint8_t kLargestOffset = 254;
inline constexpr uint8_t kUnitGain = 64; // 6 fraction bits

// The shape of both coefficient buffers: the coefficient of pixel (x, y) is
// the byte at y * bytesPerLine + x. Each buffer goes to the design as two
// images of bytesPerLine / 2 by lines pixels, the even and the odd columns.
struct Geometry {
    int32_t lines = 8192;
    int32_t bytesPerLine = 16384;

    size_t bufferBytes() const { return static_cast<size_t>(lines) * static_cast<size_t>(bytesPerLine); }
    int32_t imageWidth() const { return bytesPerLine / 2; }
    size_t imageBytes() const { return bufferBytes() / 2; }
    // Positive, an even line length, and images that the image library can
    // write.
    bool valid() const;
};

// Where the coefficient buffers and staging images come from; a failed
// allocation returns null and becomes -2020. The engine keeps what it
// allocates until it is destroyed.
class ByteAllocator {
  public:
    virtual ~ByteAllocator() = default;
    virtual uint8_t* allocate(size_t bytes) noexcept = 0;
    virtual void release(uint8_t* bytes) noexcept = 0;
};
ByteAllocator& heapAllocator() noexcept;

// The design's side of shading: its internal parameters. Each call returns 0
// or the design's result code; none throws. The applet binds them to its QV
// parameters; each call names the DMA it goes to: the handle's for the
// coefficients of the manual path, the camera's for the parameters'.
class DesignWriter {
  public:
    virtual ~DesignWriter() = default;
    // "..._ShadingBuffer_<buffer>_CoefficientFile <image>" (a file name).
    virtual int32_t writeCoefficientFileName(uint32_t dma, int32_t buffer, int32_t image,
                                             const char* fileName) noexcept = 0;
    // "..._ShadingBuffer_<buffer>_LoadCoefficients" := 1; the design reads
    // both named files before this returns.
    virtual int32_t loadCoefficients(uint32_t dma, int32_t buffer) noexcept = 0;
    // "..._EnableShading_SelectSource" := shaded, then
    // "..._VirtualTrash_Enable_Value" := !shaded.
    virtual int32_t selectShadedPath(uint32_t dma, bool shaded) noexcept = 0;
    // "..._NoiseFilter_EnableDeadPixelReplacement_Value".
    virtual int32_t enableDeadPixelReplacement(uint32_t dma, int32_t enable) noexcept = 0;
};

// The records an application sees through Fg_AllocShading. Their fields are
// for its information only: the engine checks every call against its own
// copy of the allocation, never against what a caller may have changed here.
// The exports store an entry themselves (kelo/core/ShadingLineTarget.h).
using ShadingPixelEntry = kelo::core::ShadingLineEntry;

struct ShadingHandle {
    int32_t pixelsPerLine;
    int32_t maxLine;
    int32_t channels;
    int32_t subtractBits;
    int32_t subtractFractionBits;
    int32_t multiplyBits;
    int32_t multiplyFractionBits;
    uint8_t* offsetBuffer;
    uint8_t* gainBuffer;
    ShadingPixelEntry* entries;
    void* applyHook; // always null: the write runs from the engine's own record
    uint8_t accessHeld;
};

enum GainCorrectionMode : int32_t {
    kMaxValue = 0,    // FG_MAX_VALUE
    kMeanValue = 1,   // FG_MEAN_VALUE
    kMaxRange = 2,    // FG_MAX_RANGE
    kCustomValue = 3, // FG_CUSTOM_VALUE
};

// The largest gain normalization value and dead-pixel threshold, in gray
// levels of 8 bits.
inline constexpr double kMaxGainNormalizationValue = 255.0;
inline constexpr uint32_t kMaxDeadPixelThreshold = 255;

// Longest reference-image name, in bytes without the terminator.
inline constexpr size_t kMaxFileNameLength = 1023;

class ShadingEngine {
  public:
    explicit ShadingEngine(DesignWriter& design, Geometry geometry = {},
                           ByteAllocator& allocator = heapAllocator()) noexcept;
    // Frees the buffers and the handles the application did not free.
    ~ShadingEngine();
    ShadingEngine(const ShadingEngine&) = delete;
    ShadingEngine& operator=(const ShadingEngine&) = delete;

    // The manual path. Unknown handles (null, never created here, or freed)
    // give -2070.
    //
    // Resets both buffers, also under the work of a handle that still
    // exists; null for a DMA index other than 0 (also one whose upper bits
    // are set: the caller's index is taken whole) or when memory is short.
    ShadingHandle* createHandle(uint64_t dmaIndex) noexcept;
    int32_t freeHandle(ShadingHandle* handle) noexcept;
    int32_t getAccess(ShadingHandle* handle) noexcept;
    // Releases access, then writes both buffers to the design.
    int32_t freeAccess(ShadingHandle* handle) noexcept;
    // The number of lines that exist.
    int32_t getMaxLine(ShadingHandle* handle) noexcept;
    int32_t setSubValue(ShadingHandle* handle, int32_t x, int32_t channel, float value) noexcept;
    int32_t setMultValue(ShadingHandle* handle, int32_t x, int32_t channel, float value) noexcept;
    int32_t setFixedPatternNoise(ShadingHandle* handle, int32_t x, int32_t channel, int32_t flag) noexcept;
    // Rounds the composed line into the buffers and clears it.
    int32_t writeActLine(ShadingHandle* handle, int32_t line) noexcept;

    // The automatic path: the FG_SHADING_* parameters. A setter validates
    // before it stores (-6000) and restores its value when what it runs
    // afterwards fails. What it writes goes to the design on the DMA given.
    int32_t setEnable(uint32_t dma, int32_t value) noexcept;
    int32_t setDeadPixelInterpolationEnable(uint32_t dma, int32_t value) noexcept;
    int32_t setBlackFileName(const char* name) noexcept;
    int32_t setGrayFileName(const char* name) noexcept;
    // Modes 0 to 2 fix the normalization value (0, 0 and 255) and make it
    // read-only; mode 3 makes it writable and keeps it.
    int32_t setGainCorrectionMode(int32_t mode) noexcept;
    int32_t setGainNormalizationValue(double value) noexcept;
    int32_t setDeadPixelThreshold(uint32_t value) noexcept;
    // Accepts only 1 and runs applySettings.
    int32_t setApplySettings(uint32_t dma, int32_t value) noexcept;
    // Loads the named reference images, computes both buffers and writes
    // them to the design; 0 without touching anything when no image is
    // named.
    int32_t applySettings(uint32_t dma) noexcept;

    int32_t enable() const noexcept;
    int32_t deadPixelInterpolationEnable() const noexcept;
    std::string blackFileName() const;
    std::string grayFileName() const;
    int32_t gainCorrectionMode() const noexcept;
    double gainNormalizationValue() const noexcept;
    bool gainNormalizationWritable() const noexcept;
    // The normalization value an apply run now would leave: in the maximum
    // and mean modes with a gray image named, the one it would measure from
    // the images as they are; the current value otherwise, and where the
    // apply would fail. A configuration file saves this one, as its load
    // ends with the apply. It reads the reference images.
    double gainNormalizationValueAfterApply() const noexcept;
    uint32_t deadPixelThreshold() const noexcept;
    int32_t applySettingsValue() const noexcept;

    const Geometry& geometry() const noexcept { return geometry_; }

    // Where the line setters of the handle whose access was taken or used
    // last store directly; its lock is the engine's lock. An applet hands it
    // to its wrapper so that the exports reach it without a virtual call.
    kelo::core::ShadingLineTarget& lineTarget() noexcept { return lineTarget_; }

  private:
    // The engine's own view of a handle; the application's record only
    // mirrors it.
    struct HandleRecord {
        std::unique_ptr<ShadingHandle> handle;
        std::unique_ptr<ShadingPixelEntry[]> entries;
        int32_t pixelsPerLine = 0;
        bool accessHeld = false;
        uint32_t dma = 0; // where its coefficients go
    };
    class Buffer {
      public:
        Buffer() = default;
        ~Buffer();
        Buffer(const Buffer&) = delete;
        Buffer& operator=(const Buffer&) = delete;
        // Allocates once; false when that fails.
        bool ensure(ByteAllocator& allocator, size_t bytes) noexcept;
        uint8_t* data() const noexcept { return bytes_; }

      private:
        ByteAllocator* allocator_ = nullptr;
        uint8_t* bytes_ = nullptr;
    };
    struct Settings {
        int32_t enable = 0;
        int32_t deadPixelInterpolationEnable = 0;
        std::string blackFileName;
        std::string grayFileName;
        int32_t gainCorrectionMode = kMaxValue;
        double gainNormalizationValue = 255.0;
        uint32_t deadPixelThreshold = 0;
        int32_t applySettingsValue = 1;
    };

    HandleRecord* recordOf(ShadingHandle* handle);
    // The map's record, then the last one found.
    HandleRecord* findRecord(ShadingHandle* handle);
    HandleRecord* heldRecordOf(ShadingHandle* handle);
    // Under the lock: the line setters of this held handle go to its entries.
    void routeLines(ShadingHandle* handle, HandleRecord& record) noexcept;
    kelo::core::LineLock& mutex() const noexcept { return lineTarget_.mutex(); }
    // Stores into the entry of pixel x and the channel under the lock, after
    // checking both against the engine's own allocation.
    template <typename Store> int32_t setLineValue(ShadingHandle* handle, int32_t x, int32_t channel, Store&& store);
    // Both buffers exist, or -2020 and neither changed.
    int32_t ensureBuffers() noexcept;
    int32_t resetBuffers() noexcept;
    int32_t applyLocked(uint32_t dma) noexcept;
    int32_t writeCoefficientsLocked(uint32_t dma) noexcept;
    int32_t setFileName(std::string Settings::*member, const char* name) noexcept;
    template <typename T> T readSetting(T Settings::*member) const;
    // Under the lock: stores the value, runs what puts it in force, and puts
    // the previous value back when that fails.
    template <typename PutInForce>
    int32_t storeAndPutInForce(int32_t Settings::*member, int32_t value, PutInForce&& putInForce);

    // The engine's lock and the routed handle of the line setters.
    kelo::core::ShadingLineTarget lineTarget_;
    DesignWriter& design_;
    const Geometry geometry_;
    ByteAllocator& allocator_;
    Buffer offsets_;
    Buffer gains_;
    // The even/odd images of a buffer on their way to a file, one per buffer.
    Buffer offsetStaging_;
    Buffer gainStaging_;
    std::map<ShadingHandle*, std::unique_ptr<HandleRecord>> handles_;
    // The record found last: an application writes a whole buffer through
    // one handle, one call per pixel.
    ShadingHandle* lastHandle_ = nullptr;
    HandleRecord* lastRecord_ = nullptr;
    Settings settings_;
};

// The line calls come once per pixel: their bodies are here, where the
// caller's compiler can put them in place.

inline ShadingEngine::HandleRecord* ShadingEngine::recordOf(ShadingHandle* handle) {
    if (handle != nullptr && handle == lastHandle_) {
        return lastRecord_;
    }
    return findRecord(handle);
}

inline ShadingEngine::HandleRecord* ShadingEngine::heldRecordOf(ShadingHandle* handle) {
    HandleRecord* record = recordOf(handle);
    return record != nullptr && record->accessHeld ? record : nullptr;
}

inline void ShadingEngine::routeLines(ShadingHandle* handle, HandleRecord& record) noexcept {
    lineTarget_.route(handle, record.entries.get(), record.pixelsPerLine, kShadingChannels);
}

// The routed handle straight away; any other one from the records, which
// routes it when its access is held.
template <typename Store>
int32_t ShadingEngine::setLineValue(ShadingHandle* handle, int32_t x, int32_t channel, Store&& store) {
    const uintptr_t pixel = static_cast<uint32_t>(x);
    const uintptr_t lane = static_cast<uint32_t>(channel);
    if (const int32_t result = lineTarget_.store(reinterpret_cast<uintptr_t>(handle), pixel, lane, store);
        result != kelo::core::ShadingLineTarget::kNotRouted) {
        return result;
    }
    std::lock_guard lock(mutex());
    HandleRecord* record = heldRecordOf(handle);
    if (record == nullptr) {
        return FG_ERROR_INVALID_PARAMETER;
    }
    routeLines(handle, *record);
    return lineTarget_.storeRouted(pixel, lane, store);
}

inline int32_t ShadingEngine::setSubValue(ShadingHandle* handle, int32_t x, int32_t channel, float value) noexcept {
    return setLineValue(handle, x, channel, [value](ShadingPixelEntry& entry) { entry.setSubtract(value); });
}

inline int32_t ShadingEngine::setMultValue(ShadingHandle* handle, int32_t x, int32_t channel, float value) noexcept {
    return setLineValue(handle, x, channel, [value](ShadingPixelEntry& entry) { entry.setMultiply(value); });
}

inline int32_t ShadingEngine::setFixedPatternNoise(ShadingHandle* handle, int32_t x, int32_t channel,
                                                   int32_t flag) noexcept {
    return setLineValue(handle, x, channel, [flag](ShadingPixelEntry& entry) { entry.setFixedPatternNoise(flag); });
}

} // namespace kelo::shading
