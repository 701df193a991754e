// The line-by-line path behind the Shad_* calls: its states, the bounds of
// its setters and the rounding of composed lines, each checked against the
// buffers the design received.
#include "ShadingTestSupport.h"

#include "kelo/fg_applet.h"

#include <cmath>
#include <limits>

namespace kelo::shading::testing {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

size_t at(int32_t x, int32_t y, const Geometry& geometry = kSmall) {
    return static_cast<size_t>(y) * static_cast<size_t>(geometry.bytesPerLine) + static_cast<size_t>(x);
}

using ManualShading = ShadingTest;

TEST_F(ManualShading, AccessStatesAndTheirRefusals) {
    ShadingHandle* handle = engine_.createHandle(0);
    ASSERT_NE(handle, nullptr);
    ShadingHandle stranger{};
    // Nothing but Fg_FreeShading works before access is taken, and nothing
    // at all on a handle the engine did not make.
    for (ShadingHandle* h : {handle, &stranger, static_cast<ShadingHandle*>(nullptr)}) {
        EXPECT_EQ(engine_.getMaxLine(h), FG_ERROR_INVALID_PARAMETER);
        EXPECT_EQ(engine_.setSubValue(h, 0, 0, 1.0f), FG_ERROR_INVALID_PARAMETER);
        EXPECT_EQ(engine_.setMultValue(h, 0, 0, 1.0f), FG_ERROR_INVALID_PARAMETER);
        EXPECT_EQ(engine_.setFixedPatternNoise(h, 0, 0, 1), FG_ERROR_INVALID_PARAMETER);
        EXPECT_EQ(engine_.writeActLine(h, 0), FG_ERROR_INVALID_PARAMETER);
        EXPECT_EQ(engine_.freeAccess(h), FG_ERROR_INVALID_PARAMETER);
    }
    EXPECT_EQ(engine_.getAccess(&stranger), FG_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(engine_.getAccess(nullptr), FG_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(design_.journal, std::vector<std::string>{});

    ASSERT_EQ(engine_.getAccess(handle), 0);
    EXPECT_EQ(handle->accessHeld, 1);
    EXPECT_EQ(engine_.getAccess(handle), FG_ERROR_INVALID_PARAMETER);
    // The lines that exist.
    EXPECT_EQ(engine_.getMaxLine(handle), kSmall.lines);
    EXPECT_EQ(engine_.writeActLine(handle, kSmall.lines - 1), 0);
    EXPECT_EQ(engine_.writeActLine(handle, kSmall.lines), FG_ERROR_VALUE_RANGE);
    EXPECT_EQ(engine_.writeActLine(handle, -1), FG_ERROR_VALUE_RANGE);

    ASSERT_EQ(engine_.freeAccess(handle), 0);
    EXPECT_EQ(handle->accessHeld, 0);
    EXPECT_EQ(engine_.setSubValue(handle, 0, 0, 1.0f), FG_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(design_.journal,
              (std::vector<std::string>{"name 0/0", "name 0/1", "load 0", "name 1/0", "name 1/1", "load 1"}));
    EXPECT_EQ(engine_.freeAccess(handle), FG_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(design_.journal.size(), 6u);

    // Freed in either state; afterwards the handle is unknown.
    ASSERT_EQ(engine_.getAccess(handle), 0);
    EXPECT_EQ(engine_.freeHandle(handle), 0);
    EXPECT_EQ(engine_.getAccess(handle), FG_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(engine_.freeHandle(handle), FG_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(engine_.freeHandle(nullptr), FG_ERROR_INVALID_PARAMETER);
}

TEST_F(ManualShading, HandleDescribesTheBuffersAndOnlyDmaZeroHasOne) {
    EXPECT_EQ(engine_.createHandle(1), nullptr);
    EXPECT_EQ(engine_.createHandle(uint64_t{1} << 32), nullptr); // not DMA 0 with its upper bits dropped
    ShadingHandle* handle = engine_.createHandle(0);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->pixelsPerLine, kSmall.bytesPerLine);
    EXPECT_EQ(handle->maxLine, kSmall.lines);
    EXPECT_EQ(handle->channels, 1);
    EXPECT_EQ(handle->subtractBits, 8);
    EXPECT_EQ(handle->subtractFractionBits, 0);
    EXPECT_EQ(handle->multiplyBits, 8);
    EXPECT_EQ(handle->multiplyFractionBits, 6);
    EXPECT_NE(handle->offsetBuffer, nullptr);
    EXPECT_NE(handle->gainBuffer, nullptr);
    EXPECT_NE(handle->entries, nullptr);
    EXPECT_EQ(handle->accessHeld, 0);
    // The engine frees what the application left.
}

// The caller owns the handle's memory and may change its fields; the bounds
// come from what the engine allocated.
TEST_F(ManualShading, SettersCheckTheRealAllocationNotTheHandleFields) {
    ShadingHandle* handle = heldHandle(engine_);
    ASSERT_NE(handle, nullptr);
    handle->pixelsPerLine = 1 << 30;
    handle->channels = 8;
    handle->maxLine = 1 << 30;
    handle->entries = nullptr;
    handle->accessHeld = 0;

    const struct {
        int32_t x, channel, result;
    } cases[] = {
        {0, 0, 0},
        {kSmall.bytesPerLine - 1, 0, 0},
        {kSmall.bytesPerLine, 0, FG_ERROR_INVALID_PARAMETER},
        {1 << 20, 0, FG_ERROR_INVALID_PARAMETER},
        {-1, 0, FG_ERROR_INVALID_PARAMETER},
        {0, 1, FG_ERROR_INVALID_PARAMETER},
        {0, 7, FG_ERROR_INVALID_PARAMETER},
        {0, -1, FG_ERROR_INVALID_PARAMETER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "x " << c.x << " channel " << c.channel);
        EXPECT_EQ(engine_.setSubValue(handle, c.x, c.channel, 3.0f), c.result);
        EXPECT_EQ(engine_.setMultValue(handle, c.x, c.channel, 2.0f), c.result);
        EXPECT_EQ(engine_.setFixedPatternNoise(handle, c.x, c.channel, 0), c.result);
    }
    EXPECT_EQ(engine_.getMaxLine(handle), kSmall.lines);
    EXPECT_EQ(engine_.writeActLine(handle, kSmall.lines), FG_ERROR_VALUE_RANGE);
    ASSERT_EQ(engine_.writeActLine(handle, 1), 0);
    ASSERT_EQ(engine_.freeAccess(handle), 0);
    std::vector<uint8_t> offsets = filledBuffer(kSmall, 0), gains = filledBuffer(kSmall, kUnitGain);
    offsets[at(0, 1)] = offsets[at(9, 1)] = 3;
    gains[at(0, 1)] = gains[at(9, 1)] = 128;
    EXPECT_EQ(design_.received[kOffsetBuffer], offsets);
    EXPECT_EQ(design_.received[kGainBuffer], gains);
}

TEST_F(ManualShading, ComposedLinesAreRoundedIntoTheBuffers) {
    ShadingHandle* handle = heldHandle(engine_);
    ASSERT_NE(handle, nullptr);
    // A first pass on line 2 whose column 9 is not set again below.
    ASSERT_EQ(engine_.setSubValue(handle, 9, 0, 7.0f), 0);
    ASSERT_EQ(engine_.setMultValue(handle, 9, 0, 0.25f), 0);
    ASSERT_EQ(engine_.writeActLine(handle, 2), 0);

    // An offset never rounds to the dead-pixel mark 255.
    const struct {
        float subtract;
        uint8_t offset;
        float multiply;
        uint8_t gain;
    } line2[] = {
        {254.6f, 254, 1.0f, 64},    {254.4f, 254, 4.0f, 255},  {253.4f, 253, 3.984375f, 255},
        {-0.4f, 0, -0.001f, 0},     {-0.6f, 0, -1.0f, 0},      {kNaN, 0, kNaN, 0},
        {kInfinity, 254, 0.5f, 32}, {0.49f, 0, 1.0f / 128, 1}, {-kInfinity, 0, kInfinity, 255},
    };
    for (int32_t x = 0; x < 9; ++x) {
        ASSERT_EQ(engine_.setSubValue(handle, x, 0, line2[x].subtract), 0);
        ASSERT_EQ(engine_.setMultValue(handle, x, 0, line2[x].multiply), 0);
    }
    ASSERT_EQ(engine_.writeActLine(handle, 2), 0);

    // Line 3: a fixed-pattern-noise flag wins over the offset on its pixel;
    // a cleared flag leaves it.
    ASSERT_EQ(engine_.setSubValue(handle, 0, 0, 5.0f), 0);
    ASSERT_EQ(engine_.setFixedPatternNoise(handle, 0, 0, 1), 0);
    ASSERT_EQ(engine_.setSubValue(handle, 1, 0, 5.0f), 0);
    ASSERT_EQ(engine_.setFixedPatternNoise(handle, 1, 0, 0), 0);
    ASSERT_EQ(engine_.setFixedPatternNoise(handle, 2, 0, 7), 0);
    ASSERT_EQ(engine_.setFixedPatternNoise(handle, 3, 0, 0), 0);
    ASSERT_EQ(engine_.writeActLine(handle, 3), 0);
    // The entries were cleared by the write: line 4 stays as it was.
    ASSERT_EQ(engine_.writeActLine(handle, 4), 0);
    ASSERT_EQ(engine_.freeAccess(handle), 0);

    std::vector<uint8_t> offsets = filledBuffer(kSmall, 0), gains = filledBuffer(kSmall, kUnitGain);
    for (int32_t x = 0; x < 9; ++x) {
        offsets[at(x, 2)] = line2[x].offset;
        gains[at(x, 2)] = line2[x].gain;
    }
    offsets[at(9, 2)] = 7;
    gains[at(9, 2)] = 16;
    offsets[at(0, 3)] = kDeadPixelOffset;
    offsets[at(1, 3)] = 5;
    offsets[at(2, 3)] = kDeadPixelOffset;
    EXPECT_EQ(design_.received[kOffsetBuffer], offsets);
    EXPECT_EQ(design_.received[kGainBuffer], gains);
}

// Every new handle starts from reset buffers, also under a handle whose
// work is not yet written.
TEST_F(ManualShading, SecondHandleResetsTheWorkOfTheFirst) {
    ShadingHandle* first = heldHandle(engine_);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(engine_.setSubValue(first, 4, 0, 9.0f), 0);
    ASSERT_EQ(engine_.setMultValue(first, 4, 0, 2.0f), 0);
    ASSERT_EQ(engine_.writeActLine(first, 0), 0);
    ShadingHandle* second = engine_.createHandle(0);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    ASSERT_EQ(engine_.freeAccess(first), 0);
    EXPECT_EQ(design_.received[kOffsetBuffer], filledBuffer(kSmall, 0));
    EXPECT_EQ(design_.received[kGainBuffer], filledBuffer(kSmall, kUnitGain));
    EXPECT_EQ(engine_.freeHandle(first), 0);
    EXPECT_EQ(engine_.freeHandle(second), 0);
}

// Buffers are allocated once, on first use; a failure is a null handle and
// leaves what was allocated.
TEST_F(ManualShading, BufferAllocationFailureGivesNoHandle) {
    for (const int failAt : {1, 2}) {
        SCOPED_TRACE(failAt);
        FailingAllocator allocator(failAt);
        ShadingEngine engine(design_, kSmall, allocator);
        EXPECT_EQ(engine.createHandle(0), nullptr);
        ShadingHandle* handle = engine.createHandle(0);
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(allocator.allocations(), 3);
        ASSERT_NE(engine.createHandle(0), nullptr);
        EXPECT_EQ(allocator.allocations(), 3);
    }
}

// The only test of the manual path at the design's own size: lines 0 and
// 8191, the first and last columns, and the even/odd split of both images.
TEST_F(ManualShading, FullSizeBuffersSplitIntoEvenAndOddColumnImages) {
    const Geometry full;
    ASSERT_EQ(full.lines, 8192);
    ASSERT_EQ(full.bytesPerLine, 16384);
    RecordingDesign design(full);
    ShadingEngine engine(design, full);
    ShadingHandle* handle = heldHandle(engine);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(engine.getMaxLine(handle), 8192);
    const int32_t columns[] = {0, 1, 2, 16382, 16383};
    for (const int32_t line : {0, 8191}) {
        for (size_t i = 0; i < std::size(columns); ++i) {
            ASSERT_EQ(engine.setSubValue(handle, columns[i], 0, static_cast<float>(10 * i + line % 7 + 1)), 0);
            ASSERT_EQ(engine.setMultValue(handle, columns[i], 0, static_cast<float>(i + 1) / 4), 0);
        }
        ASSERT_EQ(engine.writeActLine(handle, line), 0);
    }
    EXPECT_EQ(engine.writeActLine(handle, 8192), FG_ERROR_VALUE_RANGE);
    ASSERT_EQ(engine.freeAccess(handle), 0);
    EXPECT_EQ(design.loadFailure, "");

    // Image pixel (row, column) is buffer byte (row, 2 column + image).
    const struct {
        int32_t image, row, column;
        uint8_t offset, gain;
    } pixels[] = {
        {0, 0, 0, 1, 16},     {1, 0, 0, 11, 32},       {0, 0, 1, 21, 48},       {1, 0, 1, 0, 64},
        {0, 0, 8191, 31, 64}, {1, 0, 8191, 41, 80},    {0, 8191, 0, 2, 16},     {1, 8191, 0, 12, 32},
        {0, 8191, 1, 22, 48}, {0, 8191, 8191, 32, 64}, {1, 8191, 8191, 42, 80}, {1, 4000, 77, 0, 64},
    };
    for (const auto& p : pixels) {
        SCOPED_TRACE(::testing::Message() << "image " << p.image << " row " << p.row << " column " << p.column);
        const size_t k = static_cast<size_t>(p.row) * 8192 + static_cast<size_t>(p.column);
        ASSERT_EQ(design.images[kOffsetBuffer][p.image].size(), size_t{8192} * 8192);
        EXPECT_EQ(design.images[kOffsetBuffer][p.image][k], p.offset);
        EXPECT_EQ(design.images[kGainBuffer][p.image][k], p.gain);
    }
    std::vector<uint8_t> offsets = filledBuffer(full, 0), gains = filledBuffer(full, kUnitGain);
    for (const int32_t line : {0, 8191}) {
        for (size_t i = 0; i < std::size(columns); ++i) {
            offsets[at(columns[i], line, full)] = static_cast<uint8_t>(10 * i + line % 7 + 1);
            gains[at(columns[i], line, full)] = static_cast<uint8_t>(16 * (i + 1));
        }
    }
    EXPECT_TRUE(design.received[kOffsetBuffer] == offsets);
    EXPECT_TRUE(design.received[kGainBuffer] == gains);
}

} // namespace
} // namespace kelo::shading::testing
