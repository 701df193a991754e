/*
 * Test doubles and a fixture for the shading engine tests. RecordingDesign logs every design call
 * in its journal and can make a chosen call fail. On a load it reads each named coefficient image
 * back through pixio and rebuilds the interleaved buffer. FailingAllocator fails one chosen
 * allocation. ShadingTest points TMPDIR at a folder of its own, and at teardown it expects that
 * folder to be empty, every pixio image to be released and no load failure to be noted.
 */
#include "ShadingTestSupport.h"

#include "kelo/platform/pixio.h"
#include "kelo/testing/TiffTools.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <new>

namespace kelo::shading::testing {

int32_t RecordingDesign::record(std::string entry) {
    journal.push_back(std::move(entry));
    // The entry is logged even when the call is made to fail. With failAt_ at zero no call fails,
    // because the count is at least one after the increment. After three calls, failNthCall(2, -5)
    // sets failAt_ to 5, so the fifth call returns -5.
    return ++calls_ == failAt_ ? failCode_ : 0;
}

int32_t RecordingDesign::writeCoefficientFileName(uint32_t, int32_t buffer, int32_t image,
                                                  const char* fileName) noexcept {
    // The name is kept even when this call is the one made to fail.
    names_[buffer][image] = fileName;
    return record("name " + std::to_string(buffer) + "/" + std::to_string(image));
}

int32_t RecordingDesign::loadCoefficients(uint32_t, int32_t buffer) noexcept {
    // An injected failure returns before any file is read, so images and received for this buffer
    // keep their last contents.
    const int32_t result = record("load " + std::to_string(buffer));
    if (result != 0) {
        return result;
    }
    std::vector<uint8_t> buffered(geometry_.bufferBytes());
    for (int32_t image = 0; image < kImagesPerBuffer; ++image) {
        const std::string& name = names_[buffer][image];
        struct stat folder {};
        const std::string parent = std::filesystem::path(name).parent_path();
        // lstat does not follow a link, so the parent must itself be a directory whose permission
        // bits are exactly 0700. Otherwise the problem is only noted in loadFailure and the load
        // goes on.
        if (::lstat(parent.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode) || (folder.st_mode & 0777) != 0700) {
            loadFailure = "coefficient file not in a private folder: " + name;
        }
        void* pixels = nullptr;
        int32_t width = 0, height = 0, bits = 0, samples = 0;
        // pixio reports failure with zero. The load then stops at once and received for this
        // buffer stays as it was.
        if (pixio_loadImage(name.c_str(), &pixels, &width, &height, &bits, &samples) == 0) {
            loadFailure = "cannot load " + name;
            return -1;
        }
        // A wrong shape is only noted: images keeps its old contents for this slot, and this
        // image's bytes in the rebuilt buffer stay zero.
        if (width != geometry_.imageWidth() || height != geometry_.lines || bits != 8 || samples != 1) {
            loadFailure = "wrong image shape in " + name;
        } else {
            const auto* bytes = static_cast<const uint8_t*>(pixels);
            images[buffer][image].assign(bytes, bytes + geometry_.imageBytes());
            // Image 0 fills the even bytes and image 1 the odd ones. For example, byte 3 of image
            // 1 lands at 2·3+1 = 7.
            for (size_t k = 0; k < geometry_.imageBytes(); ++k)
                buffered[2 * k + static_cast<size_t>(image)] = bytes[k];
        }
        // Each loaded image is released, which keeps the outstanding count that TearDown checks at
        // zero.
        pixio_releaseImage(pixels);
    }
    received[buffer] = std::move(buffered);
    return 0;
}

int32_t RecordingDesign::selectShadedPath(uint32_t, bool shaded) noexcept {
    return record(shaded ? "path shaded" : "path unshaded");
}

int32_t RecordingDesign::enableDeadPixelReplacement(uint32_t, int32_t enable) noexcept {
    return record("replacement " + std::to_string(enable));
}

uint8_t* FailingAllocator::allocate(size_t bytes) noexcept {
    // The count also grows on the failing call, so exactly one allocation is refused, and a failAt
    // of zero never matches. The nothrow new can still return null on its own.
    return ++count_ == failAt_ ? nullptr : new (std::nothrow) uint8_t[bytes];
}

void FailingAllocator::release(uint8_t* bytes) noexcept {
    delete[] bytes;
}

ShadingHandle* heldHandle(ShadingEngine& engine) {
    ShadingHandle* handle = engine.createHandle(0);
    // Returns null if the handle cannot be made or access is refused. The 0 is the DMA that kDma
    // names.
    return handle != nullptr && engine.getAccess(handle) == 0 ? handle : nullptr;
}

std::vector<std::string> entriesOf(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename());
    // Sorting lets tests compare contents without depending on directory order. The iterator
    // throws if the folder does not exist.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<uint8_t> filledBuffer(const Geometry& geometry, uint8_t fill) {
    return std::vector<uint8_t>(geometry.bufferBytes(), fill);
}

namespace {
std::string makeFolder(const std::string& path) {
    // create_directory does not throw when the folder already exists. The path is returned so the
    // call can initialise a member.
    std::filesystem::create_directory(path);
    return path;
}
} // namespace

// Members are built in declaration order, so folder_ exists before its tmp subfolder is made.
// temporaryDirectory_ also outlives the guard that holds its c_str().
ShadingTest::ShadingTest()
    : temporaryDirectory_(makeFolder(folder_.file("tmp"))),
      temporaryDirectoryGuard_("TMPDIR", temporaryDirectory_.c_str()) {}

void ShadingTest::TearDown() {
    // A positive count means some image loaded through pixio was never released.
    EXPECT_EQ(kelo::sim::pixio::outstandingImages(), 0u);
    EXPECT_EQ(entriesOf(temporaryDirectory_), std::vector<std::string>{});
    EXPECT_EQ(design_.loadFailure, "");
}

template <typename T>
std::string ShadingTest::makeImage(const std::string& name, const std::vector<T>& samples, int width, int height) {
    const std::string path = file(name);
    kelo::testing::makeGrayTiff(path, samples, width, height);
    return path;
}
// The template is defined in this file, so only these two sample types can be linked.
template std::string ShadingTest::makeImage(const std::string&, const std::vector<uint8_t>&, int, int);
template std::string ShadingTest::makeImage(const std::string&, const std::vector<uint16_t>&, int, int);

// The command is tiffcp, then the options, then the source, then the destination in the test
// folder. `from` is a full path and `to` is a bare name.
std::string ShadingTest::recode(const std::string& from, const std::string& to, std::vector<std::string> options) {
    std::vector<std::string> arguments = {kelo::testing::kTiffcp};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.push_back(from);
    arguments.push_back(file(to));
    kelo::testing::runTool(arguments);
    return file(to);
}

} // namespace kelo::shading::testing
