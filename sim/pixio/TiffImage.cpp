// Gray TIFF images through libtiff. Every size a file states is checked
// against the caps of pixio.h before anything is allocated for it, and all
// size arithmetic is done in 64 bits.
#include "Internal.h"

#include <tiffio.h>
#include <tiffvers.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <memory>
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

struct PixelsFree {
    void operator()(void* p) const { std::free(p); }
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

// The first directory's pixels, or null with the failure noted.
Pixels readImage(TIFF* tif, Geometry& g) {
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
    Pixels pixels(static_cast<uint8_t*>(std::malloc(g.rowBytes() * g.height)));
    if (!pixels) {
        fail(Failure::Memory);
        return nullptr;
    }
    if (!(TIFFIsTiled(tif) ? readTiles(tif, g, pixels.get()) : readStrips(tif, g, pixels.get())))
        return nullptr;
    // Callers see 0 as black whatever the file's convention.
    if (photometric == PHOTOMETRIC_MINISWHITE) {
        const uint64_t samplesTotal = g.width * g.height;
        if (bits == 8) {
            for (uint64_t i = 0; i < samplesTotal; ++i)
                pixels.get()[i] = static_cast<uint8_t>(0xFF - pixels.get()[i]);
        } else {
            auto* words = reinterpret_cast<uint16_t*>(pixels.get());
            for (uint64_t i = 0; i < samplesTotal; ++i)
                words[i] = static_cast<uint16_t>(0xFFFF - words[i]);
        }
    }
    return pixels;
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

    // O_NONBLOCK: opening a FIFO must not wait for a writer.
    const int fd = open(fileName, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return fail(Failure::Open);
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        return fail(Failure::NotRegularFile);
    }
    // "m": read, not map, so that a file cut short under us fails a read
    // instead of raising SIGBUS.
    TiffHandle tif(openTiff(fd, fileName, "rm"));
    if (!tif)
        return fail(Failure::NotTiff);
    Geometry g;
    Pixels image = readImage(tif.get(), g);
    if (!image)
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
    std::free(pixels);
}

} // namespace kelo::sim::pixio::internal
