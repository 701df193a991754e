// Shading correction through the applet: the Shad_* calls and the shading
// parameters, each checked against the coefficient images the simulated
// design read inside its LoadCoefficients write. Each apply or write of the
// full buffers touches about 256 MiB, so the cases share few of them.
#include "SoloAreaGray8Fixture.h"

#include <kelo/testing/TiffTools.h>

#include <cmath>
#include <limits>

namespace kelo::soloareagray8::test {
namespace {

using kelo::features::Param;
using kelo::sim::Value;

constexpr int32_t kBytesPerLine = 16384;
constexpr int32_t kLines = 8192;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The coefficient buffer the design holds: byte p is pixel p / 2 of image
// p % 2 of the last load.
class ReceivedBuffer {
  public:
    ReceivedBuffer(void* board, int buffer)
        : images(kelo::sim::loadedCoefficients(
              board, "Device1_Process0_Shading_ShadingBuffer_" + std::to_string(buffer) + "_LoadCoefficients", 0)) {}

    bool complete() const {
        return images.size() == 2 && images[0].width == kBytesPerLine / 2 && images[0].height == kLines &&
               images[0].bitsPerSample == 8 && images[1].pixels.size() == images[0].pixels.size();
    }
    int at(int32_t x, int32_t y) const {
        const size_t p = static_cast<size_t>(y) * kBytesPerLine + static_cast<size_t>(x);
        return images[p % 2].pixels[p / 2];
    }

  private:
    std::vector<kelo::sim::CoefficientImage> images;
};

class Shading : public SoloAreaGray8Test {
  protected:
    void SetUp() override {
        SoloAreaGray8Test::SetUp();
        start();
    }
    int32_t apply() { return setInt(Param::FG_SHADING_APPLY_SETTINGS, 1); }
    template <typename T> std::string image(const std::string& name, const std::vector<T>& samples) {
        const std::string path = folder.file(name);
        kelo::testing::makeGrayTiff(path, samples, 4, 2);
        return path;
    }
};

TEST_F(Shading, ManualPathComposesLinesAndWritesThemOnRelease) {
    Fg_Struct* fg = started->fg();
    kelo::sim::clearJournal();
    EXPECT_EQ(library->Fg_AllocShading(fg, 0, 1, 0), nullptr);
    // An index above 32 bits is no DMA 0 with its upper bits dropped.
    EXPECT_EQ(library->Fg_AllocShading(fg, 0, uintptr_t{1} << 32, 0), nullptr);
    EXPECT_EQ(library->Fg_AllocShading(fg, 0, ~uintptr_t{0} << 32, 0), nullptr);
    auto* handle = static_cast<void*>(library->Fg_AllocShading(fg, 0, 0, 0));
    ASSERT_NE(handle, nullptr);
    const auto h = reinterpret_cast<uintptr_t>(handle);
    EXPECT_EQ(library->Shad_GetMaxLine(fg, h, 0, 0), FG_ERROR_INVALID_PARAMETER);
    ASSERT_EQ(library->Shad_GetAccess(fg, h, 0, 0), 0);
    EXPECT_EQ(library->Shad_GetAccess(fg, h, 0, 0), FG_ERROR_INVALID_PARAMETER);
    // The lines that exist: asking for line 16384 would be refused.
    EXPECT_EQ(library->Shad_GetMaxLine(fg, h, 0, 0), kLines);

    // x, offset, gain as set, and the bytes they give.
    const struct {
        int32_t x;
        float subtract;
        float multiply;
        int fixedPatternNoise; // -1: not set
        int offset;
        int gain;
    } pixels[] = {
        {0, 254.6f, 1.0f, -1, 254, 64}, {1, -0.4f, 4.0f, -1, 0, 255}, {2, kNaN, kNaN, -1, 0, 0},
        {3, 10.0f, 0.5f, 1, 255, 32},   {4, 10.0f, 0.25f, 0, 10, 16},
    };
    for (const auto& p : pixels) {
        EXPECT_EQ(library->Shad_SetSubValueLine(fg, h, static_cast<uintptr_t>(p.x), 0, p.subtract), 0);
        EXPECT_EQ(library->Shad_SetMultValueLine(fg, h, static_cast<uintptr_t>(p.x), 0, p.multiply), 0);
        if (p.fixedPatternNoise >= 0) {
            EXPECT_EQ(
                library->Shad_SetFixedPatternNoiseLine(fg, h, static_cast<uintptr_t>(p.x), 0, p.fixedPatternNoise), 0);
        }
    }
    ASSERT_EQ(library->Shad_WriteActLine(fg, h, 0, 0), 0);
    EXPECT_EQ(library->Shad_SetSubValueLine(fg, h, kBytesPerLine - 1, 0, 7.0f), 0);
    ASSERT_EQ(library->Shad_WriteActLine(fg, h, kLines - 1, 0), 0);
    EXPECT_EQ(library->Shad_WriteActLine(fg, h, kLines, 0), FG_ERROR_VALUE_RANGE);
    EXPECT_EQ(library->Shad_WriteActLine(fg, h, static_cast<uintptr_t>(-1), 0), FG_ERROR_VALUE_RANGE);
    // The allocation bounds x and the channel, whatever the handle says.
    static_cast<kelo::shading::ShadingHandle*>(handle)->pixelsPerLine = 1 << 30;
    EXPECT_EQ(library->Shad_SetSubValueLine(fg, h, kBytesPerLine, 0, 1.0f), FG_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(library->Shad_SetMultValueLine(fg, h, 0, 1, 1.0f), FG_ERROR_INVALID_PARAMETER);
    EXPECT_TRUE(kelo::sim::journal().empty()) << "nothing reaches the design before the release";

    ASSERT_EQ(library->Shad_FreeAccess(fg, h, 0, 0), 0);
    EXPECT_EQ(library->Shad_FreeAccess(fg, h, 0, 0), FG_ERROR_INVALID_PARAMETER);
    {
        const ReceivedBuffer offsets(started->board(), 0);
        ASSERT_TRUE(offsets.complete());
        for (const auto& p : pixels) {
            EXPECT_EQ(offsets.at(p.x, 0), p.offset) << p.x;
        }
        EXPECT_EQ(offsets.at(kBytesPerLine - 1, kLines - 1), 7);
        EXPECT_EQ(offsets.at(5, 0), 0);
    }
    {
        const ReceivedBuffer gains(started->board(), 1);
        ASSERT_TRUE(gains.complete());
        for (const auto& p : pixels) {
            EXPECT_EQ(gains.at(p.x, 0), p.gain) << p.x;
        }
        EXPECT_EQ(gains.at(kBytesPerLine - 1, kLines - 1), 64);
    }
    EXPECT_EQ(library->Fg_FreeShading(fg, h, 0, 0), 0);
    EXPECT_EQ(library->Fg_FreeShading(fg, h, 0, 0), FG_ERROR_INVALID_PARAMETER);
}

// The line calls of the handle whose access was taken or used last store
// without the wrapper's slots, any other handle's go through them: both
// answer and set the last error alike, each into its own handle's entries,
// and a freed handle is refused whichever way it would have gone.
TEST_F(Shading, LineCallsAnswerAlikeForEveryHandle) {
    Fg_Struct* fg = started->fg();
    auto* first = static_cast<kelo::shading::ShadingHandle*>(library->Fg_AllocShading(fg, 0, 0, 0));
    auto* second = static_cast<kelo::shading::ShadingHandle*>(library->Fg_AllocShading(fg, 0, 0, 0));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const auto h1 = reinterpret_cast<uintptr_t>(first);
    const auto h2 = reinterpret_cast<uintptr_t>(second);
    ASSERT_EQ(library->Shad_GetAccess(fg, h1, 0, 0), 0);
    ASSERT_EQ(library->Shad_GetAccess(fg, h2, 0, 0), 0);

    const struct {
        uintptr_t x, channel;
        int32_t result;
    } cases[] = {
        {5, 0, 0},
        {kBytesPerLine, 0, FG_ERROR_INVALID_PARAMETER},
        {(uintptr_t{1} << 32) | 6, 0, 0}, // 32-bit integers widened: the upper bits are not read
        {7, uintptr_t{1} << 32, 0},
        {0xFFFFFFFFu, 0, FG_ERROR_INVALID_PARAMETER},
        {0, 1, FG_ERROR_INVALID_PARAMETER},
    };
    // The second handle first (routed by its access), then the first (routed
    // by its call), then the second again.
    for (const uintptr_t h : {h2, h1, h2}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message() << "handle " << (h == h1 ? 1 : 2) << " x " << c.x);
            EXPECT_EQ(library->Shad_SetSubValueLine(fg, h, c.x, c.channel, 3.0f), c.result);
            EXPECT_EQ(library->Fg_getLastErrorNumber(fg), c.result);
            EXPECT_EQ(library->Shad_SetMultValueLine(fg, h, c.x, c.channel, 2.0f), c.result);
            EXPECT_EQ(library->Fg_getLastErrorNumber(fg), c.result);
            EXPECT_EQ(library->Shad_SetFixedPatternNoiseLine(fg, h, c.x, c.channel, 5), c.result);
            EXPECT_EQ(library->Fg_getLastErrorNumber(fg), c.result);
        }
    }
    for (const kelo::shading::ShadingHandle* handle : {first, second}) {
        for (int32_t x = 4; x <= 8; ++x) {
            const kelo::shading::ShadingPixelEntry& entry = handle->entries[x];
            const bool set = x >= 5 && x <= 7;
            EXPECT_EQ(entry.subtractValue, set ? 3.0f : 0.0f) << x;
            EXPECT_EQ(entry.multiplyValue, set ? 2.0f : 0.0f) << x;
            EXPECT_EQ(entry.fixedPatternNoise, set ? 1 : 0) << x;
            EXPECT_EQ(entry.subtractSet + entry.multiplySet + entry.fixedPatternNoiseSet, set ? 3 : 0) << x;
        }
    }

    EXPECT_EQ(library->Shad_SetSubValueLine(fg, 0, 0, 0, 1.0f), FG_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(library->Shad_SetSubValueLine(nullptr, h2, 0, 0, 1.0f), FG_ERROR_NULL_HANDLE);
    ASSERT_EQ(library->Fg_FreeShading(fg, h2, 0, 0), 0); // the routed one
    EXPECT_EQ(library->Shad_SetMultValueLine(fg, h2, 0, 0, 1.0f), FG_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(library->Fg_getLastErrorNumber(fg), FG_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(library->Shad_SetMultValueLine(fg, h1, 0, 0, 1.0f), 0);
    EXPECT_EQ(library->Fg_getLastErrorNumber(fg), 0);
    ASSERT_EQ(library->Fg_FreeShading(fg, h1, 0, 0), 0);
    EXPECT_EQ(library->Shad_SetFixedPatternNoiseLine(fg, h1, 0, 0, 1), FG_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(library->Fg_getLastErrorNumber(fg), FG_ERROR_INVALID_PARAMETER);
}

// Offsets, dead pixels and the gains of each mode at y * 16384 + x, as the
// design received them from 8-bit reference images.
TEST_F(Shading, ReferenceImagesGiveTheCoefficientsOfEachGainMode) {
    const std::vector<uint8_t> black = {0, 5, 20, 255, 3, 0, 0, 0};
    const std::vector<uint8_t> gray = {200, 250, 100, 255, 245, 128, 1, 255};
    ASSERT_EQ(setText(Param::FG_SHADING_BLACK_FILENAME, image("black.tif", black)), 0);
    ASSERT_EQ(setText(Param::FG_SHADING_GRAY_FILENAME, image("gray.tif", gray)), 0);
    ASSERT_EQ(setInt(Param::FG_SHADING_DEAD_PIXEL_INTERPOLATION_ENABLE, 1), 0);
    ASSERT_EQ(setInt(Param::FG_SHADING_DEAD_PIXEL_INTERPOLATION_THRESHOLD, 10), 0);
    EXPECT_EQ(design("Device1_Process0_NoiseFilter_EnableDeadPixelReplacement_Value"), Value(1u));

    // A black sample above 10 or a gray one more than 10 below full scale
    // marks the pixel.
    const int offsets[] = {255, 5, 255, 255, 3, 255, 255, 0};
    const struct {
        int32_t mode;
        double normalization; // set for mode 3, computed for 0 and 1
        int gains[8];
    } modes[] = {
        // The largest difference is 1 here, so mode 2 (maximum range, 1)
        // would give the same bytes as mode 0.
        {0, 255.0, {82, 67, 204, 255, 67, 128, 255, 64}},
        {3, 127.5, {41, 33, 102, 255, 34, 64, 255, 32}},
        {1, 1151.0 / 8, {46, 38, 115, 255, 38, 72, 255, 36}},
    };
    for (const auto& m : modes) {
        ASSERT_EQ(setInt(Param::FG_SHADING_GAIN_CORRECTION_MODE, m.mode), 0);
        if (m.mode == 3) {
            ASSERT_EQ(setDouble(Param::FG_SHADING_GAIN_NORMALIZATION_VALUE, m.normalization), 0);
        }
        ASSERT_EQ(apply(), 0) << m.mode;
        EXPECT_NEAR(getDouble(Param::FG_SHADING_GAIN_NORMALIZATION_VALUE), m.normalization, 1e-9) << m.mode;
        const ReceivedBuffer offsetBuffer(started->board(), 0);
        const ReceivedBuffer gainBuffer(started->board(), 1);
        ASSERT_TRUE(offsetBuffer.complete() && gainBuffer.complete());
        for (int32_t k = 0; k < 8; ++k) {
            EXPECT_EQ(offsetBuffer.at(k % 4, k / 4), offsets[k]) << "mode " << m.mode << " pixel " << k;
            EXPECT_EQ(gainBuffer.at(k % 4, k / 4), m.gains[k]) << "mode " << m.mode << " pixel " << k;
        }
        // Outside the images the coefficients are neutral.
        EXPECT_EQ(offsetBuffer.at(4, 0), 0);
        EXPECT_EQ(gainBuffer.at(0, 2), 64);
    }
}

// 16-bit images, big-endian, tiled and compressed: dead pixels compare each
// image at its own depth.
TEST_F(Shading, SixteenBitImagesMarkDeadPixelsAtTheirOwnDepth) {
    const std::vector<uint16_t> black = {0, 2570, 2571, 65535, 100, 0, 0, 0};
    const std::vector<uint16_t> gray = {65535, 65535, 65535, 65535, 62965, 62964, 1000, 65535};
    const std::string plainBlack = image("black16.tif", black);
    const std::string blackFile = folder.file("black16-be-tiled-lzw.tif");
    kelo::testing::runTool(
        {kelo::testing::kTiffcp, "-B", "-t", "-w", "16", "-l", "16", "-c", "lzw", plainBlack, blackFile});
    ASSERT_EQ(setText(Param::FG_SHADING_BLACK_FILENAME, blackFile), 0);
    ASSERT_EQ(setText(Param::FG_SHADING_GRAY_FILENAME, image("gray16.tif", gray)), 0);
    ASSERT_EQ(setInt(Param::FG_SHADING_DEAD_PIXEL_INTERPOLATION_ENABLE, 1), 0);
    ASSERT_EQ(setInt(Param::FG_SHADING_DEAD_PIXEL_INTERPOLATION_THRESHOLD, 2600), FG_ERROR_VALUE_RANGE);
    ASSERT_EQ(setInt(Param::FG_SHADING_DEAD_PIXEL_INTERPOLATION_THRESHOLD, 10), 0);
    ASSERT_EQ(setInt(Param::FG_SHADING_GAIN_CORRECTION_MODE, 2), 0);
    ASSERT_EQ(apply(), 0);
    // The threshold 10 of the 8-bit scale is 2570 for a 16-bit black sample
    // and 62964.7 for a 16-bit gray one. Unmarked offsets are the sample /
    // 256, rounded.
    const int offsets[] = {0, 10, 255, 255, 0, 255, 255, 0};
    const ReceivedBuffer offsetBuffer(started->board(), 0);
    ASSERT_TRUE(offsetBuffer.complete());
    for (int32_t k = 0; k < 8; ++k) {
        EXPECT_EQ(offsetBuffer.at(k % 4, k / 4), offsets[k]) << k;
    }
}

TEST_F(Shading, EnablingWithoutNamesSelectsTheShadedPathOnly) {
    kelo::sim::clearJournal();
    ASSERT_EQ(setInt(Param::FG_SHADING_ENABLE, 1), 0);
    EXPECT_EQ(kelo::sim::journalLines(),
              (std::vector<std::string>{"Device1_Process0_Shading_EnableShading_SelectSource=1@0",
                                        "Device1_Process0_Shading_VirtualTrash_Enable_Value=0@0"}));
    EXPECT_EQ(getInt(Param::FG_SHADING_ENABLE), 1);
    EXPECT_EQ(setInt(Param::FG_SHADING_ENABLE, 2), FG_ERROR_VALUE_RANGE);
    EXPECT_EQ(setInt(Param::FG_SHADING_APPLY_SETTINGS, 0), FG_ERROR_VALUE_RANGE);
    EXPECT_EQ(setDouble(Param::FG_SHADING_GAIN_NORMALIZATION_VALUE, std::nan("")), FG_ERROR_VALUE_RANGE);
    // A name a configuration file could not give back is refused.
    EXPECT_EQ(setText(Param::FG_SHADING_GRAY_FILENAME, "gray\nimage.tif"), FG_ERROR_VALUE_RANGE);
    EXPECT_EQ(setText(Param::FG_SHADING_BLACK_FILENAME, std::string(1024, 'b')), FG_ERROR_VALUE_RANGE);
    EXPECT_EQ(getText(Param::FG_SHADING_GRAY_FILENAME), "");
}

// Image I/O failing at each step: the apply stops with the step's code, the
// design keeps what it had, and no file or image is left (the fixture checks
// the temporary folder and the outstanding images).
TEST_F(Shading, ImageFailuresLeaveNothingBehind) {
    ASSERT_EQ(setText(Param::FG_SHADING_BLACK_FILENAME, image("black.tif", std::vector<uint8_t>(8, 1))), 0);
    ASSERT_EQ(setText(Param::FG_SHADING_GRAY_FILENAME, image("gray.tif", std::vector<uint8_t>(8, 200))), 0);
    const struct {
        const char* what;
        uint64_t failLoad;
        uint64_t failWrite;
        int32_t result;
    } cases[] = {
        {"black image not loaded", 1, 0, FG_ERROR_FILE_MISSING},
        {"gray image not loaded", 2, 0, FG_ERROR_FILE_MISSING},
        {"first offset image not written", 0, 1, FG_GENERIC_ERROR},
        {"last gain image not written", 0, 4, FG_GENERIC_ERROR},
    };
    for (const auto& c : cases) {
        kelo::sim::pixio::reset();
        kelo::sim::pixio::failNthLoad(c.failLoad);
        kelo::sim::pixio::failNthWrite(c.failWrite);
        EXPECT_EQ(apply(), c.result) << c.what;
        EXPECT_EQ(kelo::sim::pixio::outstandingImages(), 0u) << c.what;
        EXPECT_TRUE(std::filesystem::is_empty(temporaryDirectory)) << c.what;
    }
    kelo::sim::pixio::reset();
    // A temporary folder whose coefficient paths the design's name cells
    // could not hold gives no file at all.
    const std::string deep = temporaryDirectory + "/" + std::string(250, 'd');
    ASSERT_TRUE(std::filesystem::create_directory(deep));
    {
        kelo::testing::EnvironmentGuard guard("TMPDIR", deep.c_str());
        EXPECT_EQ(apply(), FG_ERROR_INVALID_PARAMETER);
        EXPECT_TRUE(std::filesystem::is_empty(deep));
    }
    std::filesystem::remove(deep);
}

} // namespace
} // namespace kelo::soloareagray8::test
