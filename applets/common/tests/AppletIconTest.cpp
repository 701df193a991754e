// The icon `Info` hands out (query 1041), on every applet that is built: the
// size each applet is known to report, and bytes that are a whole PNG of
// 32 x 32 pixels, 8 bits a channel, whose image data inflates to exactly
// the filtered rows of that picture.
#include <kelo/testing/AppletLibrary.h>

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct IconCase {
    const char* applet;
    // The size callers are told, or 0 where no size is fixed.
    uint64_t size;
    // PNG colour type: 6 RGBA; QuartetAreaGray8's picture is gray (0).
    uint8_t colourType;
};

const IconCase kIcons[] = {
    {"DuoAreaBayer", 3092, 6},  {"DuoLineRgb", 3015, 6}, {"QuartetAreaGray8", 3155, 0}, {"SoloAreaGray8", 2969, 6},
    {"DuoAreaRgb", 2979, 6},    {"DuoAreaGray", 0, 6},   {"DuoLineGray", 2933, 6},      {"SoloAreaBayer", 2940, 6},
    {"SoloAreaRgb", 2869, 6},   {"SoloAreaGray", 0, 6},  {"SoloLineRgb", 2685, 6},      {"SoloLineGray", 2601, 6},
    {"SoloLineGray8", 2804, 6},
};

uint32_t bigEndian(const unsigned char* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

// The picture's chunks, each checked against its CRC; the concatenated image
// data. Empty on the first fault, with the fault in `fault`.
struct Png {
    std::vector<std::string> chunkTypes;
    std::vector<unsigned char> header; // IHDR's 13 bytes
    std::vector<unsigned char> imageData;
    std::string fault;
};

Png readPng(const unsigned char* bytes, uint64_t size) {
    Png png;
    static const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size < sizeof signature || !std::equal(signature, signature + sizeof signature, bytes)) {
        png.fault = "no PNG signature";
        return png;
    }
    uint64_t at = sizeof signature;
    while (at < size) {
        if (size - at < 12) {
            png.fault = "a chunk cut short";
            return png;
        }
        const uint32_t length = bigEndian(bytes + at);
        if (length > size - at - 12) {
            png.fault = "a chunk longer than the picture";
            return png;
        }
        const unsigned char* type = bytes + at + 4;
        const unsigned char* data = type + 4;
        const uLong crc = crc32(0, type, static_cast<uInt>(length + 4));
        if (crc != bigEndian(data + length)) {
            png.fault = "a CRC that does not match";
            return png;
        }
        png.chunkTypes.emplace_back(reinterpret_cast<const char*>(type), 4);
        if (png.chunkTypes.back() == "IHDR") {
            png.header.assign(data, data + length);
        } else if (png.chunkTypes.back() == "IDAT") {
            png.imageData.insert(png.imageData.end(), data, data + length);
        }
        at += 12 + uint64_t{length};
    }
    return png;
}

class AppletIconTest : public ::testing::TestWithParam<IconCase> {};

TEST_P(AppletIconTest, InfoHandsOutAWholePngOfItsSize) {
    const IconCase& icon = GetParam();
    const std::string path = kelo::testing::appletPath(icon.applet);
    if (!std::filesystem::exists(path)) {
        GTEST_SKIP() << icon.applet << " is not built";
    }
    kelo::testing::AppletLibrary library(path);
    uint64_t size = 0;
    const unsigned char* bytes = nullptr;
    ASSERT_EQ(library.Info(1041, 0, 0, &size, &bytes), 0);
    ASSERT_NE(bytes, nullptr);
    if (icon.size != 0) {
        EXPECT_EQ(size, icon.size);
    }

    const Png png = readPng(bytes, size);
    ASSERT_EQ(png.fault, "");
    ASSERT_GE(png.chunkTypes.size(), 3u);
    EXPECT_EQ(png.chunkTypes.front(), "IHDR");
    EXPECT_EQ(png.chunkTypes.back(), "IEND");
    ASSERT_EQ(png.header.size(), 13u);
    EXPECT_EQ(bigEndian(png.header.data()), 32u);     // width
    EXPECT_EQ(bigEndian(png.header.data() + 4), 32u); // height
    EXPECT_EQ(png.header[8], 8);                      // bits a channel
    EXPECT_EQ(png.header[9], icon.colourType);
    EXPECT_EQ(png.header[10], 0); // deflate
    EXPECT_EQ(png.header[11], 0); // adaptive filtering
    EXPECT_EQ(png.header[12], 0); // not interlaced

    // Each row a filter byte (0 to 4) and its pixels; one byte more than
    // the rows would be a picture of another size.
    const size_t channels = icon.colourType == 6 ? 4 : 1;
    const size_t rowBytes = 1 + 32 * channels;
    std::vector<unsigned char> rows(32 * rowBytes + 1);
    uLongf inflated = static_cast<uLongf>(rows.size());
    ASSERT_EQ(uncompress(rows.data(), &inflated, png.imageData.data(), static_cast<uLong>(png.imageData.size())), Z_OK);
    ASSERT_EQ(inflated, 32 * rowBytes);
    for (size_t row = 0; row < 32; ++row) {
        EXPECT_LE(rows[row * rowBytes], 4) << "row " << row;
    }
}

INSTANTIATE_TEST_SUITE_P(Applets, AppletIconTest, ::testing::ValuesIn(kIcons),
                         [](const ::testing::TestParamInfo<IconCase>& info) { return info.param.applet; });

} // namespace
