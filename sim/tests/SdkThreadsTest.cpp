// The simulated SDK called from several threads at once; run under the
// thread sanitizer as well.
#include "SimTestSupport.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace kelo::sim::testing {
namespace {

constexpr const char* kXLength = "Device1_Process0_Buffer_0_XLength";

using SdkThreads = SimFixture;

// Calls on several threads and boards: exactly one call is the n-th, and
// the journal holds the others in an order that keeps each thread's.
TEST_F(SdkThreads, TheNthCallIsOneCallAcrossThreads) {
    constexpr int kThreads = 4;
    constexpr uint32_t kCallsEach = 50;
    int boards[kThreads] = {};
    std::vector<Fg_Struct*> inners;
    for (int& board : boards)
        inners.push_back(open(&board));
    const int32_t xLength = id(kXLength);
    clearJournal();
    failNthSdkCall(sdkCallCount() + 77, -55);
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (uint32_t k = 1; k <= kCallsEach; ++k) {
                const int32_t result = sdk->set(inners[t], xLength, &k, 0, FG_TYPE_UINT32);
                if (result == -55)
                    ++failures;
                else
                    EXPECT_EQ(result, FG_OK);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 1);
    const std::vector<JournalEntry> entries = journal();
    EXPECT_EQ(entries.size(), size_t{kThreads} * kCallsEach - 1);
    uint32_t last[kThreads] = {};
    for (const JournalEntry& entry : entries) {
        const int t = static_cast<int>(static_cast<int*>(entry.board) - boards);
        ASSERT_TRUE(t >= 0 && t < kThreads);
        const uint32_t written = static_cast<uint32_t>(std::stoul(entry.value));
        EXPECT_GT(written, last[t]);
        last[t] = written;
    }
    for (Fg_Struct* handle : inners)
        sdk->freeGrabber(handle);
}

// One thread after another, each on its own board: the journal shows the
// writes as they were made.
TEST_F(SdkThreads, TheJournalKeepsTheOrderOfCallsMadeOneAfterAnother) {
    Fg_Struct* innerB = open(&boardB);
    const int32_t xLength = id(kXLength);
    const uint32_t values[] = {1, 2, 3, 4};
    ASSERT_EQ(sdk->set(inner, xLength, &values[0], 0, FG_TYPE_UINT32), FG_OK);
    std::thread([&] {
        EXPECT_EQ(sdk->set(innerB, xLength, &values[1], 0, FG_TYPE_UINT32), FG_OK);
        EXPECT_EQ(sdk->set(inner, xLength, &values[2], 1, FG_TYPE_UINT32), FG_OK);
    }).join();
    ASSERT_EQ(sdk->set(innerB, xLength, &values[3], 1, FG_TYPE_UINT32), FG_OK);
    const std::vector<std::string> expected = {kXLength + std::string("=1@0"), kXLength + std::string("=2@0"),
                                               kXLength + std::string("=3@1"), kXLength + std::string("=4@1")};
    EXPECT_EQ(journalLines(), expected);
    const std::vector<JournalEntry> entries = journal();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[1].board, &boardB);
    EXPECT_EQ(entries[2].board, &boardA);
    clearJournal();
    ASSERT_EQ(sdk->set(inner, xLength, &values[0], 0, FG_TYPE_UINT32), FG_OK);
    EXPECT_EQ(journalLines(), std::vector<std::string>{kXLength + std::string("=1@0")});
    sdk->freeGrabber(innerB);
}

// More threads at once than the registry lock has slots, in two waves
// (the first wave's slots come back), while handles are opened and freed:
// every call lands, and a clear made on another thread drops every board's
// earlier entries.
TEST_F(SdkThreads, MoreThreadsThanRegistrySlotsCallWhileHandlesComeAndGo) {
    constexpr int kThreads = 20;
    constexpr uint32_t kCallsEach = 100;
    int boards[kThreads] = {};
    std::vector<Fg_Struct*> inners;
    for (int& board : boards)
        inners.push_back(open(&board));
    const int32_t xLength = id(kXLength);
    for (int wave = 0; wave < 2; ++wave) {
        SCOPED_TRACE(wave);
        std::thread([] { clearJournal(); }).join();
        std::atomic<bool> done{false};
        std::thread churn([&] {
            int board = 0;
            while (!done)
                sdk->freeGrabber(open(&board));
        });
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                for (uint32_t k = 1; k <= kCallsEach; ++k)
                    EXPECT_EQ(sdk->set(inners[t], xLength, &k, 0, FG_TYPE_UINT32), FG_OK);
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        done = true;
        churn.join();
        EXPECT_EQ(journal().size(), size_t{kThreads} * kCallsEach);
    }
    for (Fg_Struct* handle : inners)
        sdk->freeGrabber(handle);
}

} // namespace
} // namespace kelo::sim::testing
