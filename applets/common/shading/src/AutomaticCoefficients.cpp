// Coefficients from the reference images, and the write of both buffers to
// the design.
#include "kelo/shading/Shading.h"

#include "CoefficientMath.h"

#include "kelo/fg_applet.h"
#include "kelo/os/Platform.h"
#include "kelo/platform/pixio.h"
#include "kelo/support/TempFiles.h"

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

namespace kelo::shading {

namespace {

// The whole path of a coefficient file must fit the design's 260-byte name
// cells.
constexpr size_t kCoefficientPathCapacity = 260;
constexpr char kDirectoryName[] = "kelo-shading-XXXXXX";
constexpr char kCoefficientFileName[] = "/coef-XXXXXX.tiff";
constexpr int32_t kCoefficientSuffixLength = 5; // ".tiff"

// A reference image handed out by the image library, released on every path.
class ReferenceImage {
  public:
    ReferenceImage() = default;
    ~ReferenceImage() { pixio_releaseImage(pixels_); }
    ReferenceImage(const ReferenceImage&) = delete;
    ReferenceImage& operator=(const ReferenceImage&) = delete;

    // 0, or -2076 for a file that cannot be loaded or is not one gray
    // sample of 8 or 16 bits.
    int32_t load(const std::string& fileName) {
        int32_t samplesPerPixel = 0;
        if (pixio_loadImage(fileName.c_str(), &pixels_, &width_, &height_, &bits_, &samplesPerPixel) == 0 ||
            pixels_ == nullptr || samplesPerPixel != 1 || (bits_ != 8 && bits_ != 16) || width_ <= 0 || height_ <= 0) {
            return FG_ERROR_FILE_MISSING;
        }
        return 0;
    }

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    int32_t bits() const { return bits_; }
    bool covers(int64_t x, int64_t y) const { return x < width_ && y < height_; }
    // Row y of the samples, of the image's depth.
    template <typename Sample> const Sample* row(int64_t y) const {
        return static_cast<const Sample*>(pixels_) + static_cast<size_t>(y) * static_cast<size_t>(width_);
    }

  private:
    void* pixels_ = nullptr;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t bits_ = 0;
};

struct ReferenceImages {
    std::optional<ReferenceImage> black;
    std::optional<ReferenceImage> gray;
};

// Runs body.template operator()<Black, Gray>() with the sample types of the
// two images' depths (uint8_t where an image is missing).
template <typename Body> auto withSampleTypes(const ReferenceImages& images, Body&& body) {
    const bool black16 = images.black && images.black->bits() == 16;
    const bool gray16 = images.gray && images.gray->bits() == 16;
    if (black16) {
        return gray16 ? body.template operator()<uint16_t, uint16_t>() : body.template operator()<uint16_t, uint8_t>();
    }
    return gray16 ? body.template operator()<uint8_t, uint16_t>() : body.template operator()<uint8_t, uint8_t>();
}

// The largest difference of the whole gray image (0 at least). Over 8-bit
// pairs, the pairs present are marked in one pass and the expression
// evaluated once for each; the maximum does not depend on the order.
template <typename Black, typename Gray>
double largestDifference(const ReferenceImages& images, const detail::CoefficientTables& tables) {
    const ReferenceImage& gray = *images.gray;
    std::vector<uint8_t> grayOnly(size_t{1} << gray.bits(), 0);
    std::vector<uint8_t> pairs(tables.pairTables() ? size_t{1} << 16 : 0, 0);
    double largest = 0.0;
    for (int64_t y = 0; y < gray.height(); ++y) {
        const Gray* g = gray.row<Gray>(y);
        int64_t x = 0;
        if (images.black && y < images.black->height()) {
            const Black* b = images.black->row<Black>(y);
            const int64_t both = std::min<int64_t>(gray.width(), images.black->width());
            if (tables.pairTables()) {
                for (; x < both; ++x)
                    pairs[static_cast<size_t>(b[x]) << 8 | g[x]] = 1;
            } else {
                for (; x < both; ++x)
                    largest = std::max(largest,
                                       detail::differenceOf(tables.grayNormalized(g[x]), tables.blackNormalized(b[x])));
            }
        }
        for (; x < gray.width(); ++x)
            grayOnly[g[x]] = 1;
    }
    for (size_t sample = 0; sample < grayOnly.size(); ++sample)
        if (grayOnly[sample] != 0)
            largest = std::max(largest, tables.grayNormalized(static_cast<uint32_t>(sample)));
    for (size_t pair = 0; pair < pairs.size(); ++pair)
        if (pairs[pair] != 0)
            largest = std::max(
                largest, tables.pairDifference(static_cast<uint32_t>(pair >> 8), static_cast<uint32_t>(pair & 0xFF)));
    return largest;
}

// The mean difference: summed pixel by pixel in row order, as the sum's
// rounding depends on its order; only the differences come from tables.
template <typename Black, typename Gray>
double meanDifference(const ReferenceImages& images, const detail::CoefficientTables& tables) {
    const ReferenceImage& gray = *images.gray;
    double sum = 0.0;
    for (int64_t y = 0; y < gray.height(); ++y) {
        const Gray* g = gray.row<Gray>(y);
        int64_t x = 0;
        if (images.black && y < images.black->height()) {
            const Black* b = images.black->row<Black>(y);
            const int64_t both = std::min<int64_t>(gray.width(), images.black->width());
            if (tables.pairTables()) {
                for (; x < both; ++x)
                    sum += tables.pairDifference(b[x], g[x]);
            } else {
                for (; x < both; ++x)
                    sum += detail::differenceOf(tables.grayNormalized(g[x]), tables.blackNormalized(b[x]));
            }
        }
        for (; x < gray.width(); ++x)
            sum += tables.grayNormalized(g[x]);
    }
    return sum / (static_cast<double>(gray.width()) * static_cast<double>(gray.height()));
}

// What the whole gray image asks the gains to reach.
double gainTarget(const ReferenceImages& images, const detail::CoefficientTables& tables, int32_t mode,
                  double normalizationValue) {
    switch (mode) {
    case kMaxValue:
        return withSampleTypes(
            images, [&]<typename Black, typename Gray>() { return largestDifference<Black, Gray>(images, tables); });
    case kMeanValue:
        return withSampleTypes(
            images, [&]<typename Black, typename Gray>() { return meanDifference<Black, Gray>(images, tables); });
    case kMaxRange:
        return 1.0;
    case kCustomValue:
        return normalizationValue / 255.0;
    default:
        return 0.0;
    }
}

// Loads the named images, black first; 0, or the code of the first that
// cannot be used.
int32_t loadImages(const std::string& blackName, const std::string& grayName, ReferenceImages& images) {
    if (!blackName.empty()) {
        if (const int32_t result = images.black.emplace().load(blackName); result != 0) {
            return result;
        }
    }
    if (!grayName.empty()) {
        if (const int32_t result = images.gray.emplace().load(grayName); result != 0) {
            return result;
        }
    }
    return 0;
}

detail::CoefficientTables tablesFor(const ReferenceImages& images, uint32_t threshold) {
    return detail::CoefficientTables(images.black ? images.black->bits() : 0, images.gray ? images.gray->bits() : 0,
                                     threshold);
}

struct GainNormalization {
    double target = 0.0;
    // The normalization value the apply leaves; none where the mode fixes it.
    std::optional<double> value;
};

// The target of the loaded gray image and the normalization value that goes
// with it; -6000 for a computed value outside 0 to 255.
int32_t gainNormalizationOf(const ReferenceImages& images, const detail::CoefficientTables& tables, int32_t mode,
                            double current, GainNormalization& out) {
    out.target = gainTarget(images, tables, mode, current);
    if (mode == kMaxRange) {
        return 0;
    }
    out.value = out.target * 255.0;
    return *out.value >= 0.0 && *out.value <= kMaxGainNormalizationValue ? 0 : FG_ERROR_VALUE_RANGE;
}

// The offsets of the black image's part of the buffer, marked where both
// images have a pixel and dead-pixel marking is on; 0 elsewhere.
template <typename Black, typename Gray>
void fillOffsets(const ReferenceImages& images, const detail::CoefficientTables& tables, bool markDeadPixels,
                 uint8_t* offsets, const Geometry& geometry) {
    const ReferenceImage& black = *images.black;
    const size_t pitch = static_cast<size_t>(geometry.bytesPerLine);
    const int64_t lines = std::min<int64_t>(black.height(), geometry.lines);
    const int64_t columns = std::min<int64_t>(black.width(), geometry.bytesPerLine);
    for (int64_t y = 0; y < lines; ++y) {
        uint8_t* out = offsets + static_cast<size_t>(y) * pitch;
        const Black* b = black.row<Black>(y);
        int64_t x = 0;
        if (markDeadPixels && y < images.gray->height()) {
            const Gray* g = images.gray->row<Gray>(y);
            for (const int64_t both = std::min<int64_t>(columns, images.gray->width()); x < both; ++x)
                out[x] = tables.markedOffset(b[x], g[x]);
        }
        for (; x < columns; ++x)
            out[x] = tables.offset(b[x]);
        std::memset(out + columns, 0, pitch - static_cast<size_t>(columns));
    }
    std::memset(offsets + static_cast<size_t>(lines) * pitch, 0, (static_cast<size_t>(geometry.lines - lines)) * pitch);
}

// The gains of the gray image's part of the buffer; unit gain elsewhere.
template <typename Black, typename Gray>
void fillGains(const ReferenceImages& images, const detail::CoefficientTables& tables, uint8_t* gains,
               const Geometry& geometry) {
    const ReferenceImage& gray = *images.gray;
    const size_t pitch = static_cast<size_t>(geometry.bytesPerLine);
    const int64_t lines = std::min<int64_t>(gray.height(), geometry.lines);
    const int64_t columns = std::min<int64_t>(gray.width(), geometry.bytesPerLine);
    for (int64_t y = 0; y < lines; ++y) {
        uint8_t* out = gains + static_cast<size_t>(y) * pitch;
        const Gray* g = gray.row<Gray>(y);
        int64_t x = 0;
        if (images.black && y < images.black->height()) {
            const Black* b = images.black->row<Black>(y);
            for (const int64_t both = std::min<int64_t>(columns, images.black->width()); x < both; ++x)
                out[x] = tables.gain(b[x], g[x]);
        }
        for (; x < columns; ++x)
            out[x] = tables.grayOnlyGain(g[x]);
        std::memset(out + columns, kUnitGain, pitch - static_cast<size_t>(columns));
    }
    std::memset(gains + static_cast<size_t>(lines) * pitch, kUnitGain,
                (static_cast<size_t>(geometry.lines - lines)) * pitch);
}

// Where the offsets' thread waits for the gain target: settled once, with
// whether the apply goes on.
class TargetGate {
  public:
    void settle(bool accepted) {
        {
            std::lock_guard lock(mutex_);
            if (settled_) {
                return;
            }
            settled_ = true;
            accepted_ = accepted;
        }
        settledChanged_.notify_all();
    }
    bool waitForTarget() {
        std::unique_lock lock(mutex_);
        settledChanged_.wait(lock, [this] { return settled_; });
        return accepted_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable settledChanged_;
    bool settled_ = false;
    bool accepted_ = false;
};

// Runs `first` on a thread of its own and `second` on this one, and returns
// when both are done; both here, one after the other, where no thread can be
// started. An exception of either is passed on once both ended.
template <typename First, typename Second> void bothAtOnce(First&& first, Second&& second) {
    std::exception_ptr firstFailure;
    std::thread helper;
    try {
        helper = std::thread([&] {
            try {
                first();
            } catch (...) {
                firstFailure = std::current_exception();
            }
        });
    } catch (const std::system_error&) {
        // No thread: the second part runs first, as `first` may wait for it.
        second();
        first();
        return;
    }
    std::exception_ptr secondFailure;
    try {
        second();
    } catch (...) {
        secondFailure = std::current_exception();
    }
    helper.join();
    if (secondFailure) {
        std::rethrow_exception(secondFailure);
    }
    if (firstFailure) {
        std::rethrow_exception(firstFailure);
    }
}

// Columns parity, parity + 2, ... of `coefficients` into `image`: eight
// output bytes at a time from two words, where the host is little-endian.
void takeColumns(const uint8_t* coefficients, uint8_t* image, size_t imageBytes, int32_t parity) {
    size_t k = 0;
    if constexpr (std::endian::native == std::endian::little) {
        constexpr uint64_t kEvenBytes = 0x00FF00FF00FF00FFull;
        const auto pack = [](uint64_t word) {
            word = (word | (word >> 8)) & 0x0000FFFF0000FFFFull;
            return (word | (word >> 16)) & 0x00000000FFFFFFFFull;
        };
        const unsigned shift = parity == 0 ? 0 : 8;
        for (; k + 8 <= imageBytes; k += 8) {
            uint64_t low = 0;
            uint64_t high = 0;
            std::memcpy(&low, coefficients + 2 * k, sizeof low);
            std::memcpy(&high, coefficients + 2 * k + 8, sizeof high);
            const uint64_t packed = pack((low >> shift) & kEvenBytes) | (pack((high >> shift) & kEvenBytes) << 32);
            std::memcpy(image + k, &packed, sizeof packed);
        }
    }
    for (; k < imageBytes; ++k)
        image[k] = coefficients[2 * k + static_cast<size_t>(parity)];
}

// A directory of our own for the coefficient files, so no other user can put
// a link where a file is about to be written; removed with what is in it.
class CoefficientDirectory {
  public:
    CoefficientDirectory() {
        std::string base;
        try {
            base = kelo::os::temporaryDirectory();
        } catch (...) {
            return;
        }
        const size_t length = base.size() + sizeof(kDirectoryName) - 1;
        if (base.empty() || length + sizeof(kCoefficientFileName) > kCoefficientPathCapacity) {
            return;
        }
        std::memcpy(path_, base.data(), base.size());
        std::memcpy(path_ + base.size(), kDirectoryName, sizeof(kDirectoryName));
        if (::mkdtemp(path_) == nullptr) {
            path_[0] = '\0';
        }
    }
    ~CoefficientDirectory() {
        for (char* file : files_) {
            if (file[0] != '\0') {
                ::unlink(file);
            }
        }
        if (path_[0] != '\0') {
            ::rmdir(path_);
        }
    }
    CoefficientDirectory(const CoefficientDirectory&) = delete;
    CoefficientDirectory& operator=(const CoefficientDirectory&) = delete;

    // Creates the empty file of image i of the buffer being written; its
    // name, or null.
    const char* createFile(int32_t image) {
        char* file = files_[image];
        file[0] = '\0';
        if (path_[0] == '\0') {
            return nullptr;
        }
        std::memcpy(file, path_, std::strlen(path_));
        std::memcpy(file + std::strlen(path_), kCoefficientFileName, sizeof(kCoefficientFileName));
        const int descriptor = kelo::support::makeUniqueFile(file, kCoefficientSuffixLength);
        if (descriptor < 0) {
            file[0] = '\0';
            return nullptr;
        }
        ::close(descriptor);
        return file;
    }
    void removeFiles() {
        for (char* file : files_) {
            if (file[0] != '\0') {
                ::unlink(file);
                file[0] = '\0';
            }
        }
    }

  private:
    char path_[kCoefficientPathCapacity] = {};
    char files_[kImagesPerBuffer][kCoefficientPathCapacity] = {};
};

} // namespace

int32_t ShadingEngine::applyLocked(uint32_t dma) noexcept {
    try {
        const std::string blackName = settings_.blackFileName;
        const std::string grayName = settings_.grayFileName;
        if (blackName.empty() && grayName.empty()) {
            return 0;
        }
        // Everything that can refuse the apply comes before the first change.
        ReferenceImages images;
        if (const int32_t result = loadImages(blackName, grayName, images); result != 0) {
            return result;
        }
        detail::CoefficientTables tables = tablesFor(images, settings_.deadPixelThreshold);
        // The offsets do not depend on the gain target: they are made on a
        // second thread while this one measures the target and makes the
        // gains. Each buffer is written whole: the references' part from
        // the tables, the rest with its reset value.
        const bool markDeadPixels = settings_.deadPixelInterpolationEnable == 1 && images.gray.has_value();
        if (const int32_t result = ensureBuffers(); result != 0) {
            return result;
        }
        // The buffers change only once the target is known to be usable.
        TargetGate gate;
        const auto makeOffsets = [&] {
            if (!gate.waitForTarget()) {
                return;
            }
            withSampleTypes(images, [&]<typename Black, typename Gray>() {
                if (images.black) {
                    fillOffsets<Black, Gray>(images, tables, markDeadPixels, offsets_.data(), geometry_);
                } else {
                    std::memset(offsets_.data(), 0, geometry_.bufferBytes());
                }
                return 0;
            });
        };
        GainNormalization normalization;
        int32_t refused = 0;
        const auto makeGains = [&] {
            // Any way out of here answers the waiting thread.
            struct Answer {
                TargetGate& gate;
                bool accepted = false;
                ~Answer() { gate.settle(accepted); }
            } answer{gate};
            if (images.gray) {
                refused = gainNormalizationOf(images, tables, settings_.gainCorrectionMode,
                                              settings_.gainNormalizationValue, normalization);
                if (refused != 0) {
                    return;
                }
                tables.setTarget(normalization.target);
            }
            answer.accepted = true;
            gate.settle(true);
            withSampleTypes(images, [&]<typename Black, typename Gray>() {
                if (images.gray) {
                    fillGains<Black, Gray>(images, tables, gains_.data(), geometry_);
                } else {
                    std::memset(gains_.data(), kUnitGain, geometry_.bufferBytes());
                }
                return 0;
            });
        };
        bothAtOnce(makeOffsets, makeGains);
        if (refused != 0) {
            return refused;
        }
        // The value goes with the gains the design holds: a failed write
        // leaves the previous gains there, and with them the previous value.
        const int32_t result = writeCoefficientsLocked(dma);
        if (result == 0 && normalization.value) {
            settings_.gainNormalizationValue = *normalization.value;
        }
        return result;
    } catch (...) {
        return FG_ERROR_BUFFER_TOO_SMALL;
    }
}

double ShadingEngine::gainNormalizationValueAfterApply() const noexcept {
    std::lock_guard lock(mutex());
    const double current = settings_.gainNormalizationValue;
    const int32_t mode = settings_.gainCorrectionMode;
    // Only the modes that measure the gray image change the value.
    if (settings_.grayFileName.empty() || (mode != kMaxValue && mode != kMeanValue)) {
        return current;
    }
    try {
        ReferenceImages images;
        GainNormalization normalization;
        if (loadImages(settings_.blackFileName, settings_.grayFileName, images) != 0) {
            return current;
        }
        const detail::CoefficientTables tables = tablesFor(images, settings_.deadPixelThreshold);
        if (gainNormalizationOf(images, tables, mode, current, normalization) != 0 || !normalization.value) {
            return current;
        }
        return *normalization.value;
    } catch (...) {
        return current;
    }
}

int32_t ShadingEngine::writeCoefficientsLocked(uint32_t dma) noexcept {
    if (const int32_t result = ensureBuffers(); result != 0) {
        return result;
    }
    CoefficientDirectory directory;
    const int32_t width = geometry_.imageWidth();
    const size_t imageBytes = geometry_.imageBytes();
    for (const int32_t buffer : {kOffsetBuffer, kGainBuffer}) {
        const uint8_t* coefficients = (buffer == kOffsetBuffer ? offsets_ : gains_).data();
        // Each buffer's staging image is made on its first write and kept.
        Buffer& staging = buffer == kOffsetBuffer ? offsetStaging_ : gainStaging_;
        if (!staging.ensure(allocator_, imageBytes)) {
            return FG_ERROR_SHADING_BUFFER;
        }
        const char* files[kImagesPerBuffer] = {directory.createFile(0), directory.createFile(1)};
        if (files[0] == nullptr || files[1] == nullptr) {
            return FG_ERROR_INVALID_PARAMETER;
        }
        for (int32_t image = 0; image < kImagesPerBuffer; ++image) {
            // Image 0 holds the even columns of every buffer line, image 1
            // the odd ones.
            takeColumns(coefficients, staging.data(), imageBytes, image);
            if (pixio_writeImage(files[image], staging.data(), width, geometry_.lines, 8, 1) != PIXIO_OK) {
                return FG_GENERIC_ERROR;
            }
            if (const int32_t result = design_.writeCoefficientFileName(dma, buffer, image, files[image]);
                result != 0) {
                return result;
            }
        }
        if (const int32_t result = design_.loadCoefficients(dma, buffer); result != 0) {
            return result;
        }
        directory.removeFiles();
    }
    return 0;
}

namespace detail {

CoefficientTables::CoefficientTables(int32_t blackBits, int32_t grayBits, uint32_t threshold)
    : blackBits_(blackBits), grayBits_(grayBits) {
    if (blackBits > 0) {
        const size_t samples = size_t{1} << blackBits;
        offset_.resize(samples);
        deadBlack_.resize(samples);
        blackNormalized_.resize(samples);
        for (uint32_t s = 0; s < samples; ++s) {
            offset_[s] = offsetOf(s, blackBits);
            deadBlack_[s] = isDeadBlack(s, blackBits, threshold) ? 1 : 0;
            blackNormalized_[s] = normalizedOf(s, blackBits);
        }
    }
    if (grayBits > 0) {
        const size_t samples = size_t{1} << grayBits;
        deadGray_.resize(samples);
        grayNormalized_.resize(samples);
        for (uint32_t s = 0; s < samples; ++s) {
            deadGray_[s] = isDeadGray(s, grayBits, threshold) ? 1 : 0;
            grayNormalized_[s] = normalizedOf(s, grayBits);
        }
    }
    if (blackBits == 8 && grayBits == 8) {
        pairOffset_.resize(size_t{1} << 16);
        pairDifference_.resize(size_t{1} << 16);
        for (uint32_t b = 0; b < 256; ++b) {
            for (uint32_t g = 0; g < 256; ++g) {
                pairOffset_[b << 8 | g] = deadBlack_[b] != 0 || deadGray_[g] != 0 ? kDeadPixelOffset : offset_[b];
                pairDifference_[b << 8 | g] = differenceOf(grayNormalized_[g], blackNormalized_[b]);
            }
        }
    }
}

void CoefficientTables::setTarget(double target) {
    target_ = target;
    if (grayBits_ == 0) {
        return;
    }
    grayOnlyGain_.resize(grayNormalized_.size());
    for (size_t s = 0; s < grayNormalized_.size(); ++s) {
        grayOnlyGain_[s] = gainOf(target, grayNormalized_[s]);
    }
    if (pairTables()) {
        pairGain_.resize(pairDifference_.size());
        for (size_t pair = 0; pair < pairDifference_.size(); ++pair) {
            pairGain_[pair] = gainOf(target, pairDifference_[pair]);
        }
    }
}

} // namespace detail

} // namespace kelo::shading
