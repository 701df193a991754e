// Control of the simulated image I/O library (libpixio.so) for tests: the
// table of operations behind the exported entries, failure injection, and
// counters for leak checks.
//
// Every function is safe to call from any thread; none throws.
#pragma once

#include "kelo/platform/pixio.h"

#include <cstdint>
#include <vector>

#define KELO_PIXIO_API __attribute__((visibility("default")))

namespace kelo::sim::pixio {

// The operations the exported entries run, with their signatures. An image
// that `load` hands out is released through the `release` of the same table,
// even after the table was replaced.
struct Operations {
    int32_t (*load)(const char* fileName, void** pixels, int32_t* width, int32_t* height, int32_t* bitsPerSample,
                    int32_t* samplesPerPixel) = nullptr;
    int32_t (*write)(const char* fileName, const void* pixels, int32_t width, int32_t height, int32_t bitsPerSample,
                     int32_t samplesPerPixel) = nullptr;
    void (*release)(void* pixels) = nullptr;
};

// The TIFF-backed operations.
KELO_PIXIO_API Operations defaultOperations();
// The default load into the caller's memory, for a reader that loads images
// of one size again and again (the simulated design's read-back of
// coefficient files): `pixels` is resized only when the image's size
// differs from its own, so its memory is reused. Not counted, never failed
// on command, nothing to release. Nonzero on success; on failure the sizes
// read 0 and the contents of `pixels` are unspecified.
KELO_PIXIO_API int32_t loadInto(const char* fileName, std::vector<uint8_t>& pixels, int32_t& width, int32_t& height,
                                int32_t& bitsPerSample);

// Replaces the table; a null member keeps the default operation.
KELO_PIXIO_API void setOperations(const Operations& operations);

// Forgets injected failures, counters and a replaced table. Images still
// handed out stay counted and can be released after the reset.
KELO_PIXIO_API void reset();

// The n-th load (1 = the first, counted from the last reset) fails without
// reading its file; 0 clears it.
KELO_PIXIO_API void failNthLoad(uint64_t n);
// The n-th write fails with `code` (a zero code gives PIXIO_ERROR_WRITE)
// without touching its file; n = 0 clears it.
KELO_PIXIO_API void failNthWrite(uint64_t n, int32_t code = PIXIO_ERROR_WRITE);

// Why the calling thread's last load or write failed.
enum class Failure {
    None,
    Argument,       // null pointer or a size out of bounds given by the caller
    Open,           // the file cannot be opened or created
    NotRegularFile, // a directory, device, FIFO, or a symbolic link to write through
    NotTiff,        // the TIFF library cannot open it
    Unsupported,    // not 8- or 16-bit unsigned gray with one sample, or a codec that is not built in
    Size,           // width, height, image or tile size out of bounds (checked before allocating)
    Memory,         // the pixels cannot be allocated
    Read,           // a strip or tile is missing, short or cannot be decoded
    Write,          // writing the file failed
    Injected,       // failed on command
};
KELO_PIXIO_API Failure lastFailure();

KELO_PIXIO_API uint64_t loadCount();  // load calls since the last reset
KELO_PIXIO_API uint64_t writeCount(); // write calls since the last reset
// Images handed out by load and not yet released.
KELO_PIXIO_API uint64_t outstandingImages();
// Releases of a non-null pointer that load did not hand out (or released
// twice) since the last reset; they free nothing.
KELO_PIXIO_API uint64_t foreignReleases();

} // namespace kelo::sim::pixio
