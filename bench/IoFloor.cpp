/*
 * Writes and reads 8-bit one-sample TIFFs with libtiff, strip by strip. The Tiff handle closes the
 * file on every return path. writeGrayTiff sets its tags first, then copies each strip into one
 * reused buffer and encodes it. readGrayTiff decodes each strip straight into the caller's vector
 * at that strip's row offset.
 */
#include "IoFloor.h"

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace kelo::bench {

namespace {

// Deleter for Tiff, so that each early return still closes the file.
struct TiffCloser {
    void operator()(TIFF* tif) const { TIFFClose(tif); }
};
using Tiff = std::unique_ptr<TIFF, TiffCloser>;

} // namespace

bool writeGrayTiff(const std::string& path, const uint8_t* pixels, int32_t width, int32_t height) {
    Tiff tif(TIFFOpen(path.c_str(), "wl"));
    if (!tif) {
        return false;
    }
    const uint64_t rowBytes = static_cast<uint64_t>(width);
    // Strips hold about 64 KiB: a width of 1000 gives 65 rows per strip. Rows wider than 65536
    // bytes still get 1 row per strip, and a strip never holds more rows than the image has.
    const uint64_t rowsPerStrip = std::clamp<uint64_t>(65536 / rowBytes, 1, static_cast<uint64_t>(height));
    if (!TIFFSetField(tif.get(), TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(width)) ||
        !TIFFSetField(tif.get(), TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(height)) ||
        !TIFFSetField(tif.get(), TIFFTAG_BITSPERSAMPLE, uint16_t{8}) ||
        !TIFFSetField(tif.get(), TIFFTAG_SAMPLESPERPIXEL, uint16_t{1}) ||
        !TIFFSetField(tif.get(), TIFFTAG_PHOTOMETRIC, uint16_t{PHOTOMETRIC_MINISBLACK}) ||
        !TIFFSetField(tif.get(), TIFFTAG_COMPRESSION, uint16_t{COMPRESSION_NONE}) ||
        !TIFFSetField(tif.get(), TIFFTAG_PLANARCONFIG, uint16_t{PLANARCONFIG_CONTIG}) ||
        !TIFFSetField(tif.get(), TIFFTAG_ROWSPERSTRIP, static_cast<uint32_t>(rowsPerStrip))) {
        return false;
    }
    // libtiff takes a writable buffer, as in the image library.
    std::vector<uint8_t> strip(rowsPerStrip * rowBytes);
    for (uint64_t row = 0, index = 0; row < static_cast<uint64_t>(height); row += rowsPerStrip, ++index) {
        // The last strip can be shorter: a height of 100 at 65 rows per strip leaves 35 rows.
        const uint64_t bytes = std::min<uint64_t>(rowsPerStrip, static_cast<uint64_t>(height) - row) * rowBytes;
        std::memcpy(strip.data(), pixels + row * rowBytes, bytes);
        if (TIFFWriteEncodedStrip(tif.get(), static_cast<uint32_t>(index), strip.data(),
                                  static_cast<tmsize_t>(bytes)) != static_cast<tmsize_t>(bytes)) {
            return false;
        }
    }
    // Flushing writes the directory; libtiff reports success as 1.
    return TIFFFlush(tif.get()) == 1;
}

bool readGrayTiff(const std::string& path, std::vector<uint8_t>& into, int32_t& width, int32_t& height) {
    Tiff tif(TIFFOpen(path.c_str(), "rm"));
    uint32_t w = 0;
    uint32_t h = 0;
    uint32_t rowsPerStrip = 0;
    if (!tif || TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &w) != 1 ||
        TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &h) != 1 ||
        TIFFGetFieldDefaulted(tif.get(), TIFFTAG_ROWSPERSTRIP, &rowsPerStrip) != 1 || rowsPerStrip == 0) {
        return false;
    }
    // A strip taller than the image still yields only h rows.
    rowsPerStrip = std::min(rowsPerStrip, h);
    const uint64_t total = uint64_t{w} * h;
    // Reads of the same size keep the vector's memory.
    if (into.size() != total) {
        into.resize(total);
    }
    for (uint64_t row = 0, strip = 0; row < h; row += rowsPerStrip, ++strip) {
        const uint64_t bytes = std::min<uint64_t>(rowsPerStrip, h - row) * w;
        if (TIFFReadEncodedStrip(tif.get(), static_cast<uint32_t>(strip), into.data() + row * w,
                                 static_cast<tmsize_t>(bytes)) != static_cast<tmsize_t>(bytes)) {
            return false;
        }
    }
    // The caller's sizes change only after every strip has been read.
    width = static_cast<int32_t>(w);
    height = static_cast<int32_t>(h);
    return true;
}

} // namespace kelo::bench
