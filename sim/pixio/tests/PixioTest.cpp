// The image I/O library against real TIFF files: fixtures are made in the
// suite's set-up by the TIFF tools (raw2tiff, tiffcp, tiffset, ppm2tiff)
// from small images the test writes, so each case names how its file came
// about.
#include "kelo/platform/pixio.h"
#include "kelo/sim/PixioControl.h"
#include "kelo/testing/EnvironmentGuard.h"
#include "kelo/testing/TiffTools.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace pixio = kelo::sim::pixio;
using pixio::Failure;

// Odd sizes, so that strips and tiles end past the image.
constexpr int32_t kWidth = 37;
// With 37 columns and 23 rows the pattern has 851 pixels, and neither size is a multiple of the
// strip heights or 16-pixel tiles used below.
constexpr int32_t kHeight = 23;

uint8_t sample8(int32_t x, int32_t y) {
    // The sum is taken modulo 256 by the cast. For example, (36, 22) gives 252 + 286 + 1 = 539,
    // which stores as 27.
    return static_cast<uint8_t>(x * 7 + y * 13 + 1);
}
// High and low bytes differ everywhere, so a missed byte swap shows.
uint16_t sample16(int32_t x, int32_t y) {
    // For example, (1, 0) gives 1021 + 0x0102 = 0x04FF, whose high byte is 0x04 and low byte is
    // 0xFF.
    return static_cast<uint16_t>(x * 1021 + y * 4099 + 0x0102);
}

// Fills rows top to bottom and each row left to right, so sample (x, y) sits at index y * kWidth +
// x. This is the order raw2tiff reads the raw files in and the order a load hands back.
template <typename T> std::vector<T> pattern(T (*sample)(int32_t, int32_t)) {
    std::vector<T> pixels;
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x)
            pixels.push_back(sample(x, y));
    return pixels;
}
std::vector<uint8_t> pattern8() {
    return pattern(sample8);
}
std::vector<uint16_t> pattern16() {
    return pattern(sample16);
}

// Turns a size into the decimal string the tools take as an argument.
std::string size(int32_t n) {
    return std::to_string(n);
}

// What a load handed out, released on destruction.
struct Loaded {
    // Starts as -1 rather than 0 or 1, so a load that never sets it cannot pass as either a
    // refusal or a success.
    int32_t result = -1;
    void* pixels = reinterpret_cast<void*>(1); // must be reset by the load
    // Starting at -1 lets expectRefused prove that a refusal wrote 0 to each output rather than
    // leaving it untouched.
    int32_t width = -1, height = -1, bits = -1, samples = -1;
    Failure failure = Failure::None;

    // Reads lastFailure right after the load, before any other pixio call in the test can change
    // it.
    explicit Loaded(const std::string& path) {
        result = pixio_loadImage(path.c_str(), &pixels, &width, &height, &bits, &samples);
        failure = pixio::lastFailure();
    }
    // Runs for refused loads too, where pixels has been set to null.
    ~Loaded() { pixio_releaseImage(pixels); }
    // A copy would release the same pixels a second time.
    Loaded(const Loaded&) = delete;
    Loaded& operator=(const Loaded&) = delete;

    // Views the buffer as width * height values of T. This is meaningful only after a successful
    // one-sample load whose bits match the size of T.
    template <typename T> std::vector<T> samplesAs() const {
        const auto* p = static_cast<const T*>(pixels);
        return std::vector<T>(p, p + static_cast<size_t>(width) * static_cast<size_t>(height));
    }
    // The whole test pattern at that depth, 16-bit samples in host order.
    bool isPattern(int32_t expectedBits) const {
        // The header fields are checked first, so samplesAs never reads a buffer whose size
        // differs from the pattern's.
        if (result != 1 || width != kWidth || height != kHeight || bits != expectedBits || samples != 1)
            return false;
        // Compares every pixel, so a single wrong, swapped or shifted sample fails the check.
        return bits == 8 ? samplesAs<uint8_t>() == pattern8() : samplesAs<uint16_t>() == pattern16();
    }
    // A refusal must leave every output at zero, including the -1 and non-null starting values the
    // constructor set.
    void expectRefused(Failure expected) const {
        EXPECT_EQ(result, 0);
        EXPECT_EQ(pixels, nullptr);
        EXPECT_EQ(width, 0);
        EXPECT_EQ(height, 0);
        EXPECT_EQ(bits, 0);
        EXPECT_EQ(samples, 0);
        EXPECT_EQ(failure, expected);
    }
};

// Everything written to stderr while it lives.
class StderrCapture {
  public:
    // Flushes buffered stdio output first so it still goes to the real stderr. It then keeps a
    // duplicate of descriptor 2 and points descriptor 2 at the file. This catches whatever any
    // library, libtiff included, writes there.
    explicit StderrCapture(const std::string& path) : path_(path) {
        std::fflush(stderr);
        saved_ = dup(2);
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, 2);
        close(fd);
    }
    // Flushes again before restoring, so output still buffered lands in the file and not on the
    // terminal. Setting saved_ to -1 stops the destructor from restoring a second time.
    std::string finish() {
        std::fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
        saved_ = -1;
        return kelo::testing::readFile(path_);
    }
    // Restores stderr when a failed ASSERT leaves the test before finish is called.
    ~StderrCapture() {
        if (saved_ >= 0)
            finish();
    }

  private:
    std::string path_;
    // -1 means stderr has already been restored.
    int saved_ = -1;
};

class Pixio : public ::testing::Test {
  protected:
    // Builds every fixture once for the whole suite. Order matters: the raw files come before
    // raw2tiff, gray8.tif and gray16.tif come before the tiffcp variants, and gray8-tiled.tif
    // comes before the huge-tile edit.
    static void SetUpTestSuite() {
        folder_ = new kelo::testing::TemporaryFolder;
        const std::string raw8 = file("gray8.raw"), raw16 = file("gray16.raw");
        kelo::testing::writeRawSamples(raw8, pattern8());
        kelo::testing::writeRawSamples(raw16, pattern16());
        // Stores 255 - v. Read as miniswhite, this file matches the pattern only if the loader
        // flips the values back.
        std::vector<uint8_t> inverted = pattern8();
        for (uint8_t& v : inverted)
            v = static_cast<uint8_t>(255 - v);
        kelo::testing::writeRawSamples(file("white8.raw"), inverted);
        // Every raw2tiff call gets the pattern's size first. A later -w or -l in its options
        // replaces it, which is how the refused formats read only part of the raw bytes: for
        // example, rgb8 reads 5 * 10 * 3 = 150 bytes.
        const std::vector<std::string> wh = {"-w", size(kWidth), "-l", size(kHeight)};
        const auto raw2tiff = [&](const std::string& raw, const std::string& out, std::vector<std::string> options) {
            std::vector<std::string> arguments = {kelo::testing::kRaw2Tiff};
            arguments.insert(arguments.end(), wh.begin(), wh.end());
            arguments.insert(arguments.end(), options.begin(), options.end());
            arguments.push_back(raw);
            arguments.push_back(file(out));
            kelo::testing::runTool(arguments);
        };
        // With four rows per strip, 23 rows make six strips, and the last one holds three rows.
        raw2tiff(raw8, "gray8.tif", {"-d", "byte", "-p", "minisblack", "-r", "4"});
        // With five rows per strip, 23 rows make five strips, and the last one holds three rows.
        raw2tiff(raw16, "gray16.tif", {"-d", "short", "-p", "minisblack", "-r", "5"});
        raw2tiff(file("white8.raw"), "white8.tif", {"-d", "byte", "-p", "miniswhite"});
        // Formats to refuse, from the same bytes read differently.
        raw2tiff(raw8, "rgb8.tif", {"-w", "5", "-l", "10", "-b", "3", "-d", "byte", "-p", "rgb"});
        // Reads 10 * 10 four-byte samples, that is 400 of the 1702 bytes in the 16-bit raw file.
        raw2tiff(raw16, "gray32.tif", {"-w", "10", "-l", "10", "-d", "long"});
        raw2tiff(raw16, "float32.tif", {"-w", "10", "-l", "10", "-d", "float"});
        raw2tiff(raw16, "signed16.tif", {"-d", "sshort"});
        {
            // A binary PBM of 16 by 2 one-bit pixels needs 2 bytes per row, hence the 4 bytes
            // written.
            std::ofstream pbm(file("bits1.pbm"), std::ios::binary);
            pbm << "P4\n16 2\n" << std::string("\xA5\x5A\x0F\xF0", 4);
        }
        kelo::testing::runTool({kelo::testing::kPpm2Tiff, file("bits1.pbm"), file("bits1.tif")});

        // Options go before the input and output paths.
        const auto tiffcp = [&](const std::string& in, const std::string& out, std::vector<std::string> options) {
            std::vector<std::string> arguments = {kelo::testing::kTiffcp};
            arguments.insert(arguments.end(), options.begin(), options.end());
            arguments.push_back(file(in));
            arguments.push_back(file(out));
            kelo::testing::runTool(arguments);
        };
        // Each depth gets eight variants: one row per strip (23 strips), big-endian, 16x16 tiles,
        // LZW, deflate with the horizontal predictor, PackBits, BigTIFF, and a combined
        // big-endian, tiled, LZW-with-predictor file. Its 16x32 tiles make 3 tiles across, 11
        // columns and 9 rows past the image.
        for (const char* depth : {"gray8", "gray16"}) {
            const std::string in = std::string(depth) + ".tif";
            tiffcp(in, std::string(depth) + "-row.tif", {"-r", "1"});
            tiffcp(in, std::string(depth) + "-be.tif", {"-B"});
            tiffcp(in, std::string(depth) + "-tiled.tif", {"-t", "-w", "16", "-l", "16"});
            tiffcp(in, std::string(depth) + "-lzw.tif", {"-c", "lzw"});
            tiffcp(in, std::string(depth) + "-zip-pred.tif", {"-c", "zip:2"});
            tiffcp(in, std::string(depth) + "-packbits.tif", {"-c", "packbits"});
            tiffcp(in, std::string(depth) + "-bigtiff.tif", {"-8"});
            tiffcp(in, std::string(depth) + "-be-tiled-lzw-pred.tif",
                   {"-B", "-t", "-w", "16", "-l", "32", "-c", "lzw:2"});
        }

        // Sizes to refuse, stated by the tags of otherwise good files.
        const auto tiffset = [&](const std::string& in, const std::string& out,
                                 std::vector<std::pair<const char*, std::string>> tags) {
            // Copies a good file and then edits the copy in place, with one tiffset run per tag.
            // The strip data stay those of the small image, so only the stated size can be at
            // fault.
            std::filesystem::copy_file(file(in), file(out), std::filesystem::copy_options::overwrite_existing);
            for (const auto& [tag, value] : tags)
                kelo::testing::runTool({kelo::testing::kTiffset, "-s", tag, value, file(out)});
        };
        // Tags 256 and 257 are the TIFF image width and length. The area cases state 60000 * 60000
        // = 3.6e9 pixels, and 32768 * 32768 * 2 bytes = 2 GiB at 16 bits.
        tiffset("gray8.tif", "wide.tif", {{"256", "100000"}});
        tiffset("gray8.tif", "tall.tif", {{"257", "70000"}});
        tiffset("gray8.tif", "area.tif", {{"256", "60000"}, {"257", "60000"}});
        tiffset("gray16.tif", "area16.tif", {{"256", "32768"}, {"257", "32768"}});
        tiffset("gray8.tif", "zero-width.tif", {{"256", "0"}});
        // Tags 322 and 323 are the tile width and length. One 8-bit tile of 16384 * 16384 would
        // need 268,435,456 bytes for a 37x23 image.
        tiffset("gray8-tiled.tif", "huge-tile.tif", {{"322", "16384"}, {"323", "16384"}});
        // More rows than the strips hold.
        tiffset("gray8.tif", "short-strips.tif", {{"257", size(kHeight * 4)}});
        kelo::testing::writeFile(file("text.tif"), "this is not an image\n");
        kelo::testing::writeFile(file("empty.tif"), "");
    }
    // folder_ is a raw pointer made in SetUpTestSuite, so it is deleted here and cleared.
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }
    // Each test starts from a reset, so the loadCount and writeCount totals checked below count
    // only that test's own calls.
    void SetUp() override { pixio::reset(); }
    // Every test must release each image it loaded before it ends.
    void TearDown() override { EXPECT_EQ(pixio::outstandingImages(), 0u); }

    // Valid only between SetUpTestSuite and TearDownTestSuite, while folder_ exists.
    static std::string file(const std::string& name) { return folder_->file(name); }

    static kelo::testing::TemporaryFolder* folder_;
};

kelo::testing::TemporaryFolder* Pixio::folder_ = nullptr;

// Nine layouts times two depths give 18 files, each of which must load as the exact pattern.
TEST_F(Pixio, LoadsGrayImagesInEveryLayoutAndByteOrder) {
    const std::vector<std::string> layouts = {
        "", "-row", "-be", "-tiled", "-lzw", "-zip-pred", "-packbits", "-bigtiff", "-be-tiled-lzw-pred",
    };
    for (const std::string& layout : layouts) {
        for (const int32_t bits : {8, 16}) {
            const std::string name = "gray" + std::to_string(bits) + layout + ".tif";
            const Loaded image(file(name));
            EXPECT_TRUE(image.isPattern(bits)) << name << ": failure " << static_cast<int>(image.failure);
            // Exactly one, because the previous iteration's image was released when its scope
            // ended.
            EXPECT_EQ(pixio::outstandingImages(), 1u);
        }
    }
}

TEST_F(Pixio, MinIsWhiteImagesAreTurnedSoThatZeroIsBlack) {
    // The temporary is destroyed at the end of the full expression, after isPattern has read its
    // pixels.
    EXPECT_TRUE(Loaded(file("white8.tif")).isPattern(8));
}

TEST_F(Pixio, RefusesWhatIsNotOneGraySampleOfEightOrSixteenBitsSilently) {
    const struct {
        const char* name;
        Failure failure;
    } cases[] = {
        {"rgb8.tif", Failure::Unsupported},
        {"bits1.tif", Failure::Unsupported},
        {"gray32.tif", Failure::Unsupported},
        {"float32.tif", Failure::Unsupported},
        {"signed16.tif", Failure::Unsupported},
        {"wide.tif", Failure::Size},
        {"tall.tif", Failure::Size},
        {"area.tif", Failure::Size},
        {"area16.tif", Failure::Size},
        {"zero-width.tif", Failure::NotTiff}, // libtiff itself refuses a zero width
        {"huge-tile.tif", Failure::Size},
        {"short-strips.tif", Failure::Read},
        {"text.tif", Failure::NotTiff},
        {"empty.tif", Failure::NotTiff},
        {"missing.tif", Failure::Open},
    };
    // Every case below runs while stderr is captured; the refusals must print nothing, even where
    // libtiff itself reports an error.
    StderrCapture stderrCapture(file("stderr.txt"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The temporary is released at the end of each statement, so no case leaves an image
        // outstanding.
        Loaded(file(c.name)).expectRefused(c.failure);
    }
    // The folder itself exists but is a directory, so it is refused as NotRegularFile rather than
    // Open.
    Loaded(folder_->path()).expectRefused(Failure::NotRegularFile);
    Loaded("").expectRefused(Failure::Open);
    EXPECT_EQ(stderrCapture.finish(), "");
    EXPECT_EQ(pixio::outstandingImages(), 0u);
}

// Starts every output at a non-zero value, so clearing each one shows up.
TEST_F(Pixio, LoadRefusesNullArgumentsAndClearsTheOutputsItHas) {
    void* pixels = reinterpret_cast<void*>(1);
    int32_t w = 5, h = 5, b = 5, s = 5;
    const std::string path = file("gray8.tif");
    // A null path is refused, yet every output pointer that is present is still written.
    EXPECT_EQ(pixio_loadImage(nullptr, &pixels, &w, &h, &b, &s), 0);
    EXPECT_EQ(pixels, nullptr);
    EXPECT_EQ(w + h + b + s, 0);
    EXPECT_EQ(pixio::lastFailure(), Failure::Argument);
    // A null pixels pointer or a null samples pointer is also refused.
    EXPECT_EQ(pixio_loadImage(path.c_str(), nullptr, &w, &h, &b, &s), 0);
    EXPECT_EQ(pixio_loadImage(path.c_str(), &pixels, &w, &h, &b, nullptr), 0);
    // Still null after the call that lacked only samples, so that refusal handed out no pixels.
    EXPECT_EQ(pixels, nullptr);
}

// A file cut anywhere is refused, or (when only trailing tag data is lost)
// gives exactly the image: never a crash, a short read or a leak.
TEST_F(Pixio, EveryTruncationIsRefusedOrGivesTheWholeImage) {
    // Cuts each fixture at every length from 0 bytes up to one byte short of the whole file.
    StderrCapture stderrCapture(file("stderr.txt"));
    for (const char* name : {"gray8.tif", "gray16-be-tiled-lzw-pred.tif", "gray8-zip-pred.tif"}) {
        const std::string whole = kelo::testing::readFile(file(name));
        // The bit depth is taken from the file name: any name containing "16" is read as 16-bit.
        const int32_t bits = std::string(name).find("16") != std::string::npos ? 16 : 8;
        size_t refused = 0;
        for (size_t length = 0; length < whole.size(); ++length) {
            // A new file each time: rewriting a truncated one makes some
            // file systems flush it to disk on close.
            std::filesystem::remove(file("cut.tif"));
            kelo::testing::writeFile(file("cut.tif"), whole.substr(0, length));
            const Loaded image(file("cut.tif"));
            // A refusal is counted and skipped; its outputs are not checked here.
            if (image.result == 0) {
                ++refused;
                continue;
            }
            // An accepted cut must be the whole pattern; ASSERT stops at the first cut length that
            // gives anything else.
            ASSERT_TRUE(image.isPattern(bits)) << name << " cut at " << length;
        }
        // Requires more than half of all cut lengths to be refused, so the case cannot pass if
        // most cuts are accepted.
        EXPECT_GT(refused, whole.size() / 2) << name;
    }
    EXPECT_EQ(stderrCapture.finish(), "");
}

// Reads a written file's tags straight through libtiff rather than through pixio, so the write is
// checked by a second reader.
class TiffFile {
  public:
    // TIFFOpen returns null when it cannot open the file, and operator bool reports that.
    explicit TiffFile(const std::string& path) : tif_(TIFFOpen(path.c_str(), "r")) {}
    ~TiffFile() {
        if (tif_)
            TIFFClose(tif_);
    }
    // Width and length are read as 32-bit values without defaults, while the other tags are read
    // as 16-bit values with TIFF defaults applied. 0xFFFFFFFF marks a tag that could not be read,
    // so it cannot be mistaken for zero.
    uint32_t tag(uint32_t tag) const {
        uint32_t value32 = 0;
        uint16_t value16 = 0;
        if (tag == TIFFTAG_IMAGEWIDTH || tag == TIFFTAG_IMAGELENGTH)
            return TIFFGetField(tif_, tag, &value32) ? value32 : 0xFFFFFFFFu;
        return TIFFGetFieldDefaulted(tif_, tag, &value16) ? value16 : 0xFFFFFFFFu;
    }
    explicit operator bool() const { return tif_ != nullptr; }

  private:
    TIFF* tif_;
};

TEST_F(Pixio, WritesUncompressedEightBitGrayThatLoadsBack) {
    const std::string path = file("written.tif");
    // A larger image first: the second write must truncate it.
    const std::vector<uint8_t> large(4096 * 64, 0xAB);
    // The first image is 4096 * 64 = 262,144 bytes.
    ASSERT_EQ(pixio_writeImage(path.c_str(), large.data(), 4096, 64, 8, 1), PIXIO_OK);
    const std::vector<uint8_t> pixels = pattern8();
    ASSERT_EQ(pixio_writeImage(path.c_str(), pixels.data(), kWidth, kHeight, 8, 1), PIXIO_OK);

    const TiffFile tiff(path);
    ASSERT_TRUE(tiff);
    EXPECT_EQ(tiff.tag(TIFFTAG_IMAGEWIDTH), uint32_t{kWidth});
    EXPECT_EQ(tiff.tag(TIFFTAG_IMAGELENGTH), uint32_t{kHeight});
    EXPECT_EQ(tiff.tag(TIFFTAG_BITSPERSAMPLE), 8u);
    EXPECT_EQ(tiff.tag(TIFFTAG_SAMPLESPERPIXEL), 1u);
    EXPECT_EQ(tiff.tag(TIFFTAG_COMPRESSION), uint32_t{COMPRESSION_NONE});
    EXPECT_EQ(tiff.tag(TIFFTAG_PHOTOMETRIC), uint32_t{PHOTOMETRIC_MINISBLACK});
    // The 851-byte pattern plus its header stays under 4096 bytes. A file left at its old size
    // would mean the second write overwrote in place without truncating.
    EXPECT_LT(std::filesystem::file_size(path), 4096u);

    const Loaded image(path);
    ASSERT_EQ(image.result, 1);
    EXPECT_EQ(image.width, kWidth);
    EXPECT_EQ(image.height, kHeight);
    EXPECT_EQ(image.bits, 8);
    EXPECT_EQ(image.samplesAs<uint8_t>(), pixels);
}

// The size of a coefficient image, with a pattern that tells rows apart.
TEST_F(Pixio, CoefficientSizedImageRoundTrips) {
    // 8192 * 8192 = 67,108,864 one-byte pixels, or 64 MiB.
    constexpr int32_t kSide = 8192;
    std::vector<uint8_t> pixels(size_t{kSide} * kSide);
    for (size_t k = 0; k < pixels.size(); ++k)
        pixels[k] = static_cast<uint8_t>(k / kSide * 3 + k % kSide);
    const std::string path = file("coefficients.tiff");
    ASSERT_EQ(pixio_writeImage(path.c_str(), pixels.data(), kSide, kSide, 8, 1), PIXIO_OK);
    const void* first = nullptr;
    {
        const Loaded image(path);
        ASSERT_EQ(image.result, 1);
        ASSERT_EQ(image.width, kSide);
        ASSERT_EQ(image.height, kSide);
        EXPECT_EQ(std::memcmp(image.pixels, pixels.data(), pixels.size()), 0);
        // Keeps the address before the image is released at the end of the block.
        first = image.pixels;
    }
    // The memory released is given to the next load of its size, which then
    // holds the new file's pixels only.
    for (uint8_t& pixel : pixels)
        pixel = static_cast<uint8_t>(pixel ^ 0x5A);
    ASSERT_EQ(pixio_writeImage(path.c_str(), pixels.data(), kSide, kSide, 8, 1), PIXIO_OK);
    const Loaded again(path);
    ASSERT_EQ(again.result, 1);
    EXPECT_EQ(again.pixels, first);
    EXPECT_EQ(std::memcmp(again.pixels, pixels.data(), pixels.size()), 0);
    // Removes the 64 MiB file instead of keeping it until the suite ends.
    std::filesystem::remove(path);
}

// The reader into the caller's memory gives what load gives, in every layout
// and depth, keeps the memory of an image of its size, and refuses what load
// refuses without counting.
TEST_F(Pixio, LoadIntoGivesWhatLoadGivesInTheCallersMemory) {
    // One vector is reused across all calls, so each loadInto must resize it to the new image's
    // size.
    std::vector<uint8_t> pixels;
    for (const char* name : {"gray8.tif", "gray16.tif", "white8.tif", "gray8-tiled.tif", "gray16-be-tiled-lzw-pred.tif",
                             "gray8-zip-pred.tif", "gray16-bigtiff.tif"}) {
        SCOPED_TRACE(name);
        const Loaded loaded(file(name));
        ASSERT_EQ(loaded.result, 1);
        int32_t width = 0, height = 0, bits = 0;
        ASSERT_EQ(pixio::loadInto(file(name).c_str(), pixels, width, height, bits), 1);
        EXPECT_EQ(width, loaded.width);
        EXPECT_EQ(height, loaded.height);
        EXPECT_EQ(bits, loaded.bits);
        // For example, gray16.tif gives 37 * 23 * 2 = 1702 bytes.
        const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * (bits / 8);
        ASSERT_EQ(pixels.size(), bytes);
        EXPECT_EQ(std::memcmp(pixels.data(), loaded.pixels, bytes), 0);
    }
    int32_t width = 0, height = 0, bits = 0;
    // gray8.tif and gray8-row.tif are both 851 bytes, so the second call keeps the same memory.
    ASSERT_EQ(pixio::loadInto(file("gray8.tif").c_str(), pixels, width, height, bits), 1);
    const uint8_t* memory = pixels.data();
    ASSERT_EQ(pixio::loadInto(file("gray8-row.tif").c_str(), pixels, width, height, bits), 1);
    EXPECT_EQ(pixels.data(), memory);
    // Each refusal returns 0 and clears width, height and bits.
    for (const char* name : {"text.tif", "rgb8.tif", "wide.tif", "short-strips.tif", "missing.tif"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(pixio::loadInto(file(name).c_str(), pixels, width, height, bits), 0);
        EXPECT_EQ(width, 0);
        EXPECT_EQ(height, 0);
        EXPECT_EQ(bits, 0);
    }
    // The seven Loaded objects in the first loop account for the whole count; the fourteen
    // loadInto calls add nothing.
    EXPECT_EQ(pixio::loadCount(), 7u); // the loads above only
}

TEST_F(Pixio, WriteRefusesOtherFormatsAndSizes) {
    // The buffer holds only 37 * 23 * 2 = 1702 bytes, so the refusals for larger sizes have to
    // come before any pixel is read.
    const std::vector<uint8_t> pixels(size_t{kWidth} * kHeight * 2);
    const std::string path = file("refused.tif");
    const struct {
        int32_t width, height, bits, samples;
        Failure failure;
    } cases[] = {
        {kWidth, kHeight, 16, 1, Failure::Unsupported}, {kWidth, kHeight, 8, 3, Failure::Unsupported},
        {kWidth, kHeight, 1, 1, Failure::Unsupported},  {0, kHeight, 8, 1, Failure::Argument},
        {kWidth, -1, 8, 1, Failure::Argument},          {PIXIO_MAX_DIMENSION + 1, 1, 8, 1, Failure::Argument},
        {60000, 60000, 8, 1, Failure::Argument},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " bits " + std::to_string(c.bits) +
                     " samples " + std::to_string(c.samples));
        // Every case returns PIXIO_ERROR_ARGUMENT; only lastFailure tells the kinds apart.
        EXPECT_EQ(pixio_writeImage(path.c_str(), pixels.data(), c.width, c.height, c.bits, c.samples),
                  PIXIO_ERROR_ARGUMENT);
        EXPECT_EQ(pixio::lastFailure(), c.failure);
    }
    EXPECT_EQ(pixio_writeImage(nullptr, pixels.data(), kWidth, kHeight, 8, 1), PIXIO_ERROR_ARGUMENT);
    EXPECT_EQ(pixio_writeImage(path.c_str(), nullptr, kWidth, kHeight, 8, 1), PIXIO_ERROR_ARGUMENT);
    // No refused write created the file.
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(Pixio, WriteNeverFollowsALinkOrWritesIntoSomethingElse) {
    const std::vector<uint8_t> pixels = pattern8();
    const std::string target = file("target.txt");
    kelo::testing::writeFile(target, "keep");
    // One link points to an existing file and one to a file that does not exist.
    std::filesystem::create_symlink(target, file("link.tiff"));
    std::filesystem::create_symlink(file("nowhere.txt"), file("dangling.tiff"));
    const struct {
        std::string name;
        Failure failure;
    } cases[] = {
        {file("link.tiff"), Failure::NotRegularFile},
        {file("dangling.tiff"), Failure::NotRegularFile},
        {folder_->path(), Failure::Open},
        {file("no-such-folder/x.tiff"), Failure::Open},
    };
    StderrCapture stderrCapture(file("stderr.txt"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case returns PIXIO_ERROR_FILE; lastFailure tells a link apart from a path that
        // cannot be opened.
        EXPECT_EQ(pixio_writeImage(c.name.c_str(), pixels.data(), kWidth, kHeight, 8, 1), PIXIO_ERROR_FILE);
        EXPECT_EQ(pixio::lastFailure(), c.failure);
    }
    EXPECT_EQ(stderrCapture.finish(), "");
    // The link's target keeps its content, and the dangling link's target is never created.
    EXPECT_EQ(kelo::testing::readFile(target), "keep");
    EXPECT_FALSE(std::filesystem::exists(file("nowhere.txt")));
}

TEST_F(Pixio, InjectedFailuresHitTheNthCallOnlyAndTouchNoFile) {
    const std::string path = file("gray8.tif");
    // Only the second load fails: the first and third load normally.
    pixio::failNthLoad(2);
    {
        const Loaded first(path);
        EXPECT_EQ(first.result, 1);
        const Loaded second(path);
        second.expectRefused(Failure::Injected);
        const Loaded third(path);
        EXPECT_EQ(third.result, 1);
    }
    // The injected failure is counted as a load.
    EXPECT_EQ(pixio::loadCount(), 3u);

    const std::vector<uint8_t> pixels = pattern8();
    const std::string written = file("injected.tif");
    // The first write returns the given code -77 and creates no file.
    pixio::failNthWrite(1, -77);
    EXPECT_EQ(pixio_writeImage(written.c_str(), pixels.data(), kWidth, kHeight, 8, 1), -77);
    EXPECT_EQ(pixio::lastFailure(), Failure::Injected);
    EXPECT_FALSE(std::filesystem::exists(written));
    EXPECT_EQ(pixio_writeImage(written.c_str(), pixels.data(), kWidth, kHeight, 8, 1), PIXIO_OK);
    pixio::failNthWrite(3, PIXIO_OK); // a zero code still fails
    // The code given for the third write is PIXIO_OK, yet the call returns PIXIO_ERROR_WRITE
    // instead.
    EXPECT_EQ(pixio_writeImage(written.c_str(), pixels.data(), kWidth, kHeight, 8, 1), PIXIO_ERROR_WRITE);
    // The injected writes are counted too.
    EXPECT_EQ(pixio::writeCount(), 3u);

    pixio::reset();
    // reset clears both counts.
    EXPECT_EQ(pixio::loadCount(), 0u);
    EXPECT_EQ(pixio::writeCount(), 0u);
    const Loaded afterReset(path);
    EXPECT_EQ(afterReset.result, 1);
}

TEST_F(Pixio, CountsOutstandingImagesAndNeverFreesForeignPointers) {
    {
        const Loaded a(file("gray8.tif"));
        const Loaded b(file("gray16.tif"));
        EXPECT_EQ(pixio::outstandingImages(), 2u);
        pixio::reset(); // images handed out before stay counted
        EXPECT_EQ(pixio::outstandingImages(), 2u);
    }
    EXPECT_EQ(pixio::outstandingImages(), 0u);

    // Loads one image directly, without Loaded, so the calls below control each release.
    void* pixels = nullptr;
    int32_t w, h, b, s;
    ASSERT_EQ(pixio_loadImage(file("gray8.tif").c_str(), &pixels, &w, &h, &b, &s), 1);
    pixio_releaseImage(pixels);
    pixio_releaseImage(pixels); // twice: the sanitizers would see a double free
    int local = 0;
    pixio_releaseImage(&local);
    pixio_releaseImage(nullptr);
    // Four releases: the first frees the image, while the repeat and the stack address count as
    // foreign. The null pointer does not count.
    EXPECT_EQ(pixio::foreignReleases(), 2u);
}

// A replaced table lets a test hand the caller what no TIFF file gives, and
// each image still goes back to the release of the table that made it.
int fakeReleases = 0;
// Hands out 2 by 1 pixels with three samples, 6 bytes, a format the TIFF loader refuses.
int32_t fakeLoad(const char*, void** pixels, int32_t* width, int32_t* height, int32_t* bits, int32_t* samples) {
    *pixels = std::malloc(6);
    *width = 2;
    *height = 1;
    *bits = 8;
    *samples = 3;
    return 1;
}
// Counts its calls, so the test can see which release freed the image.
void fakeRelease(void* pixels) {
    ++fakeReleases;
    std::free(pixels);
}
// Returns 42, a code no TIFF write gives in these tests, so the result shows which write ran.
int32_t fakeWrite(const char*, const void*, int32_t, int32_t, int32_t, int32_t) {
    return 42;
}

TEST_F(Pixio, ReplacedOperationsRunBehindTheEntries) {
    fakeReleases = 0;
    // The table is given in the order load, write, release.
    pixio::setOperations({fakeLoad, fakeWrite, fakeRelease});
    void* pixels = nullptr;
    int32_t w, h, b, s;
    ASSERT_EQ(pixio_loadImage("anything", &pixels, &w, &h, &b, &s), 1);
    EXPECT_EQ(s, 3);
    EXPECT_EQ(pixio_writeImage("anything", &w, 1, 1, 8, 1), 42);
    pixio::reset(); // back to the TIFF operations
    // Released after the reset, yet fakeReleases becomes 1, so the malloc'd buffer reaches
    // fakeRelease.
    pixio_releaseImage(pixels);
    EXPECT_EQ(fakeReleases, 1);

    pixio::setOperations({nullptr, fakeWrite, nullptr}); // the rest stay the default ones
    EXPECT_EQ(pixio_writeImage("anything", &w, 1, 1, 8, 1), 42);
    // The null load entry means this load uses the TIFF loader.
    const Loaded image(file("gray8.tif"));
    EXPECT_EQ(image.result, 1);
}

// Four threads each run 20 rounds of one write and two loads. Each thread writes only its own
// file, so the files written by several threads at once are all different.
TEST_F(Pixio, LoadsAndWritesFromManyThreadsAtOnce) {
    const std::vector<uint8_t> expected8 = pattern8();
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            const std::string own = file("thread" + std::to_string(t) + ".tif");
            for (int i = 0; i < 20; ++i) {
                if (pixio_writeImage(own.c_str(), expected8.data(), kWidth, kHeight, 8, 1) != PIXIO_OK)
                    ++wrong;
                const Loaded mine(own);
                const Loaded shared(file(t % 2 ? "gray16-be-tiled-lzw-pred.tif" : "gray8-zip-pred.tif"));
                if (!mine.isPattern(8) || !shared.isPattern(t % 2 ? 16 : 8))
                    ++wrong;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
    // 4 threads * 20 rounds * 2 loads = 160.
    EXPECT_EQ(pixio::loadCount(), 160u);
}

} // namespace
