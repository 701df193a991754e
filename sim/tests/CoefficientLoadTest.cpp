// The design's coefficient load: the files named beside a LoadCoefficients
// parameter are read inside its write and kept for the test.
#include "SimTestSupport.h"

#include "kelo/sim/PixioControl.h"
#include "kelo/testing/EnvironmentGuard.h"
#include "kelo/testing/TiffTools.h"

#include <string>
#include <vector>

namespace kelo::sim::testing {
namespace {

// Each file parameter's name ends in a space and an index, 0 or 1. The second load parameter has
// no file parameters beside it.
constexpr char kPackage[] = "kelo-package 1\n"
                            "param \"Device1_Process0_Shading_ShadingBuffer_0_CoefficientFile 0\" text \"\"\n"
                            "param \"Device1_Process0_Shading_ShadingBuffer_0_CoefficientFile 1\" text \"\"\n"
                            "param Device1_Process0_Shading_ShadingBuffer_0_LoadCoefficients uint32 0\n"
                            "param Device1_Process0_Shading_Other_LoadCoefficients uint32 0\n";
// The load parameter whose file parameters are declared above.
constexpr char kLoad[] = "Device1_Process0_Shading_ShadingBuffer_0_LoadCoefficients";

class CoefficientLoad : public ::testing::Test {
  protected:
    // Resets both the simulator state and pixio, so the pixio counts checked later cover only this
    // test.
    void SetUp() override {
        reset();
        pixio::reset();
        ASSERT_NE(sdk.module, nullptr);
        package = pkgrt_openFromMemory(kPackage, sizeof kPackage - 1, 1);
        ASSERT_NE(package, nullptr) << lastPackageError();
        inner = sdk.initSlaveAware("Shading.hap", &board, package, 0);
        ASSERT_NE(inner, nullptr);
    }
    // Frees the grabber before the package it was opened with, the reverse of the order in SetUp.
    void TearDown() override {
        sdk.freeGrabber(inner);
        pkgrt_release(package);
    }

    // Names the path for one file parameter, picked by its index (0 or 1), as a character buffer.
    int32_t name(int file, const std::string& path) {
        const std::string parameter =
            "Device1_Process0_Shading_ShadingBuffer_0_CoefficientFile " + std::to_string(file);
        return sdk.set(inner, sdk.idByName(inner, parameter.c_str()), path.c_str(), 0, FG_TYPE_CHAR_BUFFER);
    }
    // Writing 1 to a load parameter is what makes the design read its named files.
    int32_t load(const char* parameter = kLoad) {
        const uint32_t one = 1;
        return sdk.set(inner, sdk.idByName(inner, parameter), &one, 0, FG_TYPE_UINT32);
    }

    SdkLibrary sdk;
    void* package = nullptr;
    Fg_Struct* inner = nullptr;
    // Its address identifies the board to loadedCoefficients and readValue.
    int board = 0;
    kelo::testing::TemporaryFolder folder;
};

TEST_F(CoefficientLoad, TheWriteReadsBothNamedFilesAndKeepsThem) {
    const std::vector<uint8_t> even = {1, 2, 3, 4, 5, 6};
    const std::vector<uint8_t> odd = {7, 8, 9, 10, 11, 12};
    // Both images are 3 by 2, 6 bytes each.
    kelo::testing::makeGrayTiff(folder.file("even.tiff"), even, 3, 2);
    kelo::testing::makeGrayTiff(folder.file("odd.tiff"), odd, 3, 2);
    ASSERT_EQ(name(0, folder.file("even.tiff")), FG_OK);
    ASSERT_EQ(name(1, folder.file("odd.tiff")), FG_OK);
    // Naming the files alone reads nothing.
    EXPECT_TRUE(loadedCoefficients(&board, kLoad, 0).empty());

    ASSERT_EQ(load(), FG_OK);
    const std::vector<CoefficientImage> images = loadedCoefficients(&board, kLoad, 0);
    // One image per named file, in index order.
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].pixels, even);
    EXPECT_EQ(images[1].pixels, odd);
    EXPECT_EQ(images[1].width, 3);
    EXPECT_EQ(images[1].height, 2);
    EXPECT_EQ(images[1].bitsPerSample, 8);
    // The design's reader is not the applet's: its loads are neither counted
    // nor left outstanding.
    EXPECT_EQ(pixio::loadCount(), 0u);
    EXPECT_EQ(pixio::outstandingImages(), 0u);
    // Nothing is kept under index 1.
    EXPECT_TRUE(loadedCoefficients(&board, kLoad, 1).empty());
}

TEST_F(CoefficientLoad, AFileTheDesignCannotReadFailsTheWrite) {
    kelo::testing::makeGrayTiff(folder.file("even.tiff"), std::vector<uint8_t>{1, 2}, 2, 1);
    ASSERT_EQ(name(0, folder.file("even.tiff")), FG_OK);
    ASSERT_EQ(name(1, folder.file("missing.tiff")), FG_OK);
    // The second file is missing, so the whole write fails.
    EXPECT_EQ(load(), kErrorFile);
    // No images are kept, although the first file was readable.
    EXPECT_TRUE(loadedCoefficients(&board, kLoad, 0).empty());
    // The load parameter keeps its value of 0.
    EXPECT_EQ(readValue(&board, kLoad, 0), Value(0u));
    ASSERT_FALSE(journalLines().empty());
    // The journal still records the write of 1 together with the error code.
    EXPECT_EQ(journalLines().back(), std::string(kLoad) + "=1@0 !" + std::to_string(kErrorFile));
    // Without sibling file names there is nothing the load could read.
    EXPECT_EQ(load("Device1_Process0_Shading_Other_LoadCoefficients"), kErrorFile);
}

// Loads one after the other read into the images of the load before last;
// a failed one keeps what the last good one read, of whatever size.
TEST_F(CoefficientLoad, EachLoadKeepsItsOwnImagesAndAFailedOneTheLastGoodOnes) {
    // Small images are 3 by 2 (6 bytes) and large ones are 8 by 5 (40 bytes).
    const std::vector<uint8_t> small[2] = {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}};
    const std::vector<uint8_t> large[2] = {std::vector<uint8_t>(40, 21), std::vector<uint8_t>(40, 42)};
    for (int file = 0; file < 2; ++file) {
        kelo::testing::makeGrayTiff(folder.file("small" + std::to_string(file) + ".tiff"), small[file], 3, 2);
        kelo::testing::makeGrayTiff(folder.file("large" + std::to_string(file) + ".tiff"), large[file], 8, 5);
    }
    const auto loadPair = [&](const std::string& stem) {
        EXPECT_EQ(name(0, folder.file(stem + "0.tiff")), FG_OK);
        EXPECT_EQ(name(1, folder.file(stem + "1.tiff")), FG_OK);
        return load();
    };
    const auto expectLoaded = [&](const std::vector<uint8_t>(&expected)[2], int32_t width) {
        const std::vector<CoefficientImage> images = loadedCoefficients(&board, kLoad, 0);
        ASSERT_EQ(images.size(), 2u);
        for (int file = 0; file < 2; ++file) {
            EXPECT_EQ(images[file].pixels, expected[file]);
            EXPECT_EQ(images[file].width, width);
        }
    };
    // The order covers a change from small to large and back, as well as the same size twice in a
    // row.
    for (const char* stem : {"small", "large", "small", "small", "large", "large"}) {
        SCOPED_TRACE(stem);
        ASSERT_EQ(loadPair(stem), FG_OK);
        const bool isSmall = std::string(stem) == "small";
        expectLoaded(isSmall ? small : large, isSmall ? 3 : 8);
        // Naming a missing file makes the next load fail, which must leave the pair just loaded in
        // place.
        ASSERT_EQ(name(1, folder.file("missing.tiff")), FG_OK);
        EXPECT_EQ(load(), kErrorFile);
        expectLoaded(isSmall ? small : large, isSmall ? 3 : 8);
    }
}

} // namespace
} // namespace kelo::sim::testing
