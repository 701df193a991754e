// The direct target of the per-pixel shading line calls and its lock: what
// a routed handle may store, and the lock under contention, also when a
// second thread starts while the only one holds it. Run under the thread
// sanitizer (label tsan).
#include "kelo/core/ShadingLineTarget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using kelo::core::LineLock;
using kelo::core::ShadingLineEntry;
using kelo::core::ShadingLineTarget;

int32_t storeSubtract(ShadingLineTarget& target, uintptr_t handle, uintptr_t x, uintptr_t channel, float value) {
    return target.store(handle, x, channel, [value](ShadingLineEntry& entry) { entry.setSubtract(value); });
}

TEST(ShadingLineTarget, StoresOnlyForTheRoutedHandleWithinItsAllocation) {
    ShadingLineTarget target;
    int owner = 0;
    const auto handle = reinterpret_cast<uintptr_t>(&owner);
    // Nothing routed: every handle, null too, is left to the applet.
    EXPECT_EQ(storeSubtract(target, handle, 0, 0, 1.0f), ShadingLineTarget::kNotRouted);
    EXPECT_EQ(storeSubtract(target, 0, 0, 0, 1.0f), ShadingLineTarget::kNotRouted);

    constexpr int32_t kPixels = 4;
    constexpr int32_t kChannels = 3;
    std::vector<ShadingLineEntry> entries(kPixels * kChannels);
    {
        std::lock_guard lock(target.mutex());
        target.route(&owner, entries.data(), kPixels, kChannels);
    }
    const struct {
        uintptr_t x, channel;
        int32_t result;
        int entry; // -1: nothing stored
    } cases[] = {
        {0, 0, 0, 2}, // the channels of a pixel in reverse order
        {0, 2, 0, 0},
        {3, 1, 0, 10},
        {kPixels, 0, FG_ERROR_INVALID_PARAMETER, -1},
        {0, kChannels, FG_ERROR_INVALID_PARAMETER, -1},
        {0xFFFFFFFFu, 0, FG_ERROR_INVALID_PARAMETER, -1}, // -1 widened
        {0, 0xFFFFFFFFu, FG_ERROR_INVALID_PARAMETER, -1},
        // The callers pass 32-bit integers: bits above them are not looked at.
        {(uintptr_t{1} << 32) | 1, 0, 0, 5},
        {1, (uintptr_t{1} << 32) | 1, 0, 4},
    };
    float value = 1.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "x " << c.x << " channel " << c.channel);
        std::fill(entries.begin(), entries.end(), ShadingLineEntry{});
        ASSERT_EQ(storeSubtract(target, handle, c.x, c.channel, value), c.result);
        for (int i = 0; i < kPixels * kChannels; ++i) {
            EXPECT_EQ(entries[i].subtractSet, i == c.entry ? 1 : 0) << i;
            EXPECT_EQ(entries[i].subtractValue, i == c.entry ? value : 0.0f) << i;
        }
        value += 1.0f;
    }
    int other = 0;
    EXPECT_EQ(storeSubtract(target, reinterpret_cast<uintptr_t>(&other), 0, 0, 1.0f), ShadingLineTarget::kNotRouted);
    {
        std::lock_guard lock(target.mutex());
        target.unroute(&other); // not the routed one: stays
    }
    EXPECT_EQ(storeSubtract(target, handle, 1, 0, 1.0f), 0);
    {
        std::lock_guard lock(target.mutex());
        target.unroute(&owner);
    }
    EXPECT_EQ(storeSubtract(target, handle, 1, 0, 1.0f), ShadingLineTarget::kNotRouted);
}

TEST(ShadingLineTarget, EntrySettersMarkWhatWasSet) {
    ShadingLineEntry entry{};
    entry.setMultiply(0.5f);
    EXPECT_EQ(entry.multiplyValue, 0.5f);
    EXPECT_EQ(entry.multiplySet, 1);
    EXPECT_EQ(entry.subtractSet, 0);
    for (const int32_t flag : {7, -1, 1}) {
        entry.setFixedPatternNoise(flag);
        EXPECT_EQ(entry.fixedPatternNoise, 1);
    }
    entry.setFixedPatternNoise(0);
    EXPECT_EQ(entry.fixedPatternNoise, 0);
    EXPECT_EQ(entry.fixedPatternNoiseSet, 1);
}

// The lock taken while the process may still have one thread; a thread
// started under it waits until it is released and then sees what was
// written under it.
TEST(LineLock, ThreadStartedWhileHeldWaitsForTheRelease) {
    LineLock lock;
    int guarded = 0;
    std::atomic<bool> started{false};
    lock.lock();
    std::thread waiter([&] {
        started = true;
        lock.lock();
        guarded += 1;
        lock.unlock();
    });
    while (!started) {
        std::this_thread::yield();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    guarded = 41;
    lock.unlock();
    waiter.join();
    lock.lock();
    EXPECT_EQ(guarded, 42);
    EXPECT_FALSE(lock.try_lock());
    lock.unlock();
    EXPECT_TRUE(lock.try_lock());
    lock.unlock();
}

TEST(LineLock, NoIncrementIsLostUnderContention) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 20000;
    LineLock lock;
    int64_t counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round) {
                std::lock_guard guard(lock);
                ++counter;
                // Now and then a long hold, so that the others sleep on it.
                if ((round + t) % 5000 == 0) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(counter, int64_t{kThreads} * kRounds);
}

} // namespace
