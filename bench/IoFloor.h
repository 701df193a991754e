// The image input and output that any shading apply must make, with
// libtiff directly and into memory that is kept between calls: what the
// shading benchmarks measure their floors with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelo::bench {

// An uncompressed 8-bit gray TIFF in strips of about 64 KiB, as the image
// library writes them; false when a step fails.
bool writeGrayTiff(const std::string& path, const uint8_t* pixels, int32_t width, int32_t height);

// The first image of an 8-bit gray TIFF in strips, read into `into`, which
// is resized only when the image's size differs from its own.
bool readGrayTiff(const std::string& path, std::vector<uint8_t>& into, int32_t& width, int32_t& height);

} // namespace kelo::bench
