// The coefficient of one pixel from its reference samples, and the tables
// that give the same bytes for a whole image in one pass: a coefficient
// depends only on the pixel's two samples (and the apply's settings), so
// each expression is evaluated once per sample value, or per pair of 8-bit
// samples, instead of once per pixel.
#pragma once

#include "kelo/shading/Shading.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kelo::shading::detail {

inline uint32_t maxSampleOf(int32_t bits) {
    return (1u << bits) - 1u;
}

// A sample as a fraction of full scale.
inline double normalizedOf(uint32_t sample, int32_t bits) {
    return static_cast<double>(sample) / static_cast<double>(maxSampleOf(bits));
}

// Full scale as 8 bits; a 16-bit sample rounds to 256 at the top and is
// capped with the rest.
inline uint8_t offsetOf(uint32_t sample, int32_t bits) {
    const uint32_t value = bits == 8 ? sample : static_cast<uint32_t>(sample / 256.0 + 0.5);
    return static_cast<uint8_t>(std::min<uint32_t>(value, kLargestOffset));
}

// The threshold is given on the 8-bit scale; each image is compared with it
// scaled to that image's own depth: a black sample above it, or a gray sample
// more than it below full scale, marks the pixel.
inline bool isDeadBlack(uint32_t blackSample, int32_t blackBits, uint32_t threshold) {
    return uint64_t{blackSample} * 255u > uint64_t{threshold} * maxSampleOf(blackBits);
}
inline bool isDeadGray(uint32_t graySample, int32_t grayBits, uint32_t threshold) {
    return uint64_t{graySample} * 255u < uint64_t{255u - threshold} * maxSampleOf(grayBits);
}

// A ratio that is negative, infinite or not a number gives the largest gain.
inline uint8_t gainOf(double target, double difference) {
    const double t = target / difference * 64.0 + 0.5;
    // Truncation toward zero takes (-1, 0) to 0.
    return t > -1.0 && t < 256.0 ? static_cast<uint8_t>(t) : uint8_t{255};
}

// The gray level, less the black level where the black image has the pixel,
// both as fractions of full scale: the normalized values are subtracted as
// they are, so a table of them gives the same difference bit for bit.
inline double differenceOf(double grayNormalized, double blackNormalized) {
    return grayNormalized - blackNormalized;
}

// The tables of one apply: the depths of the two reference images (0 where
// there is none) and the dead-pixel threshold; the gains follow once the
// gain target is known, which the differences serve to measure.
class CoefficientTables {
  public:
    CoefficientTables(int32_t blackBits, int32_t grayBits, uint32_t threshold);
    void setTarget(double target);

    // Both images of 8 bits: tables over every pair of samples.
    bool pairTables() const { return !pairDifference_.empty(); }

    uint8_t offset(uint32_t black) const { return offset_[black]; }
    bool deadBlack(uint32_t black) const { return deadBlack_[black] != 0; }
    bool deadGray(uint32_t gray) const { return deadGray_[gray] != 0; }
    // Dead-pixel marking where both images have the pixel.
    uint8_t markedOffset(uint32_t black, uint32_t gray) const {
        if (pairTables()) {
            return pairOffset_[black << 8 | gray];
        }
        return deadBlack(black) || deadGray(gray) ? kDeadPixelOffset : offset(black);
    }
    double grayNormalized(uint32_t gray) const { return grayNormalized_[gray]; }
    double blackNormalized(uint32_t black) const { return blackNormalized_[black]; }
    // The gain where both images have the pixel, and where only the gray
    // one has it.
    uint8_t gain(uint32_t black, uint32_t gray) const {
        if (pairTables()) {
            return pairGain_[black << 8 | gray];
        }
        return gainOf(target_, differenceOf(grayNormalized_[gray], blackNormalized_[black]));
    }
    uint8_t grayOnlyGain(uint32_t gray) const { return grayOnlyGain_[gray]; }
    // Where both images have the pixel (8-bit pairs only).
    double pairDifference(uint32_t black, uint32_t gray) const { return pairDifference_[black << 8 | gray]; }

  private:
    int32_t blackBits_;
    int32_t grayBits_;
    double target_ = 0.0;
    std::vector<uint8_t> offset_;
    std::vector<uint8_t> deadBlack_;
    std::vector<uint8_t> deadGray_;
    std::vector<double> blackNormalized_;
    std::vector<double> grayNormalized_;
    std::vector<uint8_t> grayOnlyGain_;
    // Two 8-bit images: every pair of samples.
    std::vector<uint8_t> pairOffset_;
    std::vector<uint8_t> pairGain_;
    std::vector<double> pairDifference_;
};

} // namespace kelo::shading::detail
