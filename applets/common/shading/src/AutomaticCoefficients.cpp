// Coefficients from the reference images, and the write of both buffers to
// the design.
#include "kelo/shading/Shading.h"

#include "kelo/fg_applet.h"
#include "kelo/os/Platform.h"
#include "kelo/platform/pixio.h"
#include "kelo/support/TempFiles.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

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
    uint32_t maxSample() const { return (1u << bits_) - 1u; }
    bool covers(int64_t x, int64_t y) const { return x < width_ && y < height_; }
    uint32_t sample(int64_t x, int64_t y) const {
        const size_t index = static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
        return bits_ == 8 ? static_cast<const uint8_t*>(pixels_)[index] : static_cast<const uint16_t*>(pixels_)[index];
    }
    double normalized(int64_t x, int64_t y) const {
        return static_cast<double>(sample(x, y)) / static_cast<double>(maxSample());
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

    // The gray level, less the black level where the black image has the
    // pixel, both as fractions of full scale.
    double difference(int64_t x, int64_t y) const {
        double d = gray->normalized(x, y);
        if (black && black->covers(x, y)) {
            d -= black->normalized(x, y);
        }
        return d;
    }
};

// What the whole gray image asks the gains to reach.
double gainTarget(const ReferenceImages& images, int32_t mode, double normalizationValue) {
    const ReferenceImage& gray = *images.gray;
    switch (mode) {
    case kMaxValue: {
        double largest = 0.0;
        for (int64_t y = 0; y < gray.height(); ++y)
            for (int64_t x = 0; x < gray.width(); ++x)
                largest = std::max(largest, images.difference(x, y));
        return largest;
    }
    case kMeanValue: {
        double sum = 0.0;
        for (int64_t y = 0; y < gray.height(); ++y)
            for (int64_t x = 0; x < gray.width(); ++x)
                sum += images.difference(x, y);
        return sum / (static_cast<double>(gray.width()) * static_cast<double>(gray.height()));
    }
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

struct GainNormalization {
    double target = 0.0;
    // The normalization value the apply leaves; none where the mode fixes it.
    std::optional<double> value;
};

// The target of the loaded gray image and the normalization value that goes
// with it; -6000 for a computed value outside 0 to 255.
int32_t gainNormalizationOf(const ReferenceImages& images, int32_t mode, double current, GainNormalization& out) {
    out.target = gainTarget(images, mode, current);
    if (mode == kMaxRange) {
        return 0;
    }
    out.value = out.target * 255.0;
    return *out.value >= 0.0 && *out.value <= 255.0 ? 0 : FG_ERROR_VALUE_RANGE;
}

// Full scale as 8 bits; a 16-bit sample rounds to 256 at the top and is
// capped with the rest.
uint8_t offsetOf(uint32_t sample, int32_t bits) {
    const uint32_t value = bits == 8 ? sample : static_cast<uint32_t>(sample / 256.0 + 0.5);
    return static_cast<uint8_t>(std::min<uint32_t>(value, kLargestOffset));
}

// The threshold is given on the 8-bit scale; each image is compared with it
// scaled to that image's own depth: a black sample above it, or a gray sample
// more than it below full scale, marks the pixel.
bool isDeadPixel(const ReferenceImage& black, const ReferenceImage& gray, int64_t x, int64_t y, uint32_t threshold) {
    const uint64_t blackSample = black.sample(x, y);
    const uint64_t graySample = gray.sample(x, y);
    return blackSample * 255u > uint64_t{threshold} * black.maxSample() ||
           graySample * 255u < uint64_t{255u - threshold} * gray.maxSample();
}

// A ratio that is negative, infinite or not a number gives the largest gain.
uint8_t gainOf(double target, double difference) {
    const double t = target / difference * 64.0 + 0.5;
    // Truncation toward zero takes (-1, 0) to 0.
    return t > -1.0 && t < 256.0 ? static_cast<uint8_t>(t) : uint8_t{255};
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

class StagingImage {
  public:
    StagingImage(ByteAllocator& allocator, size_t bytes) : allocator_(allocator), bytes_(allocator.allocate(bytes)) {}
    ~StagingImage() {
        if (bytes_ != nullptr) {
            allocator_.release(bytes_);
        }
    }
    StagingImage(const StagingImage&) = delete;
    StagingImage& operator=(const StagingImage&) = delete;
    uint8_t* data() const { return bytes_; }

  private:
    ByteAllocator& allocator_;
    uint8_t* bytes_;
};

} // namespace

int32_t ShadingEngine::applyLocked() noexcept {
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
        GainNormalization normalization;
        if (images.gray) {
            const int32_t result = gainNormalizationOf(images, settings_.gainCorrectionMode,
                                                       settings_.gainNormalizationValue, normalization);
            if (result != 0) {
                return result;
            }
        }
        if (const int32_t result = resetBuffers(); result != 0) {
            return result;
        }

        const int64_t pitch = geometry_.bytesPerLine;
        if (images.black) {
            const ReferenceImage& black = *images.black;
            const bool markDeadPixels = settings_.deadPixelInterpolationEnable == 1 && images.gray;
            const uint32_t threshold = settings_.deadPixelThreshold;
            const int64_t lines = std::min<int64_t>(black.height(), geometry_.lines);
            const int64_t columns = std::min<int64_t>(black.width(), pitch);
            for (int64_t y = 0; y < lines; ++y) {
                uint8_t* offsets = offsets_.data() + y * pitch;
                for (int64_t x = 0; x < columns; ++x) {
                    offsets[x] = offsetOf(black.sample(x, y), black.bits());
                    if (markDeadPixels && images.gray->covers(x, y) &&
                        isDeadPixel(black, *images.gray, x, y, threshold)) {
                        offsets[x] = kDeadPixelOffset;
                    }
                }
            }
        }
        if (images.gray) {
            const ReferenceImage& gray = *images.gray;
            const int64_t lines = std::min<int64_t>(gray.height(), geometry_.lines);
            const int64_t columns = std::min<int64_t>(gray.width(), pitch);
            for (int64_t y = 0; y < lines; ++y) {
                uint8_t* gains = gains_.data() + y * pitch;
                for (int64_t x = 0; x < columns; ++x)
                    gains[x] = gainOf(normalization.target, images.difference(x, y));
            }
        }
        // The value goes with the gains the design holds: a failed write
        // leaves the previous gains there, and with them the previous value.
        const int32_t result = writeCoefficientsLocked();
        if (result == 0 && normalization.value) {
            settings_.gainNormalizationValue = *normalization.value;
        }
        return result;
    } catch (...) {
        return FG_ERROR_BUFFER_TOO_SMALL;
    }
}

double ShadingEngine::gainNormalizationValueAfterApply() const noexcept {
    std::lock_guard lock(mutex_);
    const double current = settings_.gainNormalizationValue;
    const int32_t mode = settings_.gainCorrectionMode;
    // Only the modes that measure the gray image change the value.
    if (settings_.grayFileName.empty() || (mode != kMaxValue && mode != kMeanValue)) {
        return current;
    }
    try {
        ReferenceImages images;
        GainNormalization normalization;
        if (loadImages(settings_.blackFileName, settings_.grayFileName, images) != 0 ||
            gainNormalizationOf(images, mode, current, normalization) != 0 || !normalization.value) {
            return current;
        }
        return *normalization.value;
    } catch (...) {
        return current;
    }
}

int32_t ShadingEngine::writeCoefficientsLocked() noexcept {
    if (const int32_t result = ensureBuffers(); result != 0) {
        return result;
    }
    CoefficientDirectory directory;
    const int32_t width = geometry_.imageWidth();
    const size_t imageBytes = geometry_.imageBytes();
    for (const int32_t buffer : {kOffsetBuffer, kGainBuffer}) {
        const uint8_t* coefficients = (buffer == kOffsetBuffer ? offsets_ : gains_).data();
        StagingImage staging(allocator_, imageBytes);
        if (staging.data() == nullptr) {
            return FG_ERROR_SHADING_BUFFER;
        }
        const char* files[kImagesPerBuffer] = {directory.createFile(0), directory.createFile(1)};
        if (files[0] == nullptr || files[1] == nullptr) {
            return FG_ERROR_INVALID_PARAMETER;
        }
        for (int32_t image = 0; image < kImagesPerBuffer; ++image) {
            // Image 0 holds the even columns of every buffer line, image 1
            // the odd ones.
            for (size_t k = 0; k < imageBytes; ++k)
                staging.data()[k] = coefficients[2 * k + static_cast<size_t>(image)];
            if (pixio_writeImage(files[image], staging.data(), width, geometry_.lines, 8, 1) != PIXIO_OK) {
                return FG_GENERIC_ERROR;
            }
            if (const int32_t result = design_.writeCoefficientFileName(buffer, image, files[image]); result != 0) {
                return result;
            }
        }
        if (const int32_t result = design_.loadCoefficients(buffer); result != 0) {
            return result;
        }
        directory.removeFiles();
    }
    return 0;
}

} // namespace kelo::shading
