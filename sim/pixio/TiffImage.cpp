// Gray TIFF images through libtiff. Every size a file states is checked
// against the caps of pixio.h before anything is allocated for it, and all
// size arithmetic is done in 64 bits.
#include "Internal.h"

#include <tiffio.h>
#include <tiffvers.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#ifdef TIFFLIB_AT_LEAST
#if TIFFLIB_AT_LEAST(4, 5, 0)
#define KELO_PIXIO_OPEN_OPTIONS 1
#endif
#endif
#ifndef KELO_PIXIO_OPEN_OPTIONS
#include <mutex>
#endif

namespace kelo::sim::pixio::internal {

namespace {

thread_local Failure threadFailure = Failure::None;

constexpr uint64_t kMaxDimension = PIXIO_MAX_DIMENSION;
constexpr uint64_t kMaxImageBytes = PIXIO_MAX_IMAGE_BYTES;
constexpr uint64_t kMaxTileBytes = PIXIO_MAX_TILE_BYTES;
// Written strips hold about this many bytes.
constexpr uint64_t kWriteStripBytes = 65536;

struct TiffCloser {
    void operator()(TIFF* tif) const { TIFFClose(tif); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffCloser>;

// Images of a megabyte and more are mapped on their own and asked for huge
// pages: a full-size reference image is first touched as it is read, and
// 4 KiB pages cost several times as much to touch. The last two such
// mappings released are kept and given to the next loads of their size, so
// an application that loads its references again and again (each shading
// apply does) reads them into memory touched before. Smaller images come
// from malloc. The blocks made here are known by their address, so that
// the release frees anything else (what a replaced load handed out) with
// free, as it always did.
class PixelBlocks {
  public:
    uint8_t* allocate(size_t bytes) {
        if (bytes < kMappedFrom) {
            void* block = std::malloc(bytes);
            return remember(block, 0) ? static_cast<uint8_t*>(block) : nullptr;
        }
        void* block = takeKept(bytes);
        if (block == nullptr) {
            block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (block == MAP_FAILED)
                return nullptr;
            madvise(block, bytes, MADV_HUGEPAGE); // a hint; without it the pages are only slower to touch
        }
        return remember(block, bytes) ? static_cast<uint8_t*>(block) : nullptr;
    }

    void release(void* block) {
        size_t mapped = 0;
        bool known = false;
        {
            std::lock_guard<std::mutex> guard(mutex_);
            if (const auto found = blocks_.find(block); found != blocks_.end()) {
                known = true;
                mapped = found->second;
                blocks_.erase(found);
            }
        }
        if (!known || mapped == 0) {
            std::free(block);
            return;
        }
        keep(block, mapped);
    }

  private:
    static constexpr size_t kMappedFrom = size_t{1} << 20;
    struct Mapping {
        void* base = nullptr;
        size_t bytes = 0;
    };

    // False, with the block given back, when it cannot be remembered.
    bool remember(void* block, size_t mapped) {
        if (block == nullptr)
            return false;
        try {
            std::lock_guard<std::mutex> guard(mutex_);
            blocks_.emplace(block, mapped);
            return true;
        } catch (...) {
            if (mapped == 0)
                std::free(block);
            else
                munmap(block, mapped);
            return false;
        }
    }
    void* takeKept(size_t bytes) {
        std::lock_guard<std::mutex> guard(mutex_);
        for (Mapping& m : kept_) {
            if (m.base != nullptr && m.bytes == bytes) {
                void* base = m.base;
                m = Mapping{};
                return base;
            }
        }
        return nullptr;
    }
    // Kept in place of the mapping kept longest, which is unmapped.
    void keep(void* base, size_t bytes) {
        Mapping dropped;
        {
            std::lock_guard<std::mutex> guard(mutex_);
            dropped = kept_[next_];
            kept_[next_] = Mapping{base, bytes};
            next_ = (next_ + 1) % kept_.size();
        }
        if (dropped.base != nullptr)
            munmap(dropped.base, dropped.bytes);
    }

    std::mutex mutex_;
    std::unordered_map<void*, size_t> blocks_; // block -> mapped bytes (0: malloc)
    std::array<Mapping, 2> kept_{};
    size_t next_ = 0;
};

PixelBlocks& pixelBlocks() {
    static PixelBlocks* blocks = new PixelBlocks; // outlives every caller's static destructors
    return *blocks;
}

uint8_t* allocatePixels(uint64_t bytes) {
    return pixelBlocks().allocate(static_cast<size_t>(bytes));
}

void freePixels(void* pixels) {
    if (pixels)
        pixelBlocks().release(pixels);
}

struct PixelsFree {
    void operator()(void* p) const { freePixels(p); }
};
using Pixels = std::unique_ptr<uint8_t, PixelsFree>;

// The applet's host owns stderr: libtiff must say nothing there.
#ifdef KELO_PIXIO_OPEN_OPTIONS
int quiet(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}
#endif

// Opens a TIFF on a descriptor that it then owns; on failure the
// descriptor is closed here.
TIFF* openTiff(int fd, const char* fileName, const char* mode) {
    TIFF* tif = nullptr;
#ifdef KELO_PIXIO_OPEN_OPTIONS
    // Handlers per handle leave the process-wide ones of other libtiff
    // users in the process alone.
    if (TIFFOpenOptions* options = TIFFOpenOptionsAlloc()) {
        TIFFOpenOptionsSetErrorHandlerExtR(options, quiet, nullptr);
        TIFFOpenOptionsSetWarningHandlerExtR(options, quiet, nullptr);
        TIFFOpenOptionsSetMaxSingleMemAlloc(options, static_cast<tmsize_t>(kMaxImageBytes));
        tif = TIFFFdOpenExt(fd, fileName, mode, options);
        TIFFOpenOptionsFree(options);
    }
#else
    static std::once_flag silenced;
    std::call_once(silenced, [] {
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
    });
    tif = TIFFFdOpen(fd, fileName, mode);
#endif
    if (tif == nullptr)
        close(fd);
    return tif;
}

template <typename T> bool field(TIFF* tif, uint32_t tag, T* value) {
    return TIFFGetField(tif, tag, value) == 1;
}
template <typename T> bool fieldDefaulted(TIFF* tif, uint32_t tag, T* value) {
    return TIFFGetFieldDefaulted(tif, tag, value) == 1;
}

bool fail(Failure failure) {
    threadFailure = failure;
    return false;
}

struct Geometry {
    uint64_t width = 0;
    uint64_t height = 0;
    uint64_t bytesPerSample = 0;
    uint64_t rowBytes() const { return width * bytesPerSample; }
};

// Strips may end past the image; the rows that exist are read straight
// into place.
bool readStrips(TIFF* tif, const Geometry& g, uint8_t* pixels) {
    uint32_t rowsPerStrip = 0;
    if (!fieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip) || rowsPerStrip == 0 || rowsPerStrip > g.height)
        rowsPerStrip = static_cast<uint32_t>(g.height);
    const uint64_t strips = (g.height + rowsPerStrip - 1) / rowsPerStrip;
    if (TIFFNumberOfStrips(tif) < strips)
        return fail(Failure::Read);
    for (uint64_t strip = 0; strip < strips; ++strip) {
        const uint64_t firstRow = strip * rowsPerStrip;
        const uint64_t bytes = std::min<uint64_t>(rowsPerStrip, g.height - firstRow) * g.rowBytes();
        const tmsize_t read = TIFFReadEncodedStrip(tif, static_cast<uint32_t>(strip), pixels + firstRow * g.rowBytes(),
                                                   static_cast<tmsize_t>(bytes));
        if (read < 0 || static_cast<uint64_t>(read) != bytes)
            return fail(Failure::Read);
    }
    return true;
}

// Tiles are decoded whole into a scratch tile and the part inside the image
// is copied.
bool readTiles(TIFF* tif, const Geometry& g, uint8_t* pixels) {
    uint32_t tileWidth = 0, tileHeight = 0;
    if (!field(tif, TIFFTAG_TILEWIDTH, &tileWidth) || !field(tif, TIFFTAG_TILELENGTH, &tileHeight) || tileWidth == 0 ||
        tileHeight == 0)
        return fail(Failure::Read);
    const uint64_t tileRowBytes = uint64_t{tileWidth} * g.bytesPerSample;
    if (tileWidth > kMaxDimension || tileHeight > kMaxDimension || tileRowBytes * tileHeight > kMaxTileBytes)
        return fail(Failure::Size);
    const uint64_t tileBytes = tileRowBytes * tileHeight;
    if (TIFFTileSize64(tif) != tileBytes)
        return fail(Failure::Read);
    std::vector<uint8_t> tile;
    try {
        tile.resize(tileBytes);
    } catch (...) {
        return fail(Failure::Memory);
    }
    const uint64_t tiles = TIFFNumberOfTiles(tif);
    for (uint64_t y = 0; y < g.height; y += tileHeight) {
        for (uint64_t x = 0; x < g.width; x += tileWidth) {
            const uint64_t index = TIFFComputeTile(tif, static_cast<uint32_t>(x), static_cast<uint32_t>(y), 0, 0);
            if (index >= tiles)
                return fail(Failure::Read);
            const tmsize_t read =
                TIFFReadEncodedTile(tif, static_cast<uint32_t>(index), tile.data(), static_cast<tmsize_t>(tileBytes));
            if (read < 0 || static_cast<uint64_t>(read) != tileBytes)
                return fail(Failure::Read);
            const uint64_t rows = std::min<uint64_t>(tileHeight, g.height - y);
            const uint64_t bytes = std::min<uint64_t>(tileWidth, g.width - x) * g.bytesPerSample;
            for (uint64_t row = 0; row < rows; ++row)
                std::memcpy(pixels + (y + row) * g.rowBytes() + x * g.bytesPerSample, tile.data() + row * tileRowBytes,
                            bytes);
        }
    }
    return true;
}

// The first directory's pixels into the memory `destination(bytes)` gives,
// or null with the failure noted.
template <typename Destination> uint8_t* readImage(TIFF* tif, Geometry& g, Destination&& destination) {
    uint32_t width = 0, height = 0;
    uint16_t bits = 0, samples = 0, format = 0, photometric = 0, compression = 0;
    if (!field(tif, TIFFTAG_IMAGEWIDTH, &width) || !field(tif, TIFFTAG_IMAGELENGTH, &height) ||
        !fieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits) || !fieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples) ||
        !fieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &format) || !field(tif, TIFFTAG_PHOTOMETRIC, &photometric) ||
        !fieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression)) {
        fail(Failure::NotTiff);
        return nullptr;
    }
    if (samples != 1 || (bits != 8 && bits != 16) || format != SAMPLEFORMAT_UINT ||
        (photometric != PHOTOMETRIC_MINISBLACK && photometric != PHOTOMETRIC_MINISWHITE) ||
        !TIFFIsCODECConfigured(compression)) {
        fail(Failure::Unsupported);
        return nullptr;
    }
    g = Geometry{width, height, bits / 8u};
    if (g.width == 0 || g.height == 0 || g.width > kMaxDimension || g.height > kMaxDimension ||
        g.rowBytes() * g.height > kMaxImageBytes) {
        fail(Failure::Size);
        return nullptr;
    }
    uint8_t* pixels = destination(g.rowBytes() * g.height);
    if (!pixels) {
        fail(Failure::Memory);
        return nullptr;
    }
    if (!(TIFFIsTiled(tif) ? readTiles(tif, g, pixels) : readStrips(tif, g, pixels)))
        return nullptr;
    // Callers see 0 as black whatever the file's convention.
    if (photometric == PHOTOMETRIC_MINISWHITE) {
        const uint64_t samplesTotal = g.width * g.height;
        if (bits == 8) {
            for (uint64_t i = 0; i < samplesTotal; ++i)
                pixels[i] = static_cast<uint8_t>(0xFF - pixels[i]);
        } else {
            auto* words = reinterpret_cast<uint16_t*>(pixels);
            for (uint64_t i = 0; i < samplesTotal; ++i)
                words[i] = static_cast<uint16_t>(0xFFFF - words[i]);
        }
    }
    return pixels;
}

// Opens the file for reading as load does: a regular file, read and not
// mapped; null with the failure noted.
TiffHandle openForReading(const char* fileName) {
    // O_NONBLOCK: opening a FIFO must not wait for a writer.
    const int fd = open(fileName, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        fail(Failure::Open);
        return nullptr;
    }
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        fail(Failure::NotRegularFile);
        return nullptr;
    }
    // "m": read, not map, so that a file cut short under us fails a read
    // instead of raising SIGBUS.
    TiffHandle tif(openTiff(fd, fileName, "rm"));
    if (!tif)
        fail(Failure::NotTiff);
    return tif;
}

} // namespace

void noteFailure(Failure failure) noexcept {
    threadFailure = failure;
}
Failure notedFailure() noexcept {
    return threadFailure;
}

void clearLoadOutputs(void** pixels, int32_t* width, int32_t* height, int32_t* bitsPerSample,
                      int32_t* samplesPerPixel) noexcept {
    if (pixels)
        *pixels = nullptr;
    for (int32_t* out : {width, height, bitsPerSample, samplesPerPixel})
        if (out)
            *out = 0;
}

int32_t loadTiff(const char* fileName, void** pixels, int32_t* width, int32_t* height, int32_t* bitsPerSample,
                 int32_t* samplesPerPixel) noexcept {
    threadFailure = Failure::None;
    clearLoadOutputs(pixels, width, height, bitsPerSample, samplesPerPixel);
    if (!fileName || !pixels || !width || !height || !bitsPerSample || !samplesPerPixel)
        return fail(Failure::Argument);

    TiffHandle tif = openForReading(fileName);
    if (!tif)
        return 0;
    Geometry g;
    Pixels image;
    if (!readImage(tif.get(), g, [&](uint64_t bytes) {
            image.reset(allocatePixels(bytes));
            return image.get();
        }))
        return 0;
    *pixels = image.release();
    *width = static_cast<int32_t>(g.width);
    *height = static_cast<int32_t>(g.height);
    *bitsPerSample = static_cast<int32_t>(g.bytesPerSample * 8);
    *samplesPerPixel = 1;
    return 1;
}

int32_t writeTiff(const char* fileName, const void* pixels, int32_t width, int32_t height, int32_t bitsPerSample,
                  int32_t samplesPerPixel) noexcept {
    threadFailure = Failure::None;
    const auto refuse = [](Failure failure, int32_t code) {
        threadFailure = failure;
        return code;
    };
    if (!fileName || !pixels || width <= 0 || height <= 0 || uint64_t(width) > kMaxDimension ||
        uint64_t(height) > kMaxDimension || uint64_t(width) * uint64_t(height) > kMaxImageBytes)
        return refuse(Failure::Argument, PIXIO_ERROR_ARGUMENT);
    if (bitsPerSample != 8 || samplesPerPixel != 1)
        return refuse(Failure::Unsupported, PIXIO_ERROR_ARGUMENT);

    // The caller's folder is private, but the name may already be taken by
    // a link planted before: never write through one.
    const int fd = open(fileName, O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0600);
    if (fd < 0)
        return errno == ELOOP ? refuse(Failure::NotRegularFile, PIXIO_ERROR_FILE)
                              : refuse(Failure::Open, PIXIO_ERROR_FILE);
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        return refuse(Failure::NotRegularFile, PIXIO_ERROR_FILE);
    }
    // Little-endian whatever the host, so the same image gives the same bytes.
    TiffHandle tif(openTiff(fd, fileName, "wl"));
    if (!tif)
        return refuse(Failure::Write, PIXIO_ERROR_WRITE);

    const uint64_t rowBytes = uint64_t(width);
    const uint64_t rowsPerStrip = std::clamp<uint64_t>(kWriteStripBytes / rowBytes, 1, uint64_t(height));
    if (!TIFFSetField(tif.get(), TIFFTAG_IMAGEWIDTH, uint32_t(width)) ||
        !TIFFSetField(tif.get(), TIFFTAG_IMAGELENGTH, uint32_t(height)) ||
        !TIFFSetField(tif.get(), TIFFTAG_BITSPERSAMPLE, uint16_t{8}) ||
        !TIFFSetField(tif.get(), TIFFTAG_SAMPLESPERPIXEL, uint16_t{1}) ||
        !TIFFSetField(tif.get(), TIFFTAG_PHOTOMETRIC, uint16_t{PHOTOMETRIC_MINISBLACK}) ||
        !TIFFSetField(tif.get(), TIFFTAG_COMPRESSION, uint16_t{COMPRESSION_NONE}) ||
        !TIFFSetField(tif.get(), TIFFTAG_PLANARCONFIG, uint16_t{PLANARCONFIG_CONTIG}) ||
        !TIFFSetField(tif.get(), TIFFTAG_ROWSPERSTRIP, uint32_t(rowsPerStrip)))
        return refuse(Failure::Write, PIXIO_ERROR_WRITE);

    // libtiff takes a writable buffer; the caller's pixels stay untouched.
    std::vector<uint8_t> strip;
    try {
        strip.resize(rowsPerStrip * rowBytes);
    } catch (...) {
        return refuse(Failure::Memory, PIXIO_ERROR_WRITE);
    }
    const auto* source = static_cast<const uint8_t*>(pixels);
    for (uint64_t row = 0, index = 0; row < uint64_t(height); row += rowsPerStrip, ++index) {
        const uint64_t bytes = std::min<uint64_t>(rowsPerStrip, uint64_t(height) - row) * rowBytes;
        std::memcpy(strip.data(), source + row * rowBytes, bytes);
        if (TIFFWriteEncodedStrip(tif.get(), static_cast<uint32_t>(index), strip.data(),
                                  static_cast<tmsize_t>(bytes)) != static_cast<tmsize_t>(bytes))
            return refuse(Failure::Write, PIXIO_ERROR_WRITE);
    }
    if (TIFFFlush(tif.get()) != 1)
        return refuse(Failure::Write, PIXIO_ERROR_WRITE);
    return PIXIO_OK;
}

void releasePixels(void* pixels) noexcept {
    freePixels(pixels);
}

int32_t loadTiffInto(const char* fileName, std::vector<uint8_t>& pixels, int32_t& width, int32_t& height,
                     int32_t& bitsPerSample) noexcept {
    threadFailure = Failure::None;
    width = height = bitsPerSample = 0;
    if (!fileName)
        return fail(Failure::Argument);
    TiffHandle tif = openForReading(fileName);
    if (!tif)
        return 0;
    Geometry g;
    if (!readImage(tif.get(), g, [&](uint64_t bytes) -> uint8_t* {
            try {
                // Memory the vector holds already is kept: only a change of
                // size allocates.
                if (pixels.size() != bytes)
                    pixels.resize(static_cast<size_t>(bytes));
            } catch (...) {
                return nullptr;
            }
            return pixels.data();
        }))
        return 0;
    width = static_cast<int32_t>(g.width);
    height = static_cast<int32_t>(g.height);
    bitsPerSample = static_cast<int32_t>(g.bytesPerSample * 8);
    return 1;
}

} // namespace kelo::sim::pixio::internal
