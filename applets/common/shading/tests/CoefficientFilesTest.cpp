// The write of both buffers as coefficient files: the even/odd split, the
// private folder, and a failure at every step leaving no file behind.
#include "ShadingTestSupport.h"

#include "kelo/fg_applet.h"
#include "kelo/testing/TiffTools.h"

#include <filesystem>

namespace kelo::shading::testing {
namespace {

namespace pixio = kelo::sim::pixio;

using CoefficientFiles = ShadingTest;

const std::vector<std::string> kWholeWrite = {"name 0/0", "name 0/1", "load 0", "name 1/0", "name 1/1", "load 1"};

// Every pixel of the buffers set through the manual path: offset 10 y + x,
// gain 100 + 10 y + x.
ShadingHandle* composeDistinctPixels(ShadingEngine& engine) {
    ShadingHandle* handle = heldHandle(engine);
    if (handle == nullptr) {
        return nullptr;
    }
    for (int32_t y = 0; y < kSmall.lines; ++y) {
        for (int32_t x = 0; x < kSmall.bytesPerLine; ++x) {
            engine.setSubValue(handle, x, 0, static_cast<float>(10 * y + x));
            engine.setMultValue(handle, x, 0, static_cast<float>(100 + 10 * y + x) / 64);
        }
        engine.writeActLine(handle, y);
    }
    return handle;
}

TEST_F(CoefficientFiles, ImageZeroHoldsTheEvenColumnsAndImageOneTheOdd) {
    ShadingHandle* handle = composeDistinctPixels(engine_);
    ASSERT_NE(handle, nullptr);
    ASSERT_EQ(engine_.freeAccess(handle), 0);
    EXPECT_EQ(design_.journal, kWholeWrite);
    // 5 x 6 images: pixel (row, column) of image i is buffer byte
    // (row, 2 column + i).
    const std::vector<uint8_t> expected[2][2] = {
        {
            {0,  2,  4,  6,  8,  10, 12, 14, 16, 18, 20, 22, 24, 26, 28,
             30, 32, 34, 36, 38, 40, 42, 44, 46, 48, 50, 52, 54, 56, 58},
            {1,  3,  5,  7,  9,  11, 13, 15, 17, 19, 21, 23, 25, 27, 29,
             31, 33, 35, 37, 39, 41, 43, 45, 47, 49, 51, 53, 55, 57, 59},
        },
        {
            {100, 102, 104, 106, 108, 110, 112, 114, 116, 118, 120, 122, 124, 126, 128,
             130, 132, 134, 136, 138, 140, 142, 144, 146, 148, 150, 152, 154, 156, 158},
            {101, 103, 105, 107, 109, 111, 113, 115, 117, 119, 121, 123, 125, 127, 129,
             131, 133, 135, 137, 139, 141, 143, 145, 147, 149, 151, 153, 155, 157, 159},
        },
    };
    for (const int32_t buffer : {kOffsetBuffer, kGainBuffer})
        for (const int32_t image : {0, 1})
            EXPECT_EQ(design_.images[buffer][image], expected[buffer][image]) << buffer << "/" << image;
}

// Each step of the write fails once: the write stops with that step's code,
// the files made so far are gone, and a gain failure leaves the offsets
// loaded.
TEST_F(CoefficientFiles, FailureAtEveryStepLeavesNoFile) {
    ShadingHandle* handle = composeDistinctPixels(engine_);
    ASSERT_NE(handle, nullptr);
    ASSERT_EQ(engine_.freeAccess(handle), 0);
    const struct {
        const char* name;
        uint64_t failWrite;
        int designCall;
        int32_t result;
        size_t journalLength;
    } cases[] = {
        {"offset image 0 not written", 1, 0, FG_GENERIC_ERROR, 0},
        {"offset image 1 not written", 2, 0, FG_GENERIC_ERROR, 1},
        {"gain image 0 not written", 3, 0, FG_GENERIC_ERROR, 3},
        {"gain image 1 not written", 4, 0, FG_GENERIC_ERROR, 4},
        {"offset name 0 refused", 0, 1, -101, 1},
        {"offset name 1 refused", 0, 2, -102, 2},
        {"offset load refused", 0, 3, -103, 3},
        {"gain name 0 refused", 0, 4, -104, 4},
        {"gain name 1 refused", 0, 5, -105, 5},
        {"gain load refused", 0, 6, -106, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pixio::reset();
        pixio::failNthWrite(c.failWrite);
        design_.journal.clear();
        if (c.designCall != 0) {
            design_.failNthCall(c.designCall, c.result);
        }
        ASSERT_EQ(engine_.getAccess(handle), 0);
        EXPECT_EQ(engine_.freeAccess(handle), c.result);
        // Access was released before the write.
        EXPECT_EQ(handle->accessHeld, 0);
        EXPECT_EQ(design_.journal, std::vector<std::string>(kWholeWrite.begin(),
                                                            kWholeWrite.begin() + static_cast<long>(c.journalLength)));
        EXPECT_EQ(entriesOf(temporaryDirectory_), std::vector<std::string>{});
        design_.failNthCall(0, 0);
    }
}

TEST_F(CoefficientFiles, AllocationFailuresAreReportedNotThrown) {
    const std::string gray = makeImage("gray.tif", std::vector<uint8_t>{128}, 1, 1);
    // Allocations in order: offset buffer, gain buffer, offset staging
    // image, gain staging image.
    const struct {
        int failAt;
        size_t journalLength;
    } cases[] = {{1, 0}, {2, 0}, {3, 0}, {4, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failAt);
        FailingAllocator allocator(c.failAt);
        RecordingDesign design(kSmall);
        ShadingEngine engine(design, kSmall, allocator);
        ASSERT_EQ(engine.setGrayFileName(gray.c_str()), 0);
        EXPECT_EQ(engine.setApplySettings(kDma, 1), FG_ERROR_SHADING_BUFFER);
        EXPECT_EQ(design.journal, std::vector<std::string>(kWholeWrite.begin(),
                                                           kWholeWrite.begin() + static_cast<long>(c.journalLength)));
        EXPECT_EQ(pixio::outstandingImages(), 0u);
        EXPECT_EQ(entriesOf(temporaryDirectory_), std::vector<std::string>{});
        EXPECT_EQ(engine.setApplySettings(kDma, 1), 0);
    }
}

// A temporary directory whose coefficient paths would not fit the design's
// name cells gives no file at all (-2070).
TEST_F(CoefficientFiles, TemporaryFolderTooLongForTheNames) {
    const std::string deep = temporaryDirectory_ + "/" + std::string(250, 'd');
    ASSERT_TRUE(std::filesystem::create_directory(deep));
    {
        kelo::testing::EnvironmentGuard guard("TMPDIR", deep.c_str());
        ShadingHandle* handle = heldHandle(engine_);
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(engine_.freeAccess(handle), FG_ERROR_INVALID_PARAMETER);
        EXPECT_EQ(design_.journal, std::vector<std::string>{});
        EXPECT_EQ(entriesOf(deep), std::vector<std::string>{});
    }
    std::filesystem::remove(deep);
}

} // namespace
} // namespace kelo::shading::testing
