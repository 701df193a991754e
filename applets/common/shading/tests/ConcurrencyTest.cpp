// Shading calls of several application threads on one engine: the engine's
// lock keeps the handles, the buffers and the settings consistent.
#include "ShadingTestSupport.h"

#include <atomic>
#include <thread>

namespace kelo::shading::testing {
namespace {

using ShadingConcurrency = ShadingTest;

TEST_F(ShadingConcurrency, HandlesAndSettingsFromSeveralThreads) {
    constexpr int kRounds = 20;
    auto compose = [this](float value) {
        for (int round = 0; round < kRounds; ++round) {
            ShadingHandle* handle = heldHandle(engine_);
            ASSERT_NE(handle, nullptr);
            for (int32_t x = 0; x < kSmall.bytesPerLine; ++x)
                ASSERT_EQ(engine_.setSubValue(handle, x, 0, value), 0);
            ASSERT_EQ(engine_.writeActLine(handle, round % kSmall.lines), 0);
            if (round % 5 == 0) {
                ASSERT_EQ(engine_.freeAccess(handle), 0);
            }
            ASSERT_EQ(engine_.freeHandle(handle), 0);
        }
    };
    auto steer = [this] {
        for (int round = 0; round < kRounds; ++round) {
            ASSERT_EQ(engine_.setGainCorrectionMode(round % 4), 0);
            ASSERT_EQ(engine_.setDeadPixelThreshold(static_cast<uint32_t>(round)), 0);
            ASSERT_EQ(engine_.setBlackFileName(round % 2 == 0 ? "" : "unused.tif"), 0);
            EXPECT_LE(engine_.gainNormalizationValue(), 255.0);
            EXPECT_EQ(engine_.grayFileName(), "");
        }
    };
    std::thread first(compose, 3.0f), second(compose, 7.0f), third(steer);
    first.join();
    second.join();
    third.join();
    // Whole lines only: each written line holds one thread's value.
    const std::vector<uint8_t>& offsets = design_.received[kOffsetBuffer];
    ASSERT_EQ(offsets.size(), kSmall.bufferBytes());
    for (int32_t y = 0; y < kSmall.lines; ++y) {
        const uint8_t first = offsets[static_cast<size_t>(y) * kSmall.bytesPerLine];
        for (int32_t x = 1; x < kSmall.bytesPerLine; ++x)
            EXPECT_EQ(offsets[static_cast<size_t>(y) * kSmall.bytesPerLine + x], first);
    }
}

// The setters of one thread go straight to the handle they were routed to
// while another thread routes them to a second handle and releases and
// frees the first: a setter stores while its handle holds access and is
// refused once it is freed, never touching entries that are gone.
TEST_F(ShadingConcurrency, LineSettersRaceTheReleaseOfTheirHandle) {
    constexpr int kRounds = 40;
    for (int round = 0; round < kRounds; ++round) {
        ShadingHandle* handle = heldHandle(engine_);
        ASSERT_NE(handle, nullptr);
        std::atomic<bool> releasing{false};
        std::atomic<bool> freed{false};
        std::atomic<int> unexpected{0};
        std::thread writer([&] {
            for (int32_t i = 0;; ++i) {
                // Freed before the call began, or released only after it ended.
                const bool after = freed.load();
                const int32_t result = engine_.setSubValue(handle, i % kSmall.bytesPerLine, 0, 1.0f);
                const bool before = !releasing.load();
                if ((before && result != 0) || (after && result != FG_ERROR_INVALID_PARAMETER) ||
                    (result != 0 && result != FG_ERROR_INVALID_PARAMETER)) {
                    ++unexpected;
                }
                if (after) {
                    return;
                }
            }
        });
        // Every other pair of rounds a second handle takes the routing.
        ShadingHandle* other = round % 4 < 2 ? heldHandle(engine_) : nullptr;
        if (other != nullptr) {
            ASSERT_EQ(engine_.setMultValue(other, 0, 0, 2.0f), 0);
        }
        releasing = true;
        if (round % 2 == 0) {
            ASSERT_EQ(engine_.freeAccess(handle), 0);
        }
        ASSERT_EQ(engine_.freeHandle(handle), 0);
        freed = true;
        writer.join();
        EXPECT_EQ(unexpected, 0) << "round " << round;
        if (other != nullptr) {
            EXPECT_EQ(engine_.setFixedPatternNoise(other, 1, 0, 1), 0);
            ASSERT_EQ(engine_.freeHandle(other), 0);
        }
    }
}

} // namespace
} // namespace kelo::shading::testing
