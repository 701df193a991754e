// What the exported entries and the control share inside libpixio.so.
#pragma once

#include "kelo/sim/PixioControl.h"

namespace kelo::sim::pixio::internal {

// The calling thread's reason for its last failed load or write.
void noteFailure(Failure failure) noexcept;
Failure notedFailure() noexcept;

// What a failed load leaves in the outputs it was given: null and 0.
void clearLoadOutputs(void** pixels, int32_t* width, int32_t* height, int32_t* bitsPerSample,
                      int32_t* samplesPerPixel) noexcept;

// The TIFF-backed operations (defaultOperations()).
int32_t loadTiff(const char* fileName, void** pixels, int32_t* width, int32_t* height, int32_t* bitsPerSample,
                 int32_t* samplesPerPixel) noexcept;
int32_t writeTiff(const char* fileName, const void* pixels, int32_t width, int32_t height, int32_t bitsPerSample,
                  int32_t samplesPerPixel) noexcept;
void releasePixels(void* pixels) noexcept;
int32_t loadTiffInto(const char* fileName, std::vector<uint8_t>& pixels, int32_t& width, int32_t& height,
                     int32_t& bitsPerSample) noexcept;

} // namespace kelo::sim::pixio::internal
