// Real TIFF files for tests, made by the TIFF tools (raw2tiff, tiffcp,
// tiffset, ppm2tiff) found when the build was configured.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kelo::testing {

// Paths of the tools.
extern const char* const kRaw2Tiff;
extern const char* const kTiffcp;
extern const char* const kTiffset;
extern const char* const kPpm2Tiff;

// Runs a program without a shell, its chatter going to /dev/null; fails the
// current test when it cannot start or does not exit with 0.
void runTool(std::vector<std::string> arguments);

// Writes the samples as they lie in memory (16-bit ones in host order).
void writeRawSamples(const std::string& path, const void* samples, size_t bytes);
template <typename T> void writeRawSamples(const std::string& path, const std::vector<T>& samples) {
    writeRawSamples(path, samples.data(), samples.size() * sizeof(T));
}

// A gray TIFF of width x height samples of 8 or 16 bits in host order, row
// after row, made by raw2tiff from a raw file beside it; extra options
// (byte order, rows per strip) go to raw2tiff before the file names.
void makeGrayTiff(const std::string& path, const void* samples, int width, int height, int bitsPerSample,
                  const std::vector<std::string>& options = {});
template <typename T>
void makeGrayTiff(const std::string& path, const std::vector<T>& samples, int width, int height,
                  const std::vector<std::string>& options = {}) {
    static_assert(sizeof(T) == 1 || sizeof(T) == 2);
    makeGrayTiff(path, samples.data(), width, height, static_cast<int>(sizeof(T) * 8), options);
}

} // namespace kelo::testing
