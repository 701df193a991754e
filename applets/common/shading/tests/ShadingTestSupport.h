// A recording stand-in for the design's shading parameters, and the folders
// the shading tests work in.
#pragma once

#include "kelo/shading/Shading.h"
#include "kelo/sim/PixioControl.h"
#include "kelo/testing/EnvironmentGuard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelo::shading::testing {

// Like the simulated design: LoadCoefficients reads both named coefficient
// files before it returns, and the images and the buffer they make up are
// kept for the test to compare.
class RecordingDesign final : public DesignWriter {
  public:
    explicit RecordingDesign(Geometry geometry) : geometry_(geometry) {}

    int32_t writeCoefficientFileName(uint32_t dma, int32_t buffer, int32_t image,
                                     const char* fileName) noexcept override;
    int32_t loadCoefficients(uint32_t dma, int32_t buffer) noexcept override;
    int32_t selectShadedPath(uint32_t dma, bool shaded) noexcept override;
    int32_t enableDeadPixelReplacement(uint32_t dma, int32_t enable) noexcept override;

    // The n-th call from now (1 = the next, counted over all four kinds)
    // fails with the code.
    void failNthCall(int n, int32_t code) {
        failAt_ = calls_ + n;
        failCode_ = code;
    }

    // "name b/i", "load b", "path shaded|unshaded", "replacement v".
    std::vector<std::string> journal;
    // The coefficient images of each buffer as last loaded, and the buffer
    // they make up again (even columns from image 0, odd from image 1).
    std::vector<uint8_t> images[kImagesPerBuffer][kImagesPerBuffer];
    std::vector<uint8_t> received[kImagesPerBuffer];
    // Why a load went wrong, for the test to report.
    std::string loadFailure;

  private:
    int32_t record(std::string entry);

    Geometry geometry_;
    std::string names_[kImagesPerBuffer][kImagesPerBuffer];
    int calls_ = 0;
    int failAt_ = 0;
    int32_t failCode_ = 0;
};

// Fails the n-th allocation, counted from construction.
class FailingAllocator final : public ByteAllocator {
  public:
    explicit FailingAllocator(int failAt) : failAt_(failAt) {}
    uint8_t* allocate(size_t bytes) noexcept override;
    void release(uint8_t* bytes) noexcept override;
    int allocations() const { return count_; }

  private:
    int failAt_;
    int count_ = 0;
};

// The entries of a folder, sorted.
std::vector<std::string> entriesOf(const std::string& folder);

// A coefficient buffer of the geometry with every byte `fill`.
std::vector<uint8_t> filledBuffer(const Geometry& geometry, uint8_t fill);

// A new handle of the engine with access taken, or null.
ShadingHandle* heldHandle(ShadingEngine& engine);

inline constexpr Geometry kSmall{.lines = 6, .bytesPerLine = 10};
// The DMA of the parameters' calls: the one a handle can be made for.
inline constexpr uint32_t kDma = 0;

// An engine of small buffers on a recording design, with the temporary
// directory pointed at a folder of the test's own: nothing may be left in it
// and no loaded image may be outstanding when the test ends.
class ShadingTest : public ::testing::Test {
  protected:
    ShadingTest();
    void SetUp() override { kelo::sim::pixio::reset(); }
    void TearDown() override;

    std::string file(const std::string& name) const { return folder_.file(name); }
    // A gray TIFF of 8- or 16-bit samples, row after row, in the test's folder.
    template <typename T>
    std::string makeImage(const std::string& name, const std::vector<T>& samples, int width, int height);
    // The same image copied by tiffcp with the options (byte order, tiles).
    std::string recode(const std::string& from, const std::string& to, std::vector<std::string> options);

    kelo::testing::TemporaryFolder folder_;
    std::string temporaryDirectory_;
    kelo::testing::EnvironmentGuard temporaryDirectoryGuard_;
    RecordingDesign design_{kSmall};
    ShadingEngine engine_{design_, kSmall};
};

} // namespace kelo::shading::testing
